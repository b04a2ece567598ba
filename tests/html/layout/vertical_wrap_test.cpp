// Vertical wrap, seen through box-tree dumps: columns filled to a declared height or dealt out
// evenly, broken by "clear", advancing leftwards right to left, and a scrolling wrap reporting
// the width of its columns; flows nested forty deep lay out in time.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/layout/kinds/block_vertical_wrap.h"
#include "layout_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

struct vwrap_case {
  const char* name;
  const char* markup;
};

TEST(VerticalWrap, DocumentsLayOutAsExpected) {
  const vwrap_case cases[] = {
      // A declared height: a column takes children until the next would pass it; a child
      // taller than the column still stays, alone.
      {"vwrap_declared_height",
       "<div style='flow:vertical-wrap;height:100px;border-spacing:10px'>"
       "<div id=a style='width:50px;height:40px'></div><div id=b style='width:50px;height:40px;margin-left:5px'></div>"
       "<div id=c style='width:50px;height:40px'></div><div id=tall style='width:30px;height:150px'></div>"
       "<div id=d style='width:50px;height:40px'></div></div>"},
      // No height: seven children dealt out over as many columns as the widest width allows.
      {"vwrap_dealt_out",
       "<div style='flow:vertical-wrap;width:300px'>"
       "<div id=n1 style='width:100px;height:10px'></div><div id=n2 style='width:100px;height:10px'></div>"
       "<div id=n3 style='width:100px;height:10px'></div><div id=n4 style='width:100px;height:10px'></div>"
       "<div id=n5 style='width:100px;height:10px'></div><div id=n6 style='width:100px;height:10px'></div>"
       "<div id=n7 style='width:100px;height:10px'></div></div>"},
      // "clear: left" starts a column before the element, "clear: right" after it.
      {"vwrap_clear",
       "<div style='flow:v-flow;height:200px'><div id=a style='width:40px;height:10px'></div>"
       "<div id=b style='width:40px;height:10px;clear:left'></div><div id=c style='width:40px;height:10px;clear:right'></div>"
       "<div id=d style='width:40px;height:10px'></div></div>"},
      // Right to left: the first column stands at the right.
      {"vwrap_right_to_left",
       "<div style='flow:vertical-wrap;direction:rtl;width:300px;height:50px;border-spacing:10px'>"
       "<div id=r1 style='width:60px;height:40px'></div><div id=r2 style='width:60px;height:40px'></div>"
       "<div id=r3 style='width:60px;height:40px'></div></div>"},
  };
  for (const vwrap_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(VerticalWrap, ColumnsAreRecordedAndAScrollingWrapReportsTheirWidth) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=w style='flow:vertical-wrap;overflow-x:auto;width:100px;height:100px'>"
      "<div style='width:70px;height:60px'></div><div style='width:70px;height:60px'></div>"
      "<div style='width:70px;height:60px'></div></div>",
      600, 400);
  html::element* w = r.by_id(u"w");
  ASSERT_TRUE(w);
  auto& d = static_cast<html::block_vertical_wrap::layout_data&>(*w->layout);
  ASSERT_EQ(d.columns.length(), 3u);
  EXPECT_EQ(d.columns[1].first, 1);
  EXPECT_EQ(d.columns[1].last, 1);
  EXPECT_EQ(html::block_vertical_wrap::column_at(d, 7).last, -1);
  EXPECT_EQ(d.min_content_width, 210);
  EXPECT_EQ(d.max_content_width, 210);
}

TEST(VerticalWrap, WithoutADeclaredHeightItsHeightValueIs150) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=open style='flow:vertical-wrap'><div style='height:10px'></div></div>"
      "<div id=given style='flow:vertical-wrap;height:40px'></div>",
      600, 400);
  ASSERT_TRUE(r.by_id(u"open") && r.by_id(u"given"));
  EXPECT_EQ(r.by_id(u"open")->get_height_value(r.view.ptr()), 150);
  EXPECT_EQ(r.by_id(u"given")->get_height_value(r.view.ptr()), 40);
}

// Flows nested in flows of their kind: each level's passes reuse its layout at an unchanged
// size instead of laying the levels below out again for every pass above.
TEST(VerticalWrap, NestedFlowsLayOutOncePerSize) {
  for (const char* flow : {"vertical-wrap", "horizontal", "horizontal-wrap"}) {
    std::string markup;
    for (int i = 0; i < 40; ++i)
      markup += std::string("<div style='flow:") + flow + ";height:100px'><div style='width:10px;height:10px'></div>";
    markup += "<div id=deepest style='width:10px;height:10px'></div>";
    for (int i = 0; i < 40; ++i) markup += "</div>";
    double start = test_support::thread_cpu_seconds();
    layout_test::laid_out r = layout_test::lay_out(markup, 600, 400);
    double ms = (test_support::thread_cpu_seconds() - start) * 1000;
    html::element* deepest = r.by_id(u"deepest");
    ASSERT_TRUE(deepest) << flow;
    EXPECT_EQ(deepest->layout->content_width, 10) << flow;
    EXPECT_LT(ms, 5000) << flow;
  }
}

}  // namespace
