// Horizontal wrap, seen through box-tree dumps: rows broken at the content width or by "clear",
// row gaps, equal columns of "auto"-limited items, flexible and aligned rows, right to left.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/layout/kinds/block_horizontal_wrap.h"
#include "layout_fixture.h"

namespace {

struct hwrap_case {
  const char* name;
  const char* markup;
};

TEST(HorizontalWrap, DocumentsLayOutAsExpected) {
  const hwrap_case cases[] = {
      // A tile list: three tiles and two spacings fill 200 pixels, the rest wraps; a tile wider
      // than the row gets a row of its own.
      {"hwrap_tiles",
       "<div id=tiles style='flow:horizontal-wrap;width:200px;border-spacing:10px'>"
       "<div id=t1 style='width:60px;height:20px'></div><div id=t2 style='width:60px;height:30px'></div>"
       "<div id=t3 style='width:60px;height:20px'></div><div id=t4 style='width:60px;height:20px'></div>"
       "<div id=wide style='width:300px;height:10px'></div><div id=t5 style='width:60px;height:20px'></div></div>"},
      // "clear: left" starts a row before the element, "clear: right" after it.
      {"hwrap_clear",
       "<div style='flow:h-flow;width:400px'><div id=a style='width:50px;height:10px'></div>"
       "<div id=b style='width:50px;height:10px;clear:left'></div><div id=c style='width:50px;height:10px;clear:right'></div>"
       "<div id=d style='width:50px;height:10px'></div></div>"},
      // Flexible items limited by the widest item line up in columns of equal width.
      {"hwrap_equal_columns",
       "<div style='flow:horizontal-wrap;width:250px'>"
       "<div id=small style='width:1*;min-width:auto;max-width:auto'><div style='width:30px;height:10px'></div></div>"
       "<div id=large style='width:1*;min-width:auto;max-width:auto'><div style='width:80px;height:10px'></div></div>"
       "<div id=medium style='width:1*;min-width:auto;max-width:auto'><div style='width:50px;height:10px'></div></div>"
       "<div id=next style='width:1*;min-width:auto;max-width:auto'><div style='width:20px;height:10px'></div></div></div>"},
      // A row with a flexible height takes the container's free height; without one the rows
      // keep their heights and the content aligns.
      {"hwrap_row_heights",
       "<div style='flow:horizontal-wrap;width:100px;height:200px'><div id=fixed style='width:80px;height:30px'></div>"
       "<div id=flex style='width:80px;height:1*'></div></div>"
       "<div style='flow:horizontal-wrap;width:100px;height:100px;content-vertical-align:bottom'>"
       "<div id=low1 style='width:80px;height:20px'></div><div id=low2 style='width:80px;height:20px'></div></div>"},
      // Right to left: rows fill in document order, each from the right.
      {"hwrap_right_to_left",
       "<div style='flow:horizontal-wrap;direction:rtl;width:130px'><div id=r1 style='width:60px;height:10px'></div>"
       "<div id=r2 style='width:60px;height:10px'></div><div id=r3 style='width:60px;height:10px'></div></div>"},
  };
  for (const hwrap_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(HorizontalWrap, RowsRecordTheirChildrenAndAnEmptyWrapHasNone) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=w style='flow:horizontal-wrap;width:100px'><div style='width:60px;height:10px'></div>"
      "<div style='width:60px;height:15px'></div><div style='width:30px;height:5px'></div></div>"
      "<div id=empty style='flow:horizontal-wrap;width:100px'></div>",
      600, 400);
  html::element* w = r.by_id(u"w");
  html::element* empty = r.by_id(u"empty");
  ASSERT_TRUE(w && empty);
  auto& d = static_cast<html::block_horizontal_wrap::layout_data&>(*w->layout);
  ASSERT_EQ(d.rows.length(), 2u);
  EXPECT_EQ(d.rows[0].first, 0);
  EXPECT_EQ(d.rows[0].last, 0);
  EXPECT_EQ(d.rows[1].first, 1);
  EXPECT_EQ(d.rows[1].last, 2);
  EXPECT_EQ(d.rows[1].y, 10);
  EXPECT_EQ(d.rows[1].height, 15);
  EXPECT_EQ(html::block_horizontal_wrap::row_at(d, 5).last, -1);
  EXPECT_EQ(empty->layout_for_width(r.view.ptr(), 100), 0);
}

}  // namespace
