// Positioned members of a scrolled container: placed again after the scroll (as a change of the
// content lays them out anew), they are drawn where the scroll put them, the container's scroll
// taken off once.
#include <gtest/gtest.h>

#include "html/paint/page_paint_fixture.h"

namespace mswin::testing {
namespace {

class PositionedScroll : public OnEachBackEnd<PagePaintFixture> {};

constexpr gool::argb scroll_grey = 0xFFCCCCCC;

TEST_P(PositionedScroll, MembersPlacedAfterAScrollAreDrawnWhereTheScrollPutThem) {
  ASSERT_NE(app(), nullptr);
  // The relative box is no layer of its own: its absolute child is a member of the scroller.
  page("<div id=s style='width:150px;height:100px;overflow:auto'>"
       "<div style='height:80px;background:#ccc'></div>"
       "<div style='position:relative;width:100px;height:40px'>"
       "<div style='position:absolute;left:0;top:0;width:50px;height:30px;background:red'></div></div>"
       "<div style='height:300px'></div></div>");
  html::element* scroller = doc_.by_id(u"s");
  ASSERT_NE(scroller, nullptr);
  scroller->scroll_y_to(doc_.view.ptr(), 60, false);
  ASSERT_EQ(scroller->get_scroll_position(doc_.view.ptr()).y, 60);
  const struct {
    const char* when;
    bool placed_again;
  } steps[] = {{"scrolled", false}, {"placed again", true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.when);
    if (step.placed_again) scroller->layout_positioned_children(doc_.view.ptr());
    auto b = repaint();
    EXPECT_PIXEL(b.ptr(), 10, 10, scroll_grey);
    EXPECT_PIXEL(b.ptr(), 10, 25, red);
    EXPECT_PIXEL(b.ptr(), 10, 45, red);
    EXPECT_PIXEL(b.ptr(), 60, 25, white);
  }
}

INSTANTIATE_ON_EACH_BACK_END(PositionedScroll);

}  // namespace
}  // namespace mswin::testing
