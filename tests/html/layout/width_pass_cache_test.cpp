// The width passes of grids, stacks and row groups keep their results only for the width they
// were given: laid out again at another width, the children follow it, even while a scrollbar
// placed earlier keeps the viewport width still.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/layout/layout_data.h"
#include "layout_fixture.h"

namespace {

TEST(WidthPassCache, GridStackAndTableFollowANewWidth) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=g style='flow:grid;flow-columns:1* 1*;height:50px;overflow-y:scroll'><div style='left:1#'>a</div>"
      "<div style='left:2#'>b</div></div>"
      "<div id=s style='flow:stack;height:50px;overflow-y:scroll'><div x=10px width=50%>x</div><div>y</div></div>"
      "<table id=t style='width:100%;border-spacing:0'><tbody id=b style='height:50px;overflow-y:scroll'>"
      "<tr><td>a</td><td style='width:30%'>b</td></tr></tbody></table>",
      600, 400);
  html::view* v = r.view.ptr();
  const char16_t* scrollers[] = {u"g", u"s", u"b"};
  // Bars placed at the first width, and the boxes laid out there again with them.
  for (const char16_t* id : scrollers) {
    html::element* e = r.by_id(id);
    ASSERT_TRUE(e);
    html::scroll_ctx& c = e->layout->scroll;
    c.set_vertical_range(v, e, {0, 100}, 50, html::scroll_ctx::mode_always);
    c.place_bars(v, e);
  }
  for (int w : {600, 300})
    for (const char16_t* id : {u"g", u"s", u"t"}) {
      html::element* e = r.by_id(id);
      // The passes themselves, without the view's own check of the element's width.
      e->layout_for_width(v, w);
      e->layout_for_height(v, 50);
    }
  EXPECT_BOX_TREE("width_pass_two_widths", v, r.doc.ptr());
}

}  // namespace
