// Sizing of popups and other elements the view places outside the flow: edges against the
// anchor's box, the size fitted into the screen's work area with flex lengths sharing it, the
// position kept; and the flush that sizes a shown popup that way.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "layout_fixture.h"

namespace {

// A view on a screen whose work area is 300 x 200.
class popup_screen_view : public html::view {
public:
  gool::rect get_work_area() override { return {0, 0, 300, 200}; }
};

const char* const placement_page =
    "<div id=wide style='position:popup;width:500px;padding:10px;height:20px'></div>"
    "<div id=tall style='position:popup;width:50px;height:500px'></div>"
    "<div id=flex style='position:popup;width:1*;margin-left:1*;height:10px'></div>"
    "<div id=share style='position:popup;width:100px;padding-left:10%;height:10px'></div>"
    "<div id=flow style='width:50px;height:50px'></div>";

TEST(PopupPlacement, FitsIntoTheWorkAreaAndKeepsItsPlace) {
  tool::handle<popup_screen_view> screen(new popup_screen_view());
  layout_test::laid_out r = layout_test::lay_out(placement_page, 800, 600, screen.ptr());
  struct row {
    const char16_t* id;
    gool::size size;
    int32_t margin_left, padding_left;
  };
  const row rows[] = {
      // Wider than the screen: the work area less the paddings.
      {u"wide", {280, 20}, 0, 10},
      // Taller than the screen: cut to the work area's height.
      {u"tall", {50, 200}, 0, 0},
      // A flexible width and margin share the work area's width.
      {u"flex", {150, 10}, 150, 0},
      // Percentages of the edges resolve against the anchor's box: the root, 800 wide.
      {u"share", {100, 10}, 0, 80},
      // In the flow: left as laid out.
      {u"flow", {50, 50}, 0, 0},
  };
  for (const row& c : rows) {
    html::element* e = r.by_id(c.id);
    ASSERT_NE(e, nullptr);
    // The flow's element keeps its place in the flow; the others stay where the view put them.
    const bool placed = e->is_out_of_flow(r.view.ptr());
    gool::point kept = placed ? gool::point{7, 9} : e->get_offset_position(r.view.ptr());
    if (placed) e->set_position({7, 9});
    r.view->layout_positioned_element(e);
    EXPECT_EQ(e->get_size(), c.size) << "row " << (&c - rows);
    EXPECT_EQ(e->layout->margins[0], c.margin_left) << "row " << (&c - rows);
    EXPECT_EQ(e->layout->paddings[0], c.padding_left) << "row " << (&c - rows);
    EXPECT_EQ(e->get_offset_position(r.view.ptr()), kept) << "row " << (&c - rows);
  }
}

TEST(PopupPlacement, WithoutAScreenTheSizeIsNotLimited) {
  layout_test::laid_out r = layout_test::lay_out(placement_page, 800, 600);
  html::element* wide = r.by_id(u"wide");
  ASSERT_NE(wide, nullptr);
  r.view->layout_positioned_element(wide);
  EXPECT_EQ(wide->get_size(), (gool::size{500, 20}));
}

TEST(PopupPlacement, AShownPopupIsSizedByTheFlush) {
  tool::handle<popup_screen_view> screen(new popup_screen_view());
  layout_test::laid_out r = layout_test::lay_out(placement_page, 800, 600, screen.ptr());
  r.view->on_idle();
  html::element* wide = r.by_id(u"wide");
  ASSERT_NE(wide, nullptr);
  wide->state |= html::state::popup;
  r.view->request_update(wide, 4);
  r.view->on_idle();
  EXPECT_EQ(wide->get_size(), (gool::size{280, 20}));
  EXPECT_FALSE(r.view->updates.has_pending());
}

TEST(PopupPlacement, APopupRootInARowIsSizedByTheView) {
  tool::handle<popup_screen_view> screen(new popup_screen_view());
  layout_test::laid_out r = layout_test::load(
      "<div style='flow:horizontal;width:400px'><div id=cell style='width:50px;height:10px'></div>"
      "<div id=menu style='width:500px;height:20px'></div></div>",
      800, 600, screen.ptr());
  html::element* menu = r.by_id(u"menu");
  ASSERT_NE(menu, nullptr);
  // Shown in a popup window: it leaves the row and fits the screen.
  menu->state |= html::state::popup;
  r.doc->layout_as_root(r.view.ptr(), {800, 600});
  EXPECT_EQ(menu->get_size(), (gool::size{300, 20}));
  EXPECT_EQ(r.by_id(u"cell")->get_size(), (gool::size{50, 10}));
}

}  // namespace
