// Baselines of boxes from the top of their margin boxes: a paragraph's first line, a block's first
// paragraph, a flow's first child, the content bottom of a box that scrolls, and the bottom margin
// edge of a box without any; with the extents about them that rows and lines align by.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "layout_fixture.h"

namespace {

TEST(Baselines, BoxesReportTheirBaselinesAndExtents) {
  // 16px DejaVu Sans: lines 19 high with their baseline at 14.
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'>"
      "<div id=para style='padding-top:5px;margin-top:3px'>Text</div>"
      "<div id=block style='padding-top:4px'><div style='margin-top:6px'>Text</div></div>"
      "<div id=scroller style='overflow-y:auto;height:30px;padding-top:2px'><div>x</div></div>"
      "<div id=empty style='height:20px;margin-bottom:6px'></div>"
      "<div id=row style='flow:horizontal;padding-top:1px'><div style='padding-top:2px;vertical-align:baseline'>Text</div>"
      "<div style='font-size:32px;vertical-align:baseline'>Big</div></div>"
      "<div id=inner style='box-sizing:border-box;padding-top:5px;border-top:1px solid'>Text</div>"
      "<div id=inner_row style='flow:horizontal;box-sizing:border-box;padding-top:5px;border-top:1px solid'>"
      "<div style='vertical-align:baseline'>Text</div></div>"
      "<textarea id=area style='font:16px DejaVu Sans'>Text</textarea>"
      "</body>",
      400, 400);
  struct row {
    const char16_t* id;
    float baseline;
    int32_t top, size, total;
  } rows[] = {
      {u"para", 22, 22, 5, 27},
      // Its first paragraph gives the baseline, and the extents it sits in a line by (a button's
      // caption on the line's baseline, not its bottom edge).
      {u"block", 24, 24, 5, 29},
      // Its padding lies inside its height.
      {u"scroller", 30, 30, 0, 30},
      {u"empty", 26, 26, 0, 26},
      // The row's own baseline (the tallest child's) gives its extents; its first child gives
      // its baseline.
      {u"row", 30, 30, 8, 38},
      // Borders and paddings inside the box (box-sizing, an editor's) count once above the line.
      {u"inner", 20, 20, 5, 25},
      {u"inner_row", 20, 20, 5, 25},
      {u"area", 17, 17, 135, 152},
  };
  for (const row& c : rows) {
    html::element* e = r.by_id(c.id);
    ASSERT_NE(e, nullptr);
    int32_t top = 0, size = 0, total = 0;
    e->get_content_extent(r.view.ptr(), top, size, total);
    EXPECT_EQ(e->get_baseline(r.view.ptr()), c.baseline) << "row " << (&c - rows);
    EXPECT_EQ(top, c.top) << "row " << (&c - rows);
    EXPECT_EQ(size, c.size) << "row " << (&c - rows);
    EXPECT_EQ(total, c.total) << "row " << (&c - rows);
  }
}

}  // namespace
