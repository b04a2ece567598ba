// Tables in pixels: collapsed borders of four cells meeting inside the table and at its outer
// edge, outlines of rows and row groups, and a cell selection tinting the selected cells.
#include <string>

#include "html/layout/layout_fixture.h"
#include "html/layout/selection_ctx.h"
#include "html/paint/box_paint_fixture.h"
#include "html/view/view.h"

namespace mswin::testing {
namespace {

constexpr gool::argb lime = 0xFF00FF00, yellow = 0xFFFFFF00, magenta = 0xFFFF00FF;

class TablePaint : public OnEachBackEnd<BoxPaintFixture> {
protected:
  void load(const std::string& head, const std::string& body) {
    doc_ = layout_test::lay_out("<html><head><style>html,body{margin:0;padding:0}"
                                " td{width:30px;height:20px;padding:0;background:white}" +
                                    head + "</style></head><body>" + body + "</body></html>",
                                200, 120);
  }
  tool::handle<gool::bitmap> painted() {
    return paint(200, 120, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
  }
  layout_test::laid_out doc_;
};

// A 2 x 2 table at (10, 10) whose 4-pixel borders collapse: each cell's border straddles its
// slot's edge, and the table's own border lies half inside its content, under the outer cells'.
const char* const collapsed_table =
    "<table style='border-collapse:collapse;border:4px solid red;margin:10px'>"
    "<tr><td style='border:4px solid blue'></td><td style='border:4px solid lime'></td></tr>"
    "<tr><td style='border:4px solid yellow'></td><td style='border:4px solid magenta'></td></tr></table>";

TEST_P(TablePaint, CollapsedBordersMeetInsideAndAtTheOuterEdge) {
  ASSERT_NE(app(), nullptr);
  load("", collapsed_table);
  auto b = painted();
  // Columns 34 wide and rows 24 high: the table from (10, 10) to (82, 62), the line between the
  // columns at x 44..47, between the rows at y 34..37.
  const struct {
    int x, y;
    gool::argb color;
    const char* what;
  } probes[] = {
      {9, 20, white, "outside the table"},
      {10, 20, blue, "the outer edge is the cell's border over the table's"},
      {13, 20, blue, "a border is 4 pixels wide"},
      {14, 20, white, "inside the first cell"},
      {43, 20, white, "the first cell ends where the shared line starts"},
      {44, 20, lime, "neighbours share one line, the later cell's"},
      {47, 20, lime, "the shared line is one border wide"},
      {48, 20, white, "the second cell"},
      {81, 20, lime, "the right edge"},
      {82, 20, white, "outside on the right"},
      {20, 33, white, "inside the first cell"},
      {20, 34, yellow, "the line between the rows is the lower cell's"},
      {20, 37, yellow, "one border wide"},
      {45, 35, magenta, "where all four meet, the last cell painted"},
      {60, 61, magenta, "the bottom edge"},
      {60, 62, white, "outside below"},
      {10, 10, blue, "the table's corner"},
  };
  for (const auto& p : probes) EXPECT_PIXEL(b.ptr(), p.x, p.y, p.color) << p.what;
}

TEST_P(TablePaint, RowsAndRowGroupsDrawTheirOutlines) {
  ASSERT_NE(app(), nullptr);
  load("td{border:0}",
       "<table style='border-spacing:0;margin:20px'><tbody style='outline:2px solid blue'>"
       "<tr><td></td><td></td></tr><tr style='outline:2px solid red'><td></td><td></td></tr></tbody></table>");
  auto b = painted();
  // The table's content starts at (22, 22) (the master sheet's 2-pixel padding): rows 20 high,
  // the group 60 x 40.
  EXPECT_PIXEL(b.ptr(), 40, 21, blue) << "the row group's outline, above it";
  EXPECT_PIXEL(b.ptr(), 21, 30, blue) << "and beside the first row, which has none";
  EXPECT_PIXEL(b.ptr(), 40, 41, red) << "the second row's outline, over the line between the rows";
  EXPECT_PIXEL(b.ptr(), 40, 30, white) << "inside the first row";
}

TEST_P(TablePaint, SelectedCellsAreTinted) {
  ASSERT_NE(app(), nullptr);
  load("td{border:0}",
       "<table style='border-spacing:0;padding:0;margin:0'><tr><td id=a>a</td><td id=b>b</td></tr>"
       "<tr><td id=c>c</td><td id=d>d</td></tr></table>");
  tool::handle<html::selection_ctx> sel(new html::selection_ctx());
  sel->anchor = layout_test::caret_place(doc_.by_id(u"a")->children[0].ptr(), 0, false);
  sel->caret = layout_test::caret_place(doc_.by_id(u"b")->children[0].ptr(), 1, false);
  ASSERT_EQ(sel->selection_type(doc_.view.ptr()), html::selection_ctx::type_cells);
  doc_.view->current_selection_ctx = sel.ptr();
  auto b = painted();
  doc_.view->current_selection_ctx = nullptr;
  // The plain selection's black background at half strength over the white cells.
  const gool::argb grey = 0xFF808080;
  EXPECT_PIXEL(b.ptr(), 27, 17, grey) << "a";
  EXPECT_PIXEL(b.ptr(), 57, 17, grey) << "b";
  EXPECT_PIXEL(b.ptr(), 27, 37, white) << "c is not selected";
  EXPECT_PIXEL(b.ptr(), 57, 37, white) << "d is not selected";
}

INSTANTIATE_ON_EACH_BACK_END(TablePaint);

}  // namespace
}  // namespace mswin::testing
