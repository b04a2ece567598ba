// Horizontal flow, seen through box-tree dumps: children side by side sharing the row by flex
// weights, gaps from collapsed margins and spacing, alignment of the row and in it, right to
// left, limits, and children that take no space. The width pass is cached at an unchanged width.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "box_tree_dump.h"
#include "html/layout/layout_data.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

struct hflow_case {
  const char* name;
  const char* markup;
};

// A box of a given max-content width: an auto-width child holding a fixed box.
#define HFLOW_CONTENT(id, w) "<div id=" id "><div style='width:" w ";height:10px'></div></div>"

TEST(HorizontalFlow, DocumentsLayOutAsExpected) {
  const hflow_case cases[] = {
      // A toolbar: fixed buttons around a search field that takes what is left, never less than
      // its minimum; the spacing separates neighbours only.
      {"hflow_toolbar",
       "<div id=bar style='flow:horizontal;width:400px;padding:2px;border-spacing-x:4px'>"
       "<div id=back style='width:24px;height:24px'></div><div id=forward style='width:24px;height:24px'></div>"
       "<div id=search style='width:1*;min-width:100px;height:20px'></div>"
       "<div id=menu style='width:24px;height:24px'></div></div>"
       "<div id=narrow style='flow:horizontal;width:150px'>"
       "<div style='width:40px;height:10px'></div><div id=squeezed style='width:1*;min-width:100px;height:10px'></div>"
       "<div style='width:40px;height:10px'></div></div>"},
      // Two panes: a fixed navigation pane, a splitter and a flexible content pane, all as tall
      // as the row.
      {"hflow_two_panes",
       "<div id=frame style='flow:horizontal;height:300px'><div id=nav style='width:180px'></div>"
       "<div id=splitter style='width:4px;border-left:1px solid'></div><div id=content style='width:1*'></div></div>"},
      // Auto-width children share by weight up to their max-content widths; a flexible margin
      // weighs a tenth of them, then takes everything left.
      {"hflow_auto_share",
       "<div style='flow:horizontal;width:400px'>" HFLOW_CONTENT("a", "50px") HFLOW_CONTENT("b", "80px")
           HFLOW_CONTENT("c", "30px") "</div>"
       "<div style='flow:horizontal;width:400px'>" HFLOW_CONTENT("d", "100px")
       "<div id=pushed style='margin-left:1*;width:50px;height:10px'></div></div>"},
      // Gaps: 10 and 20 give 20, 10 and -5 give 5, spacing 8 joins as a third margin.
      {"hflow_gaps",
       "<div style='flow:horizontal'><div id=a style='width:10px;height:10px;margin-right:10px'></div>"
       "<div id=b style='width:10px;height:10px;margin-left:20px;margin-right:10px'></div>"
       "<div id=c style='width:10px;height:10px;margin-left:-5px'></div></div>"
       "<div style='flow:horizontal;border-spacing-x:8px'><div id=d style='width:10px;height:10px;margin-right:3px'></div>"
       "<div id=e style='width:10px;height:10px'></div></div>"},
      // Right to left: the first child ends rightmost and the free space lies left of the row.
      {"hflow_right_to_left",
       "<div style='flow:horizontal;direction:rtl;width:300px'><div id=first style='width:50px;height:10px'></div>"
       "<div id=second style='width:60px;height:10px;margin-left:5px'></div><div id=third style='width:70px;height:10px'></div></div>"},
      // Row alignment; a row too wide for a centred container moves left of it unless it scrolls.
      {"hflow_alignment",
       "<div style='flow:horizontal;width:300px;content-horizontal-align:center'><div id=mid style='width:100px;height:10px'></div></div>"
       "<div style='flow:horizontal;width:300px;content-horizontal-align:right'><div id=end style='width:100px;height:10px'></div></div>"
       "<div style='flow:horizontal;width:100px;content-horizontal-align:center'><div id=over style='width:160px;height:10px'></div></div>"
       "<div style='flow:horizontal;width:100px;height:20px;overflow-x:auto;content-horizontal-align:center'>"
       "<div id=kept style='width:160px;height:10px'></div></div>"},
      // Vertical alignment in the row: top, middle, bottom, and stretched when unaligned.
      {"hflow_vertical_align",
       "<div style='flow:horizontal;height:60px'><div id=top style='width:10px;height:10px;vertical-align:top'></div>"
       "<div id=middle style='width:10px;height:10px;vertical-align:middle'></div>"
       "<div id=bottom style='width:10px;height:10px;vertical-align:bottom'></div>"
       "<div id=stretched style='width:10px'></div></div>"
       // Boxes without a baseline of their own sit on their bottom margin edges.
       "<div style='flow:horizontal'><div id=short style='width:10px;height:20px;vertical-align:baseline'></div>"
       "<div id=tall style='width:10px;height:40px;margin-bottom:5px;vertical-align:baseline'></div></div>"},
      // Paragraphs of different sizes share their first lines' baseline; sub and super sit below
      // and above it and the row grows to hold them; a nested row brings its own baseline.
      {"hflow_baselines",
       "<div id=row style='flow:horizontal;font:16px DejaVu Sans'>"
       "<div id=big style='font-size:32px;vertical-align:baseline'>Big</div>"
       "<div id=small style='vertical-align:baseline'>small</div>"
       "<div id=low style='vertical-align:sub'>sub</div>"
       "<div id=high style='vertical-align:super'>sup</div>"
       "<div id=box style='width:10px;height:10px;vertical-align:baseline'></div>"
       "<div id=nested style='flow:horizontal;vertical-align:baseline;padding-top:7px'>"
       "<div id=inner style='font-size:24px;vertical-align:baseline'>in</div></div></div>"},
      // Children that take no space: hidden ones get no gap, an absolute one sits at the running x.
      {"hflow_no_space",
       "<div style='flow:horizontal;position:relative'><div id=a style='width:20px;height:10px;margin-right:5px'></div>"
       "<div id=none style='display:none;width:50px'></div><div id=gone style='visibility:none;width:50px'></div>"
       "<div id=abs style='position:absolute;width:30px;height:30px'></div>"
       "<div id=b style='width:20px;height:10px;margin-left:5px'></div></div>"},
      // Height percentages of the children: of the row's declared height, and of what an
      // auto-height row takes from its container.
      {"hflow_height_percentages",
       "<div style='flow:horizontal;height:200px'><div id=half style='width:10px;height:50%'></div>"
       "<div id=quarter style='width:10px;height:25%'></div></div>"
       "<div style='height:300px'><div style='flow:horizontal'><div id=third style='width:10px;height:33%'></div>"
       "<div id=fixed style='width:10px;height:20px'></div></div></div>"},
      // Limits: min-width wins over the share, max-width caps a flexible width.
      {"hflow_limits",
       "<div style='flow:horizontal;width:300px'><div id=capped style='width:1*;max-width:60px;height:10px'></div>"
       "<div id=rest style='width:1*;height:10px'></div><div id=floor style='width:10px;min-width:40px;height:10px'></div></div>"},
  };
  for (const hflow_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

#undef HFLOW_CONTENT

// Popups shown from a row stand where the view put them when the row is laid out again: a
// popup menu (placed out of the flow) and an element shown as a popup (a tooltip) take no room
// in the row and keep their places.
TEST(HorizontalFlow, ShownPopupsStayOutOfTheRow) {
  const hflow_case cases[] = {
      {"hflow_shown_popups", "horizontal"},
      {"hwrap_shown_popups", "horizontal-wrap"},
  };
  for (const hflow_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(
        std::string("<div id=row style='flow:") + c.markup + ";width:400px'><div id=a style='width:50px;height:10px'></div>"
        "<menu class=popup id=menu><li>Open</li><li>Close</li></menu><div id=tip style='width:80px;height:30px'>tip</div>"
        "<div id=b style='width:50px;height:10px'></div></div>",
        600, 400);
    html::element* row = r.by_id(u"row");
    ASSERT_TRUE(row) << c.name;
    // As the view shows them: in the popup state, placed by the view.
    for (const char16_t* id : {u"menu", u"tip"}) {
      html::element* p = r.by_id(id);
      p->state |= html::state::popup;
      r.view->layout_positioned_element(p);
      p->set_position({300, 100});
    }
    r.view->request_update(r.by_id(u"b"), 4);
    r.view->update(false);
    EXPECT_BOX_TREE(c.name, r.view.ptr(), row) << c.name;
  }
}

TEST(HorizontalFlow, SecondWidthPassAtTheSameWidthIsServedFromTheCache) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=row style='flow:horizontal;width:200px'><div id=a style='width:1*;height:10px'></div>"
      "<div id=b style='width:50px;height:10px'></div></div>",
      600, 400);
  html::element* row = r.by_id(u"row");
  html::element* a = r.by_id(u"a");
  ASSERT_TRUE(row && a);
  int before = a->layout->content_width;
  // A child's width scribbled over stays as it is: the pass does not touch the children.
  a->layout->content_width = 7;
  int height = row->layout_width(r.view.ptr(), row->layout->content_width);
  EXPECT_EQ(height, row->layout->min_content_height);
  EXPECT_EQ(a->layout->content_width, 7);
  EXPECT_EQ(before, 150);
}

TEST(HorizontalFlow, HugeRowsClampInsteadOfWrapping) {
  std::string markup = "<div id=row style='flow:horizontal'>";
  for (int i = 0; i < 4; ++i) markup += "<div style='width:1000000000px;height:10px'></div>";
  markup += "<div id=last style='width:10px;height:10px'></div></div>";
  layout_test::laid_out r = layout_test::lay_out(markup, 600, 400);
  html::element* row = r.by_id(u"row");
  html::element* last = r.by_id(u"last");
  ASSERT_TRUE(row && last);
  EXPECT_GT(row->layout->min_content_width, 0);
  EXPECT_GE(last->layout->x, 0);
}

// A row of n empty children laid out again from scratch, best of three, in microseconds of
// this thread's CPU time (a loaded machine does not stretch it).
long long hflow_relayout_micros(int n) {
  std::string markup = "<div id=row style='flow:horizontal;width:100000px'>";
  for (int i = 0; i < n; ++i) markup += "<div></div>";
  markup += "</div>";
  layout_test::laid_out r = layout_test::lay_out(markup, 600, 400);
  html::element* row = r.by_id(u"row");
  long long best = -1;
  for (int run = 0; run < 3 && row; ++run) {
    row->layout->min_content_width = row->layout->min_content_height = html::layout_data::unset;
    row->layout->max_content_width = row->layout->max_content_height = html::layout_data::unset;
    double start = test_support::thread_cpu_seconds();
    row->layout_width(r.view.ptr(), 100000);
    auto us = static_cast<long long>((test_support::thread_cpu_seconds() - start) * 1e6);
    if (best < 0 || us < best) best = us;
  }
  return std::max(best, 1LL);
}

// Children that each stop at their limit one after another cost one walk over the children
// still flexible, not over all of them: four times the children take about four times as long.
TEST(HorizontalFlow, RowsLayOutInLinearTime) {
  long long small = hflow_relayout_micros(4000), large = hflow_relayout_micros(16000);
  EXPECT_LT(large, small * 7) << small << " us for 4000 children, " << large << " us for 16000";
}

}  // namespace
