// Scrollbars in pixels: the parts of both bars of a scrolling box drawn from their part
// styles, the slider following the scroll position, the hover style of the slider, the master
// sheet's look and the indicator's slider over a light background.
#include <string>

#include "html/layout/layout_data.h"
#include "html/layout/layout_fixture.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/paint/box_paint_fixture.h"

namespace mswin::testing {
namespace {

constexpr gool::argb bar_grey = 0xFF808080, bar_yellow = 0xFFFFFF00;

class ScrollbarPaint : public OnEachBackEnd<BoxPaintFixture> {
protected:
  void load(const std::string& head, const std::string& body) {
    doc_ = layout_test::lay_out("<html><head><style>html,body{margin:0;padding:0} div{margin:0}" + head +
                                    "</style></head><body>" + body + "</body></html>",
                                200, 120);
  }
  tool::handle<gool::bitmap> painted() {
    return paint(200, 120, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
  }
  html::element* box() { return doc_.by_id(u"box"); }
  html::view* view() { return doc_.view.ptr(); }
  layout_test::laid_out doc_;
};

// A 100 x 80 box scrolling 400 x 200 of content: bars 10 thick, arrows 10 long.
const char* const bar_sheet =
    "@set test-bar { :root { width: 10px; height: 10px; background-color: #808080 }"
    " prev { width: 10px; height: 10px; background-color: red } next { width: 10px; height: 10px; background-color: blue }"
    " slider { background-color: lime } slider:hover { background-color: yellow } corner { background-color: black } }"
    "#box { width: 100px; height: 80px; overflow: scroll; vertical-scrollbar: test-bar; horizontal-scrollbar: test-bar }";
const char* const bar_content = "<div id=box><div style='width:400px;height:200px;background:white'></div></div>";

TEST_P(ScrollbarPaint, BothBarsDrawTheirParts) {
  ASSERT_NE(app(), nullptr);
  load(bar_sheet, bar_content);
  ASSERT_TRUE(box()->layout->vscrollbar() && box()->layout->hscrollbar());
  auto b = painted();
  // Vertical bar x 90..100, y 0..70: arrow, slider (50 x 70 / 200 = 17 long), track, arrow.
  EXPECT_PIXEL(b.ptr(), 95, 5, red);
  EXPECT_PIXEL(b.ptr(), 95, 18, green);
  EXPECT_PIXEL(b.ptr(), 95, 45, bar_grey);
  EXPECT_PIXEL(b.ptr(), 95, 65, blue);
  // Horizontal bar y 70..80, x 0..90: the slider (70 x 90 / 400 = 15 long) after the arrow.
  EXPECT_PIXEL(b.ptr(), 5, 75, red);
  EXPECT_PIXEL(b.ptr(), 17, 75, green);
  EXPECT_PIXEL(b.ptr(), 50, 75, bar_grey);
  EXPECT_PIXEL(b.ptr(), 85, 75, blue);
  EXPECT_PIXEL(b.ptr(), 95, 75, black) << "the corner under the vertical bar";
  EXPECT_PIXEL(b.ptr(), 50, 40, white) << "the content stays beside the bars";
  EXPECT_PIXEL(b.ptr(), 150, 40, white) << "nothing outside the box";
}

TEST_P(ScrollbarPaint, SliderFollowsThePositionAndTheHoverStyle) {
  ASSERT_NE(app(), nullptr);
  load(bar_sheet, bar_content);
  box()->scroll_y_to(view(), 130, false);
  box()->scroll_x_to(view(), 310, false);
  auto b = painted();
  // At the end both sliders touch their "next" arrows.
  EXPECT_PIXEL(b.ptr(), 95, 18, bar_grey);
  EXPECT_PIXEL(b.ptr(), 95, 55, green);
  EXPECT_PIXEL(b.ptr(), 17, 75, bar_grey);
  EXPECT_PIXEL(b.ptr(), 70, 75, green);

  html::scrollbar* bar = box()->layout->vscrollbar();
  bar->hot_part = html::scrollbar::part_slider;
  bar->refresh(view(), box());
  b = painted();
  EXPECT_PIXEL(b.ptr(), 95, 55, bar_yellow) << "slider:hover for the hot slider";
  EXPECT_PIXEL(b.ptr(), 70, 75, green) << "the other bar keeps its state";
}

TEST_P(ScrollbarPaint, MasterSheetLook) {
  ASSERT_NE(app(), nullptr);
  // The parts take the theme's track and thumb colours from the variables around the box.
  const struct {
    const char* theme;
    gool::argb track, thumb;
  } themes[] = {{"", 0xFFF0F1F3, 0xFFC3C8CF}, {"dark", 0xFF2A2D32, 0xFF555C66}};
  for (const auto& t : themes) {
    SCOPED_TRACE(t.theme);
    load("#box { width: 100px; height: 80px; overflow: scroll }",
         std::string("<div theme='") + t.theme + "'>" + bar_content + "</div>");
    html::scrollbar* bar = box()->layout->vscrollbar();
    ASSERT_TRUE(bar && box()->layout->hscrollbar());
    const gool::rect r = bar->get_rect();
    auto b = painted();
    const gool::argb track = t.track, thumb = t.thumb;
    const int middle = (r.left + r.right) / 2;
    EXPECT_PIXEL(b.ptr(), r.left, r.top + bar->slider_start + bar->slider_length / 2, track) << "the slider keeps a margin";
    EXPECT_PIXEL(b.ptr(), middle, r.top + bar->slider_start + bar->slider_length / 2, thumb);
    EXPECT_PIXEL(b.ptr(), middle, r.bottom - bar->next_length - 2, track);
    // The arrows carry a chevron in the thumb's colour over the track.
    int inked = 0;
    for (int y = r.top; y < r.top + bar->prev_length; ++y)
      for (int x = r.left; x < r.right; ++x) inked += at(b.ptr(), x, y) != track;
    EXPECT_GT(inked, 3);
  }
}

TEST_P(ScrollbarPaint, IndicatorSliderOverALightBackground) {
  ASSERT_NE(app(), nullptr);
  load("@set thin-bar { :root { width: 20px } } #box { width: 100px; height: 80px; overflow-y: scroll-indicator;"
       " vertical-scrollbar: thin-bar; background: white }",
       "<div id=box><div style='height:400px'></div></div>");
  auto* bar = dynamic_cast<html::scrollbar_indicator*>(box()->layout->vscrollbar());
  ASSERT_NE(bar, nullptr);
  const gool::rect r = bar->get_rect();
  const int y = r.top + bar->slider_start + bar->slider_length / 2;
  EXPECT_PIXEL(painted().ptr(), r.right - 3, y, white) << "hidden until hovered or faded in";
  bar->fade_level = html::scrollbar_indicator::fade_levels;
  auto b = painted();
  // Fully faded in: the track black at alpha 22 over white across the whole thickness (less
  // its 1 px inset), the slider black at alpha 64 over that.
  EXPECT_PIXEL(b.ptr(), r.right - 3, y, 0xFFAFAFAF);
  EXPECT_PIXEL(b.ptr(), r.right - 3, r.bottom - 3, 0xFFE9E9E9);
  EXPECT_PIXEL(b.ptr(), r.left + 1, r.bottom - 3, 0xFFE9E9E9);
  EXPECT_PIXEL(b.ptr(), r.left - 3, y, white);
}

TEST_P(ScrollbarPaint, IndicatorInkFollowsTheBackdropLuminance) {
  ASSERT_NE(app(), nullptr);
  // Red weighs more than blue: orange is light and takes black ink, azure is dark and takes white.
  const struct {
    const char* background;
    gool::argb colour;
    bool light;
  } cases[] = {{"#ff8000", 0xFFFF8000, true}, {"#0080ff", 0xFF0080FF, false}};
  for (const auto& c : cases) {
    load(std::string("@set thin-bar { :root { width: 10px } } #box { width: 100px; height: 80px;"
                     " overflow-y: scroll-indicator; vertical-scrollbar: thin-bar; background: ") +
             c.background + " }",
         "<div id=box><div style='height:400px'></div></div>");
    auto* bar = dynamic_cast<html::scrollbar_indicator*>(box()->layout->vscrollbar());
    ASSERT_NE(bar, nullptr);
    bar->fade_level = html::scrollbar_indicator::fade_levels;
    const gool::rect r = bar->get_rect();
    const gool::argb p = at(painted().ptr(), r.right - 3, r.top + bar->slider_start + bar->slider_length / 2);
    auto sum = [](gool::argb x) { return int((x >> 16) & 0xFF) + int((x >> 8) & 0xFF) + int(x & 0xFF); };
    if (c.light) EXPECT_LT(sum(p), sum(c.colour) - 60) << c.background << " darkened by black ink";
    else EXPECT_GT(sum(p), sum(c.colour) + 60) << c.background << " lightened by white ink";
  }
}

INSTANTIATE_ON_EACH_BACK_END(ScrollbarPaint);

}  // namespace
}  // namespace mswin::testing
