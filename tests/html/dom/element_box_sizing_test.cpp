/*
 * Checks how an element turns a border box into content sizes, where it aligns content, and when
 * layout work is put off. The fixture elements carry hand-filled layout data and record each size
 * they are asked to lay out, so empty records mean a size was stored without a layout pass.
 * Deferral goes from the element to a timer on the view and back through handle_timer_event; a
 * size change goes through a functor posted to the view, which must be drained before the
 * notification shows. Each test builds its own elements, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <string>

#include "dom_fixture.h"
#include "geometry_fixture.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/layout/layout_data.h"
#include "html/view/event_behavior.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using tool::handle;
using geometry_fixture::child_of;
using geometry_fixture::geo_element;
using geometry_fixture::give_layout;

// Records the size changes it dispatches.
class sizing_view : public dom_test::recording_view {
public:
  void notify_size_changed(element* e) override { log.push_back("sizechange " + dom_test::label(e)); }
};

// Answering true here is what makes the element post its size notification; without such a
// behavior attached, the same size change posts nothing.
class size_listener : public ctl {
public:
  bool wants_size_notification(view*, element*) override { return true; }
};

// With a border of 3 on both sides, collapsing leaves half of each to the cell, 2 + 1 = 3, so 100
// becomes 97. Without collapsing both borders count in full and 100 - 6 gives 94.
TEST(ElementBoxSizing, TableCellsWithCollapsedBordersKeepTheOddHalfOnTheStartSide) {
  struct {
    int32_t display;
    bool collapsed;
    std::vector<int> widths;
  } cases[] = {
      {style::display_table_cell, true, {97}},
      {style::display_table_cell, false, {94}},
      // A block goes to the layout's box sizing, which lays nothing out yet.
      {style::display_block, true, {}},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    s->display = c.display;
    handle<geo_element> e(new geo_element());
    layout_data& d = give_layout(e.ptr(), s, 0, 0);
    d.borders[0] = d.borders[2] = 3;
    e->set_border_box_width(nullptr, 100, c.collapsed);
    EXPECT_EQ(e->widths, c.widths) << c.display << " " << c.collapsed;
  }
}

TEST(ElementBoxSizing, FitContentSubtractsEdgesWithoutLayingOut) {
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), block_style(), 0, 0);
  d.borders[1] = 3, d.borders[3] = 3, d.paddings[1] = 2, d.paddings[3] = 4;
  e->fit_content_height(nullptr, 100, true);
  // The first border gives up 2 and the opposite one 1 of their collapsed 3, and the paddings 2 +
  // 4 come off whole, so the stored height is 91.
  EXPECT_EQ(d.content_height, 100 - 2 - 1 - 6);
  // This test sets no horizontal borders or paddings, so the full 50 remains.
  e->fit_content_width(nullptr, 50, false);
  EXPECT_EQ(d.content_width, 50);
  EXPECT_TRUE(e->widths.empty() && e->heights.empty());
}

// The box is 200 wide. Content of 301 leaves 101 of overflow, and half of it, rounded down, gives
// offset 50; at the end side, content of 300 scrolls by the whole 100. Narrower content answers
// false.
TEST(ElementBoxSizing, ContentAlignsInTheFreeRoom) {
  struct {
    const char* name;
    int32_t align;
    int extent;
    int offset;
    bool result;
  } cases[] = {
      {"narrower content", 2, 150, 0, false},
      {"equal widths, centered", 2, 200, 0, true},
      {"wider content, start", 1, 300, 0, true},
      {"wider content, centered", 2, 301, 50, true},
      {"wider content, end", 3, 300, 100, true},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    s->horizontal_align = c.align;
    handle<geo_element> e(new geo_element());
    layout_data& d = give_layout(e.ptr(), s, 200, 50);
    d.extent_width = c.extent;
    // A leftover offset shows that the call writes the offset even when it answers false: the
    // first case expects 0, not 7.
    d.content_offset_x = 7;
    EXPECT_EQ(e->align_content_horizontally(nullptr), c.result) << c.name;
    EXPECT_EQ(d.content_offset_x, c.offset) << c.name;
  }
  handle<style> s = block_style();
  s->content_vertical_align = 2;
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), s, 200, 50);
  d.laid_out_height = 101;
  d.extent_height = 40;
  EXPECT_TRUE(e->align_content_vertically(nullptr));
  // The vertical case works from laid_out_height, not from the 50 given above: (40 - 101) / 2 is
  // -30.5, which integer division cuts towards zero to -30.
  EXPECT_EQ(d.content_offset_y, -30);
}

// A scrollable list with the given number of item children.
handle<geo_element> scrollable_list(int items) {
  handle<geo_element> list(new geo_element());
  handle<style> s = block_style();
  s->overflow_y = style::overflow_hidden_scroll;
  give_layout(list.ptr(), s, 100, 100);
  for (int i = 0; i < items; ++i) give_layout(child_of(list.ptr()).ptr(), block_style(), 10, 10);
  return list;
}

TEST(ElementDeferredLayout, OnlyScrollableContainersOfNineOrMoreChildrenDefer) {
  dom_test::recording_view v;
  handle<geo_element> eight = scrollable_list(8);
  EXPECT_FALSE(v.defer_measurement(eight.ptr(), 0, 3));
  EXPECT_FALSE(eight->has_flag(flag::deferred_layout_pending));

  handle<geo_element> nine = scrollable_list(9);
  // The first item gets a child of its own, so the walk meets a nested parent that still must not
  // be marked in place of the list.
  give_layout(child_of(nine->get_first_element_child()).ptr(), block_style(), 1, 1);
  EXPECT_TRUE(v.defer_measurement(nine.ptr(), 0, 3));
  EXPECT_TRUE(nine->has_flag(flag::deferred_layout_pending));
  EXPECT_FALSE(nine->get_first_element_child()->has_flag(flag::deferred_layout_pending));
  ASSERT_EQ(v.element_timers.length(), 1u);
  EXPECT_EQ(v.element_timers.begin()->key, view::deferred_measure_timer);
  EXPECT_EQ(v.element_timers.begin()->interval, 20u);

  // A container found below the starting element, within the depth.
  handle<geo_element> outer(new geo_element());
  give_layout(outer.ptr(), block_style(), 0, 0);
  handle<geo_element> inner = scrollable_list(9);
  // The list is linked by hand, so both directions are set: the parent link here and the child
  // array on the next line.
  inner->set_parent_link(outer.ptr());
  outer->children.push(inner);
  // The inner list lies one level down, so a depth of 1 stops before it and a depth of 2 reaches
  // it.
  EXPECT_FALSE(v.defer_measurement(outer.ptr(), 0, 1));
  EXPECT_TRUE(v.defer_measurement(outer.ptr(), 0, 2));
  EXPECT_TRUE(inner->has_flag(flag::deferred_layout_pending));
}

TEST(ElementDeferredLayout, OneTimerMeasuresTheContainerOnce) {
  dom_test::recording_view v;
  handle<geo_element> list = scrollable_list(2);
  // The flag alone allows the deferral here; two items would be too few for defer_measurement.
  list->internal_flags |= flag::deferred_layout_allowed;
  layout_data& d = *list->layout;
  d.content_height = 77;
  // While deferred, the width call answers the known content height, 77, and records the width.
  // The second call overwrites 300 with 320, which the height call then answers, so the timer
  // later lays out at 320 and 90.
  EXPECT_EQ(list->layout_width(&v, 300), 77);
  EXPECT_EQ(list->layout_width(&v, 320), 77);
  EXPECT_EQ(list->layout_height(&v, 90), 320);
  EXPECT_TRUE(list->widths.empty() && list->heights.empty());
  ASSERT_EQ(v.element_timers.length(), 1u);

  // The timer ends the deferral: laid out once at the recorded sizes, then "statechange".
  EXPECT_FALSE(list->handle_timer_event(&v, view::deferred_measure_timer, 1));
  EXPECT_FALSE(list->has_flag(flag::deferred_layout_pending));
  EXPECT_EQ(list->widths, std::vector<int>{320});
  EXPECT_EQ(list->heights, std::vector<int>{90});
  ASSERT_EQ(v.posted_events.length(), 1u);
  EXPECT_EQ(v.posted_events[0]->get_source(), list.ptr());
  EXPECT_EQ(v.posted_events[0]->get_type(), 5);
  // With the pending flag cleared, a second firing must not lay out again.
  EXPECT_FALSE(list->handle_timer_event(&v, view::deferred_measure_timer, 1));
  EXPECT_EQ(list->widths.size(), 1u);

  // Without the allowance the element lays out at once.
  list->internal_flags &= ~flag::deferred_layout_allowed;
  list->layout_width(&v, 10);
  EXPECT_EQ(list->widths, (std::vector<int>{320, 10}));
}

TEST(ElementDeferredLayout, SizeChangesCoalesceIntoOneNotification) {
  tool::handle<sizing_view> v(new sizing_view());
  handle<geo_element> e(new geo_element());
  layout_data& d = give_layout(e.ptr(), block_style(), 10, 10);
  e->box_flags |= element::marker_laid_out;
  for (int i = 1; i <= 10; ++i) {
    // The fixture's layout only records sizes, so the test changes the laid-out width by hand to
    // give each call something to report.
    d.laid_out_width = i;
    e->layout_height(v.ptr(), i);
  }
  EXPECT_EQ(d.notified_width, 10);
  EXPECT_FALSE(e->box_flags & element::marker_laid_out);
  EXPECT_TRUE(v->posted_functors.is_empty()) << "nobody listens";

  e->attach_behavior(v.ptr(), new size_listener());
  for (int i = 11; i <= 20; ++i) {
    d.laid_out_width = i;
    e->layout_height(v.ptr(), i);
  }
  EXPECT_EQ(v->posted_functors.length(), 1u);
  // Empties the log first, so that the next take shows just what the drained functor wrote.
  v->take();
  v->drain_posted(false);
  EXPECT_EQ(v->take(), "sizechange div");
  EXPECT_FALSE(e->has_flag(flag::size_notify_pending));
}

TEST(ElementDeferredLayout, EnsureLayoutBuildsOnceAndNotWhileBuilding) {
  handle<geo_element> lone(new geo_element());
  lone->used_style = block_style();
  // A displayed element without children is built as an empty block.
  EXPECT_EQ(lone->ensure_layout(nullptr), kind_block);
  EXPECT_TRUE(lone->has_flag(flag::has_layout_object) && lone->has_flag(flag::layout_current));
  for (uint32_t blocking : {uint32_t(flag::layout_building), uint32_t(flag::disposed)}) {
    // Assigning, not or-ing, also wipes layout_current from the first build, so a build that ran
    // despite the blocking flag would show up below.
    lone->internal_flags = blocking;
    EXPECT_EQ(lone->ensure_layout(nullptr), 0);
    EXPECT_FALSE(lone->has_flag(flag::layout_current));
  }

  // The deep form reaches the layout children of a block.
  handle<geo_element> root(new geo_element());
  give_layout(root.ptr(), block_style(), 10, 10);
  root->reclass(block::instance());
  handle<geo_element> child = child_of(root.ptr());
  child->used_style = block_style();
  // Layout children are a list apart from the DOM children, and the deep form walks this one, so
  // the child has to be entered here as well.
  static_cast<block_layout_data&>(*root->layout).layout_children.push(child);
  root->ensure_layout_deep(nullptr);
  EXPECT_TRUE(child->has_flag(flag::layout_current));
}

}  // namespace
}  // namespace html
