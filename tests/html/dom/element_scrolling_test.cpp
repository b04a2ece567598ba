/*
 * Checks how an element clamps, reports and limits its scroll position, using layout data filled
 * in by hand instead of a real layout. A helper builds a square container with a chosen viewport
 * and content size; the tests then write requested positions, scrollbars or styles straight into
 * it and read the result back. Nearly all calls pass a null view, so the answers come from the
 * element, its style and its layout data alone. The requested position is kept apart from the
 * clamped one, and several tests depend on that difference.
 */
#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using tool::handle;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;
using geometry_fixture::point_text;

// A scroll container of the given viewport width showing content of the given width.
handle<geo_element> scroll_element(int viewport, int content, int32_t overflow = style::overflow_auto) {
  handle<style> s = block_style();
  // Both axes share the overflow and, below, the sizes, so a test of one axis describes the other
  // as well.
  s->overflow_x = s->overflow_y = overflow;
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), s, viewport, viewport);
  d.min_content_width = d.min_content_height = 0;
  d.extent_width = d.extent_height = content;
  return e;
}

TEST(ElementScrolling, PositionsClampOrOvershootElastically) {
  struct {
    const char* name;
    int viewport, content, to;
    bool elastic;
    // Bounds instead of one number, because the elastic cases fix only how far an overshoot may
    // go. A viewport of 400 allows 50 before the start and up to 650 past the end at 601, while
    // one of 6 allows none: 100 - 6 + 1 = 95 exactly.
    int low, high;
  } cases[] = {
      {"inside", 400, 1000, 250, false, 250, 250},
      {"past the end", 400, 1000, 5000, false, 601, 601},
      {"before the start", 400, 1000, -20, false, 0, 0},
      {"narrow content", 400, 300, 120, false, 0, 0},
      {"narrow content, elastic", 400, 300, 120, true, 0, 0},
      {"elastic past the end", 400, 1000, 100000, true, 601, 650},
      {"elastic before the start", 400, 1000, -100000, true, -50, 0},
      {"elastic inside", 400, 1000, 300, true, 300, 300},
      {"elastic on a viewport below 8 pixels", 6, 100, 1000, true, 95, 95},
      {"elastic on a viewport below 8 pixels, start", 6, 100, -1000, true, 0, 0},
  };
  for (auto& c : cases) {
    handle<geo_element> e = scroll_element(c.viewport, c.content);
    e->scroll_x_to(nullptr, c.to, c.elastic);
    int x = e->layout->scroll.x;
    EXPECT_GE(x, c.low) << c.name;
    EXPECT_LE(x, c.high) << c.name;
    // The request is stored as asked, unclamped, even when the position itself stops at a limit.
    EXPECT_EQ(e->layout->scroll.requested_x, c.to) << c.name;
  }
}

TEST(ElementScrolling, OverflowDecidesWhatScrolls) {
  handle<geo_element> hidden = scroll_element(100, 500, style::overflow_hidden);
  // Set directly, without a scroll call: the reported position follows the request only where the
  // overflow lets the element scroll, hence 0 here and 40 for the automatic overflow below.
  hidden->layout->scroll.requested_x = 40;
  scroll_info info;
  hidden->get_scroll_info(nullptr, info);
  EXPECT_EQ(info.position.x, 0) << "hidden overflow without a scrollbar cannot scroll";
  EXPECT_EQ(info.viewport, (gool::size{100, 100}));
  EXPECT_EQ(info.content, (gool::rect{0, 0, 500, 500}));

  handle<geo_element> scrolling = scroll_element(100, 500);
  scrolling->layout->scroll.requested_x = 40;
  scrolling->get_scroll_info(nullptr, info);
  EXPECT_EQ(info.position.x, 40);
}

TEST(ElementScrolling, ScrollbarsNarrowTheViewportAndHoldThePosition) {
  handle<geo_element> e = scroll_element(200, 800);
  layout_data& d = *e->layout;
  d.scroll.vertical = new scrollbar();
  // The viewport ends where the bars begin, so bars 15 thick leave 185 of the 200 in each
  // direction.
  d.scroll.vertical->box = {185, 0, 200, 185};
  d.scroll.horizontal = new scrollbar();
  d.scroll.horizontal->box = {0, 185, 185, 200};
  EXPECT_EQ(e->get_viewport_rect(nullptr), (gool::rect{0, 0, 185, 185}));
  handle<style> rtl = block_style();
  // In this direction the vertical bar is on the left, so the viewport starts at 15 and reaches
  // the full 200.
  rtl->direction = 1;
  e->used_style = rtl;
  d.scroll.vertical->box = {0, 0, 15, 185};
  EXPECT_EQ(e->get_viewport_rect(nullptr), (gool::rect{15, 0, 200, 185}));

  // The two sources differ on purpose. The scrollbar's value of 70 wins until the flag says that
  // the element owns its position; then the stored 30 counts.
  d.scroll.y = 30;
  d.scroll.vertical->value = 70;
  EXPECT_EQ(e->get_scroll_position(nullptr).y, 70);
  e->box_flags |= element::y_position_owned;
  EXPECT_EQ(e->get_scroll_position(nullptr).y, 30);
  // An inactive bar takes no room, so the left edge returns to 0 although the scrollbar object is
  // still there.
  d.scroll.vertical->active = false;
  EXPECT_FALSE(e->has_vertical_scrollbar(nullptr));
  EXPECT_EQ(e->get_viewport_rect(nullptr).left, 0);
}

// Records the flags it is handed, so that a test can compare them with the ones the element
// returns.
class overscroll_taker : public ctl {
public:
  bool check_scroll_limits(view*, element*, int flags) override {
    seen = flags;
    return true;
  }
  int seen = 0;
};

TEST(ElementScrolling, OverscrollFlagsOfTheRequestedPosition) {
  struct {
    gool::point requested;
    // Limits are 0 and 1000 - 400 + 1 = 601 on both axes. Flags combine when both are passed:
    // {700, 700} is over the end and the bottom and is corrected to 601,601.
    int flags;
    const char* corrected;
  } cases[] = {
      {{10, 10}, 0, "10,10"},
      {{10, -5}, element::over_top, "10,0"},
      {{10, 900}, element::over_bottom, "10,601"},
      {{-1, 10}, element::over_start, "0,10"},
      {{700, 700}, element::over_end | element::over_bottom, "601,601"},
  };
  for (auto& c : cases) {
    handle<geo_element> e = scroll_element(400, 1000);
    tool::handle<overscroll_taker> taker(new overscroll_taker());
    e->attach_behavior(nullptr, taker.ptr());
    // Written into the layout data because the check looks at the requested position, which may
    // lie outside the limits.
    e->layout->scroll.requested_x = c.requested.x;
    e->layout->scroll.requested_y = c.requested.y;
    gool::point corrected;
    EXPECT_EQ(e->check_overscroll(nullptr, &corrected), c.flags) << point_text(c.requested);
    EXPECT_EQ(point_text(corrected), c.corrected);
    EXPECT_EQ(taker->seen, c.flags);
  }
}

TEST(ElementScrolling, OverscrollSettings) {
  handle<geo_element> e = scroll_element(100, 500, style::overflow_scroll_indicator);
  handle<style> s = block_style();
  s->overflow_x = style::overflow_scroll_indicator;
  e->used_style = s;
  EXPECT_TRUE(e->scroll_setting_x(nullptr, true));
  EXPECT_FALSE(e->scroll_setting_x(nullptr, false));
  // The element shares this style object, so changing it here changes the element's settings
  // without assigning it again.
  s->overscroll_behavior_x = 2;
  EXPECT_FALSE(e->scroll_setting_x(nullptr, true));
  s->overscroll_behavior_y = 1;
  EXPECT_TRUE(e->scroll_setting_y(nullptr, false));
}

}  // namespace
}  // namespace html
