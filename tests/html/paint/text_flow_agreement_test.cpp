// The paragraphs of the painting pages as each back end analyses them: what both paint alike
// was itemised, broken and shaped alike (runs, scripts, levels, break flags, glyphs; advances
// within a pixel).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "html/paint/text_paint_fixture.h"
#include "platform/windows/flow_agreement.h"

namespace mswin::testing {
namespace {

// A text view keeping what the analysis gave each block, in the order the blocks were first
// analysed; a later analysis of a block replaces its earlier one.
class analysis_keeping_view : public layout_test::text_view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow,
                         tool::slice<html::node_handle> nodes) override {
    // The base class runs first because flow is read only after it has been filled; its result
    // goes back unchanged, so layout proceeds as with a plain text_view.
    bool done = text_view::analyze_text_flow(block, flow, nodes);
    // A linear search over a vector keeps the order of first analysis. Ordering by element address
    // instead could differ between two runs, and the test pairs paragraphs of the two back ends by
    // index.
    auto kept = std::find_if(analyses.begin(), analyses.end(), [&](const auto& a) { return a.first == block; });
    if (kept == analyses.end()) analyses.emplace_back(block, flow_analysis::of(flow));
    else kept->second = flow_analysis::of(flow);
    return done;
  }
  // The element pointers serve only as keys to compare; they are not owned and never dereferenced
  // here.
  std::vector<std::pair<const html::element*, flow_analysis>> analyses;
};

// Derives from plain TextPaint, not OnEachBackEnd, since one test has to hold the results of both
// back ends at once to compare them.
class TextFlowAgreement : public TextPaint {
protected:
  // The paragraphs of the page laid out by the application the command line chooses.
  static std::vector<flow_analysis> analysed(const char16_t* command_line, const std::string& body) {
    // The application must be started before the layout, as its back end shapes the text.
    // ASSERT_NE cannot be used in a function that returns a value, so a failed start is recorded
    // and the layout is still tried.
    EXPECT_NE(start(command_line), nullptr);
    tool::handle<analysis_keeping_view> v(new analysis_keeping_view);
    layout_test::laid_out doc = layout_test::lay_out(text_page_markup(body), 240, 120, v.ptr());
    std::vector<flow_analysis> out;
    // Only the analyses move out, in order; the element pointers stay behind with the view.
    for (auto& a : v->analyses) out.push_back(std::move(a.second));
    return out;
  }
};

TEST_F(TextFlowAgreement, PaintingPagesAnalyseAlikeOnBothBackEnds) {
  // Each side adds 2 px of border and 6 px of padding, so a box widens its line by 16 px.
  const std::string box = "<span style='border:2px solid blue;padding:0 6px'>";
  // Ends at the property name: each case appends its own value and the closing quote.
  const std::string clipped = "width:120px;white-space:nowrap;overflow:hidden;text-overflow:";
  struct page_case {
    const char* name;
    std::string body;
  } cases[] = {
      {"colour and direction",
       "<p style='color:red'>Hello</p><p style='direction:rtl'>Hello</p>"
       "<div style='font:20px DejaVu Sans'>Hello</div>"},
      {"an inline box", "<p>ab<span style='border:2px solid blue;padding:0 8px;background:#ff0'>cd</span>ef</p>"},
      {"a box over two lines",
       "<p style='width:120px;line-height:40px'>ab <span style='border:2px solid blue'>cdcd efef</span></p>"},
      {"right to left", "<p style='direction:rtl'>\u05d0\u05d1 " + box + "\u05d2\u05d3\u05d4</span> \u05d5</p>"},
      {"right-to-left text in a left-to-right line", "<p>ab " + box + "\u05d2\u05d3\u05d4</span> ef</p>"},
      {"an image in a box",
       "<p>ab " + box + "<i style='display:inline-block;width:20px;height:10px;background:red'></i>cd</span> ef</p>"},
      {"raised and smaller", "<p>ab<span style='vertical-align:super;font-size:12px'>cd</span>ef</p>"},
      {"decorations",
       "<p style='text-decoration:underline;text-decoration-color:red'>mm <span style='text-decoration:line-through'>"
       "mmmm</span></p>"},
      {"ellipsis", "<p style='" + clipped + "ellipsis'>Lorem ipsum dolor sit amet</p>"},
      {"path ellipsis", "<p style='" + clipped + "path-ellipsis'>C:\\folder\\nested\\file.txt</p>"},
      {"misspelt words", "<p>Some wrds are wrng here</p>"},
      {"translucent backgrounds",
       "<p style='background:rgba(0,0,255,0.5)'>mmmm</p>"
       "<p>mm<span style='background:rgba(0,0,255,0.5)'>mmmm</span></p>"},
      {"numbered list",
       "<ol style='margin:0 0 0 40px;padding:0;font:20px DejaVu Sans'><li>mmm</li><li>Hello world</li></ol>"},
      {"right-to-left list",
       "<ol style='margin:0 40px 0 0;padding:0;direction:rtl;font:20px DejaVu Sans'><li>\u05d0\u05d1</li></ol>"},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<flow_analysis> direct2d = analysed(u"velko.exe", c.body);
    std::vector<flow_analysis> gdiplus = analysed(u"velko.exe trovex-gfx=gdi", c.body);
    // Without this, two empty results would have equal sizes, the loop would not run and the case
    // would pass with nothing compared. A failure here ends the whole test, later cases included.
    ASSERT_FALSE(direct2d.empty());
    // The loop below indexes both vectors up to one size, so the sizes must match first.
    ASSERT_EQ(gdiplus.size(), direct2d.size());
    for (size_t i = 0; i < gdiplus.size(); ++i) {
      SCOPED_TRACE("paragraph " + std::to_string(i));
      // Two flows without glyphs could agree trivially, so the text must have been shaped.
      EXPECT_FALSE(direct2d[i].glyphs.empty());
      expect_flows_agree(gdiplus[i], direct2d[i]);
    }
  }
}

}  // namespace
}  // namespace mswin::testing
