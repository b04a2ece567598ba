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

// Each line of the paragraph takes the units right after the previous line's, at least one,
// and the last line ends at the text's end.
void expect_lines_cover_the_text(const html::tflow::text_flow& f, const char* name) {
  ASSERT_FALSE(f.lines.is_empty()) << name;
  uint32_t at = 0;
  for (const html::tflow::text_line& l : f.lines) {
    EXPECT_EQ(l.first_char, at) << name;
    EXPECT_GT(l.end_char, l.first_char) << name;
    at = l.end_char;
  }
  EXPECT_EQ(at, f.text.length()) << name;
}

// Widths that no line can hold, or that hold nothing, still give lines that each move on: zero
// widths, a letter spacing wider than any line or taking back more than the glyphs advance, and
// floats wider than the line before, among and after the words.
TEST(TextFlowLines, EveryLineMovesOnWhateverTheWidths) {
  const struct {
    const char* name;
    const char* paragraph;
  } rows[] = {
      {"zero font size", "<p style='font-size:0'>words of no width at all</p>"},
      {"zero-width inline blocks", "<p><i></i><i></i> a <i></i><i></i>b<i></i></p>"},
      {"huge letter spacing", "<p style='letter-spacing:100000px'>ab cd</p>"},
      {"huge letter spacing, breaking anywhere", "<p style='letter-spacing:100000px;word-break:break-all'>abcd</p>"},
      {"negative letter spacing", "<p style='letter-spacing:-60px'>words that step backwards</p>"},
      {"float wider than the line",
       "<p><b style='float:left'></b>words <b style='float:right'></b>beside<b style='float:left'></b></p>"},
      {"only wide floats", "<p><b style='float:left'></b><b style='float:right'></b><b style='float:left'></b></p>"},
  };
  for (const auto& row : rows) {
    layout_test::laid_out r = layout_test::lay_out(
        std::string("<style>p{margin:0;width:120px;font:14px 'DejaVu Sans'} i{display:inline-block;width:0;height:4px}"
                    " b{width:300px;height:20px}</style>") +
            row.paragraph,
        400, 300);
    html::element* p = r.doc->find_by_tag(html::tag::id_p, false, true);
    ASSERT_NE(p, nullptr) << row.name;
    const html::tflow::text_flow* f = html::text_block::flow_of(*p, r.view.ptr());
    ASSERT_NE(f, nullptr) << row.name;
    expect_lines_cover_the_text(*f, row.name);
  }
}

// A back end whose analysis fails after gathering the text: the flow keeps the text, with no
// runs or break flags for it.
class failing_analysis_view : public layout_test::text_view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    text_view::analyze_text_flow(block, flow, nodes);
    flow.runs.clear();
    flow.char_flags.clear();
    return false;
  }
};

// Text that no run covers is neither walked past the flow's arrays nor stood still on: measured
// and laid out, justified or not, it takes no room.
TEST(TextFlowLines, TextWithoutRunsTakesNoRoom) {
  tool::handle<failing_analysis_view> host(new failing_analysis_view());
  layout_test::laid_out r = layout_test::lay_out(
      "<p id=a style='width:60px;text-align:justify'>words without runs</p><p id=b style='display:inline-block'>x "
      "y</p>",
      400, 300, host.ptr());
  for (const char16_t* id : {u"a", u"b"}) {
    html::element* p = r.by_id(id);
    ASSERT_NE(p, nullptr);
    const html::tflow::text_flow* f = html::text_block::flow_of(*p, r.view.ptr());
    ASSERT_TRUE(f && !f->text.is_empty());
    EXPECT_TRUE(f->lines.is_empty());
    EXPECT_EQ(p->get_size().height, 0);
  }
}
}  // namespace
