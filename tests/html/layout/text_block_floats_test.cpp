// A paragraph that starts its own floats context reaches down to the floats it holds, so the
// content after it starts below them; one that does not leaves them to its container.
#include <gtest/gtest.h>

#include "html/layout/box_tree_dump.h"
#include "html/layout/layout_fixture.h"

namespace {

TEST(TextBlockFloats, OwnFloatsContextGrowsToTheLowestFloat) {
  layout_test::laid_out r = layout_test::lay_out(
      "<style>p,div{margin:0;font:14px 'DejaVu Sans'} i{float:left;width:40px;height:60px}"
      " b{float:right;width:30px;height:90px}</style>"
      "<p id=own style='overflow:hidden;width:300px'><i></i>short</p><div id=next>after</div>"
      "<p id=two style='display:inline-block;width:300px'><i></i><b></b>both sides</p>"
      "<p id=shared style='width:300px'><i></i>floats of the body</p><div>last</div>",
      400, 400);
  EXPECT_EQ(box_tree::compare_with_file("text_block_own_floats", r.dump), "");
  EXPECT_EQ(r.by_id(u"own")->get_size().height, 60);
  EXPECT_EQ(r.by_id(u"two")->get_size().height, 90);
  EXPECT_LT(r.by_id(u"shared")->get_size().height, 60) << "its floats belong to the body";
}

}  // namespace
