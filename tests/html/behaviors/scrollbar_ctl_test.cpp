// Stand-alone scroll bars: the initial range, presses on the parts, the slider dragged, the
// position and range set as scripts set them, and the "change" events they post; bars bound to a
// scrolling box, following and driving it.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "html/behaviors/scrollbar_ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace {

using controls_test::controls_page;

html::behavior::scrollbar_ctl* bar_control(html::element* e) {
  return controls_test::control_of<html::behavior::scrollbar_ctl>(e);
}

const char* const horizontal_scroll_bar = "<input type=hscrollbar id=s style='display:block; width:200px; height:16px'>";

// A point on the bar, x pixels from its left end.
gool::point along_scroll_bar(controls_page& p, int x) {
  gool::rect r = p.at(u"s")->border_box(p.v(), 4);
  return {r.left + x, (r.top + r.bottom) / 2};
}

TEST(ScrollBarControls, StartsAloneWithItsOwnRange) {
  controls_page p(horizontal_scroll_bar);
  html::behavior::scrollbar_ctl* s = bar_control(p.at(u"s"));
  ASSERT_TRUE(s);
  const html::scrollbar& b = s->bar();
  EXPECT_EQ(b.minimum, 0);
  EXPECT_EQ(b.maximum, 100);
  EXPECT_EQ(b.page, 25);
  EXPECT_EQ(b.step, 10);
  EXPECT_EQ(p.value_text(u"s"), "0");
  EXPECT_FALSE(b.vertical);
  EXPECT_EQ(s->get_type(), html::behavior::scrollbar_ctl::type_code);
}

TEST(ScrollBarControls, PartsAndDragPostChanges) {
  struct press_case {
    const char* name;
    void (*act)(controls_page&);
    const char* value;
    const char* events;
  } cases[] = {
      {"next page", [](controls_page& p) { p.down(along_scroll_bar(p, 170)), p.up(along_scroll_bar(p, 170)); }, "25", "s:change(4)"},
      {"next arrow", [](controls_page& p) { p.down(along_scroll_bar(p, 195)), p.up(along_scroll_bar(p, 195)); }, "10", "s:change(2)"},
      {"prev arrow at the start", [](controls_page& p) { p.down(along_scroll_bar(p, 4)), p.up(along_scroll_bar(p, 4)); }, "0",
       "s:change(3)"},
      // At the end, the first press beyond it still reports, the next one asking the same does not.
      {"pages to the end, then arrows",
       [](controls_page& p) {
         for (int x : {170, 170, 170, 195, 195}) {
           p.down(along_scroll_bar(p, x)), p.up(along_scroll_bar(p, x));
           p.settle();
         }
       },
       "75", "s:change(4) s:change(4) s:change(4) s:change(2)"},
      {"slider dragged to the end",
       [](controls_page& p) {
         p.down(along_scroll_bar(p, 20));
         p.move(along_scroll_bar(p, 100), 1);
         p.move(along_scroll_bar(p, 400), 1);
         p.up(along_scroll_bar(p, 400));
       },
       "75", nullptr},
  };
  for (const press_case& c : cases) {
    controls_page p(horizontal_scroll_bar);
    c.act(p);
    std::string events = p.take();
    EXPECT_EQ(p.value_text(u"s"), c.value) << c.name;
    if (c.events) EXPECT_EQ(events, c.events) << c.name;
    else EXPECT_NE(events.find("s:change(6)"), std::string::npos) << c.name << ": " << events;
  }
}

TEST(ScrollBarControls, PositionAndRangeFromScript) {
  controls_page p(horizontal_scroll_bar + std::string("<input type=vscrollbar id=v>"));
  html::behavior::scrollbar_ctl* s = bar_control(p.at(u"s"));
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->set_position(200));
  EXPECT_EQ(s->position(), 75) << "clamped to the maximum less a page";
  s->overscroll = true;
  EXPECT_TRUE(s->set_position(200));
  EXPECT_EQ(s->position(), 200);
  s->overscroll = false;
  EXPECT_TRUE(s->set_values(40, 10, 1010, 100, 5));
  EXPECT_EQ(s->position(), 40);
  EXPECT_EQ(s->bar().maximum, 1010);
  // A minimum above the maximum: the bar is disabled at its minimum, and stepping stays there.
  EXPECT_TRUE(s->set_values(50, 500, 20, 10, 1));
  EXPECT_EQ(s->position(), 500);
  EXPECT_FALSE(s->bar().is_enabled());
  p.down(along_scroll_bar(p, 195)), p.up(along_scroll_bar(p, 195));
  EXPECT_EQ(s->position(), 500);
  EXPECT_TRUE(s->set_values(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX));
  p.down(along_scroll_bar(p, 195)), p.up(along_scroll_bar(p, 195));
  p.settle();
  // The value attribute and the element's value.
  EXPECT_TRUE(s->set_values(0, 0, 100, 25, 10));
  p.at(u"s")->set_attribute(html::attribute::id_value, tool::ustring(u"30"), p.v());
  EXPECT_EQ(s->position(), 30);
  EXPECT_TRUE(p.v()->set_element_value(p.at(u"s"), tool::value::make_float(1e308)));
  EXPECT_EQ(s->position(), 75);
  EXPECT_TRUE(p.v()->set_element_value(p.at(u"s"), tool::value::make_float(NAN)));
  EXPECT_EQ(s->position(), 0);
  // A vertical bar is as wide as the system's vertical scroll bar and has no height of its own.
  html::behavior::scrollbar_ctl* v = bar_control(p.at(u"v"));
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->bar().vertical);
  int width = 0, height = 0;
  EXPECT_TRUE(v->get_intrinsic_width(p.v(), p.at(u"v"), width));
  EXPECT_EQ(width, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_FALSE(v->get_intrinsic_height(p.v(), p.at(u"v"), height));
}

// A list box that scrolls by a bar beside it, and one that keeps its own bar.
const char* const bound_page =
    "<div id=box style='overflow:auto; width:200px; height:100px'><div id=rows style='height:1000px'></div></div>"
    "<div id=own style='overflow:auto; width:200px; height:100px'><div style='height:1000px'></div></div>"
    "<input type=vscrollbar id=b for='#box' style='display:block; height:100px'>";

// A point on the bound bar, y pixels from its top.
gool::point down_bound_bar(controls_page& p, int y) {
  gool::rect r = p.at(u"b")->border_box(p.v(), 4);
  return {(r.left + r.right) / 2, r.top + y};
}

TEST(ScrollBarControls, BoundBarFollowsAndDrivesItsTarget) {
  controls_page p(bound_page);
  html::element* box = p.at(u"box");
  html::behavior::scrollbar_ctl* s = bar_control(p.at(u"b"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->target(), box);
  const html::scrollbar& b = s->bar();
  EXPECT_EQ(b.minimum, 0);
  EXPECT_EQ(b.maximum, 1000);
  EXPECT_EQ(b.page, 100);
  EXPECT_EQ(b.step, 10);
  // The box shows no bar of its own: its viewport and its rows keep the full width, unlike the
  // box that scrolls by its own bar.
  EXPECT_EQ(box->get_viewport_rect(p.v()).width(), 200);
  EXPECT_EQ(p.at(u"rows")->border_box(p.v(), 0).width(), 200);
  EXPECT_LT(p.at(u"own")->get_viewport_rect(p.v()).width(), 200);
  EXPECT_FALSE(box->layout->point_on_scrollbar({195, 50}));

  // Scrolled by script, the box moves the bar.
  box->scroll_to_point(p.v(), {0, 300});
  p.settle();
  EXPECT_EQ(s->position(), 300);
  EXPECT_EQ(p.value_text(u"b"), "300");
  // The bar's next page scrolls the box by its viewport, and posts no "change" of its own.
  const int next_page = b.slider_start + b.slider_length + 4;
  p.down(down_bound_bar(p, next_page)), p.up(down_bound_bar(p, next_page));
  EXPECT_EQ(p.take(), "");
  EXPECT_EQ(box->get_scroll_position(p.v()).y, 400);
  EXPECT_EQ(s->position(), 400);
  // The slider dragged to the far end scrolls the box to its last page.
  const int slider = b.slider_start + b.slider_length / 2;
  p.down(down_bound_bar(p, slider));
  p.move(down_bound_bar(p, slider + 20), 1);
  p.move(down_bound_bar(p, 400), 1);
  p.up(down_bound_bar(p, 400));
  p.settle();
  EXPECT_EQ(box->get_scroll_position(p.v()).y, 900);
  EXPECT_EQ(s->position(), 900);
}

TEST(ScrollBarControls, DetachingUnbindsTheTarget) {
  controls_page p(bound_page);
  html::element* box = p.at(u"box");
  html::behavior::scrollbar_ctl* s = bar_control(p.at(u"b"));
  ASSERT_TRUE(s);
  tool::handle<html::ctl> keep(s);
  p.at(u"b")->detach_behavior(p.v(), s);
  p.settle();
  EXPECT_EQ(s->target(), nullptr);
  ASSERT_TRUE(box->has_layout_data());
  // The box takes a bar of its own again, in its own box, and scrolls without the control's.
  const html::scrollbar* own = box->layout->scroll.vertical.ptr();
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->is_control());
  EXPECT_LT(box->get_viewport_rect(p.v()).width(), 200);
  box->scroll_to_point(p.v(), {0, 200});
  p.settle();
  EXPECT_EQ(own->get_position(), 200);
  EXPECT_EQ(s->position(), 0);
}

// A target that does not scroll on the bar's axis keeps its content in place: the bar works
// alone, keeping its range, and posts its changes.
TEST(ScrollBarControls, TargetThatDoesNotScrollLeavesTheBarAlone) {
  controls_page p(
      "<div id=plain style='width:200px; height:100px'><div style='height:1000px'></div></div>"
      "<input type=vscrollbar id=b for='#plain' style='display:block; height:100px'>");
  html::behavior::scrollbar_ctl* s = bar_control(p.at(u"b"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->target(), p.at(u"plain"));
  const int32_t lo = s->bar().minimum, hi = s->bar().maximum;
  p.at(u"b")->set_style_property(p.v(), "height", u"120px");
  p.settle();
  EXPECT_EQ(s->bar().minimum, lo);
  EXPECT_EQ(s->bar().maximum, hi);
  const int below = s->bar().slider_start + s->bar().slider_length + 4;
  p.down(down_bound_bar(p, below)), p.up(down_bound_bar(p, below));
  EXPECT_EQ(p.take(), "b:change(4)");
  EXPECT_GT(s->position(), 0);
  EXPECT_EQ(p.at(u"plain")->get_scroll_position(p.v()).y, 0);
}

}  // namespace
