// Flow queries of laid-out elements: the caret position under a point, lines of blocks that
// hold none, inline-box extents by vertical-align, leading floats and the offset from the
// element that roots the window.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "layout_fixture.h"

namespace {

TEST(ElementFlowQueries, PositionsUnderAPointComeFromTheBlockBoxThere) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=outer style='width:200px;padding:10px'>"
      "<div id=inner style='width:100px;height:40px'></div><span id=span></span></div>",
      600, 400);
  html::view* v = r.view.ptr();
  html::element* outer = r.by_id(u"outer");
  html::element* inner = r.by_id(u"inner");
  ASSERT_TRUE(outer && inner);
  // A block without text answers with its own position, by the half of its box the point is in;
  // its parent finds it under the point.
  struct point_case {
    const char* name;
    html::element* asked;
    gool::point p;
    bool after;
  } cases[] = {
      {"left half of the inner block", inner, {20, 20}, false},
      {"right half of the inner block", inner, {60, 20}, true},
  };
  for (const point_case& c : cases) {
    html::bookmark b = c.asked->find_position_at(v, c.p, 0);
    EXPECT_EQ(b.target.ptr(), c.asked) << c.name;
    EXPECT_EQ(b.pos, 0) << c.name;
    EXPECT_EQ(b.after, c.after) << c.name;
  }
  EXPECT_EQ(outer->find_position_at(v, {30, 30}, 0).target.ptr(), inner);
}

TEST(ElementFlowQueries, BlocksWithoutLinesFallBackToTheirBoxes) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=scroll style='overflow-y:auto;height:50px'><div style='height:10px'></div></div>"
      "<div id=box style='height:30px;margin:4px 0 6px;padding:2px;border:1px solid'></div>"
      "<div id=top style='vertical-align:top;height:30px;margin:4px 0 6px'></div>",
      600, 400);
  html::view* v = r.view.ptr();
  int y = 0, below = 0, baseline = 0;
  EXPECT_FALSE(r.by_id(u"scroll")->first_line_y(v, y));
  EXPECT_FALSE(r.by_id(u"scroll")->last_line_metrics(v, y, below, baseline));
  EXPECT_FALSE(r.by_id(u"box")->first_line_y(v, y));
  // No line: the box stands on its bottom margin.
  int above = -1, height = -1;
  r.by_id(u"box")->inline_box_metrics(v, above, below, height);
  EXPECT_EQ(above, 4 + 30 + 6);
  EXPECT_EQ(below, 6);
  EXPECT_EQ(height, 0);
  // Aligned to the line's top: its whole height with margins.
  r.by_id(u"top")->inline_box_metrics(v, above, below, height);
  EXPECT_EQ(above, 0);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(height, 40);
}

TEST(ElementFlowQueries, WindowOffsetIsThePositionUnderTheDocument) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div style='height:25px'></div><div id=box style='margin-left:15px;height:10px'>"
      "<div id=first style='float:left;width:20px;height:20px'></div></div>",
      600, 400);
  html::view* v = r.view.ptr();
  html::element* box = r.by_id(u"box");
  EXPECT_EQ(r.doc->window_of(v), v);
  EXPECT_EQ(box->window_of(v), nullptr);
  gool::point out{-1, -1};
  gool::point expected = box->get_position_in_view(v);
  expected = {expected.x - r.doc->get_position_in_view(v).x, expected.y - r.doc->get_position_in_view(v).y};
  EXPECT_EQ(box->window_offset(v, out), expected.y);
  EXPECT_EQ(out.x, expected.x);
  EXPECT_EQ(out.y, expected.y);
  EXPECT_EQ(out.y, 25);
  // A detached element has no window: nothing changes.
  html::element_handle lone(new html::element(0));
  out = {-1, -1};
  EXPECT_EQ(lone->window_offset(v, out), 0);
  EXPECT_EQ(out.x, -1);
  // A leading float is placed, and the answer stays false.
  EXPECT_FALSE(box->place_leading_float(v, r.doc.ptr()));
  EXPECT_FALSE(box->place_leading_float(v, nullptr));
}

}  // namespace
