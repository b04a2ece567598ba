// Line layout of long preformatted text: every line, and every tab on it, finds its run by a
// search rather than a scan from the paragraph's start, so the layout grows with the lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

// The least CPU time of three layouts of the text, checking each found every line.
double pre_layout_seconds(const pre_shape& shape, int lines) {
  return test_support::least_of_three([&] {
    layout_test::laid_out r = layout_test::load(pre_markup(shape, lines), 800, 600);
    double start = test_support::thread_cpu_seconds();
    r.doc->layout_as_root(r.view.ptr(), {800, 600});
    double seconds = test_support::thread_cpu_seconds() - start;
    html::element* pre = r.doc->find_by_tag(html::tag::id_pre, false, true);
    auto* flow = pre ? html::text_block::flow_of(*pre, r.view.ptr()) : nullptr;
    EXPECT_TRUE(flow && flow->lines.length() >= size_t(lines)) << shape.name;
    return seconds;
  });
}

// Each line sought its run from the first one: four times the lines took sixteen times as long.
TEST(TextFlowLines, PreformattedLinesLayOutInLinearTime) {
  const pre_shape shapes[] = {
      {"plain lines", "line %d of the text\n"},
      {"a span per line", "<span>line %d</span>\n"},
      {"tab stops", "%d\tcolumn\tcolumn\n"},
  };
  for (const pre_shape& shape : shapes) {
    double small = pre_layout_seconds(shape, 1000);
    double large = pre_layout_seconds(shape, 4000);
    EXPECT_LT(large, small * 9 + 0.02) << shape.name << ": " << small << " s for 1,000 lines, " << large << " s for 4,000";
  }
}

}  // namespace
