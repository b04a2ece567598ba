// Line layout of long preformatted text: every line, and every tab on it, finds its run by a
// search rather than a scan from the paragraph's start, so the layout grows with the lines.
// Lines fitted again at another width from the segments measuring found are those a fresh
// layout at that width fits.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "box_tree_dump.h"
#include "html/layout/text_block.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

struct pre_shape {
  const char* name;
  // One line of the text; %d is the line's number.
  const char* line;
};

std::string pre_markup(const pre_shape& shape, int lines) {
  std::string markup = "<pre style='font: 12px monospace; tab-size: 4'>";
  char buffer[96];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(buffer, sizeof buffer, shape.line, i);
    markup += buffer;
  }
  return markup + "</pre>";
}

// The CPU time of a layout of the text, checking it found every line.
double pre_layout_seconds(const pre_shape& shape, int lines) {
  layout_test::laid_out r = layout_test::load(pre_markup(shape, lines), 800, 600);
  double start = test_support::thread_cpu_seconds();
  r.doc->layout_as_root(r.view.ptr(), {800, 600});
  double seconds = test_support::thread_cpu_seconds() - start;
  html::element* pre = r.doc->find_by_tag(html::tag::id_pre, false, true);
  auto* flow = pre ? html::text_block::flow_of(*pre, r.view.ptr()) : nullptr;
  EXPECT_TRUE(flow && flow->lines.length() >= size_t(lines)) << shape.name;
  return seconds;
}

// A page laid out at one width and then at others keeps the segments its measuring found; each
// layout's box tree is the one a fresh page gets at that width, and the one kept beside the
// test (written by walking every segment's clusters): words, spaces that do not break, tabs in
// wrapping preformatted text, letter spacing, inline boxes with edges, atomic inline elements
// and text wider than the line.
TEST(TextFlowLines, LinesFromKnownSegmentsAreThoseOfAFreshLayout) {
  const std::string page =
      "<p style='font: 14px sans-serif'>Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod "
      "tempor incididunt ut&nbsp;labore et dolore magna aliqua ! <b style='padding: 0 6px; margin: 0 3px'>bold "
      "words here</b> and <span style='display:inline-block; width: 40px; height: 10px'></span> more text after "
      "it.</p><p style='letter-spacing: 2px'>spaced out letters in a line of some length to wrap again</p>"
      "<pre style='white-space: pre-wrap; tab-size: 4'>a\tb\tcolumns\tof\ttabs that wrap\tas the width shrinks</pre>"
      "<p>Supercalifragilisticexpialidocious_longer_than_any_line_here_by_far and short.</p>";
  layout_test::laid_out kept = layout_test::lay_out(page, 700, 600);
  for (int width : {420, 260, 130, 700, 333}) {
    kept.doc->layout_as_root(kept.view.ptr(), {width, 600});
    layout_test::laid_out fresh = layout_test::lay_out(page, width, 600);
    EXPECT_EQ(box_tree::dump(kept.view.ptr(), kept.doc.ptr()), fresh.dump) << width;
    EXPECT_BOX_TREE("text_lines_at_" + std::to_string(width), kept.view.ptr(), kept.doc.ptr());
  }
}

// A float met between an inline block and the words after it is placed once, beside the lines,
// and the words after it are fitted as text.
TEST(TextFlowLines, AFloatAfterAnInlineBlockLeavesTheWordsAfterItToTheLines) {
  layout_test::laid_out r = layout_test::lay_out(
      "<p style='font: 14px sans-serif; width: 200px'>words before <span style='display:inline-block; width: 40px; "
      "height: 10px'></span><span style='float: right; width: 24px; height: 30px'></span> words after the float that "
      "wrap beside it</p>",
      400, 300);
  EXPECT_BOX_TREE("text_lines_float_after_inline_block", r.view.ptr(), r.doc.ptr());
}

// Each line sought its run from the first one: four times the lines took sixteen times as long.
TEST(TextFlowLines, PreformattedLinesLayOutInLinearTime) {
  const pre_shape shapes[] = {
      {"plain lines", "line %d of the text\n"},
      {"a span per line", "<span>line %d</span>\n"},
      {"tab stops", "%d\tcolumn\tcolumn\n"},
  };
  auto linear = [](double small, double large) { return large < small * 9 + 0.02; };
  for (const pre_shape& shape : shapes) {
    test_support::run_times t = test_support::least_until_held([&] { return pre_layout_seconds(shape, 1000); },
                                                               [&] { return pre_layout_seconds(shape, 4000); }, linear);
    EXPECT_TRUE(linear(t.small, t.large)) << shape.name << ": " << t.small << " s for 1,000 lines, " << t.large
                                          << " s for 4,000";
  }
}

}  // namespace
