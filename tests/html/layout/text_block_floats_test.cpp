// A paragraph that starts its own floats context reaches down to the floats it holds, so the
// content after it starts below them; one that does not leaves them to its container.
#include <gtest/gtest.h>

#include <string>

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

// Laid out again after the floats root narrows, a paragraph gets the lines a fresh layout at
// the narrow width gives: one of its own width wider than the root is clipped to the root, and
// one that holds its own floats places them against its new edges.
TEST(TextBlockFloats, RelayoutAfterTheRootNarrowsMatchesAFreshLayout) {
  struct row {
    const char* name;
    const char* body;
  };
  const row rows[] = {
      {"wider_than_root",
       "<i style='float:left;width:10px;height:5px'></i><div style='clear:left;height:1px'></div>"
       "<p style='width:300px'>words that wrap within the floats root once it is narrower than this</p>"},
      {"own_floats",
       "<p style='overflow:hidden'><b style='float:right;width:30px;height:40px'></b>words beside a right float "
       "that wrap as the block narrows</p>"},
  };
  const std::string style = "<style>body,p,div{margin:0;font:14px 'DejaVu Sans'}</style>";
  for (const row& c : rows) {
    layout_test::laid_out kept = layout_test::lay_out(style + c.body, 400, 300);
    kept.doc->layout_as_root(kept.view.ptr(), {200, 300});
    layout_test::laid_out fresh = layout_test::lay_out(style + c.body, 200, 300);
    EXPECT_EQ(box_tree::dump(kept.view.ptr(), kept.doc.ptr()), fresh.dump) << c.name;
    EXPECT_EQ(box_tree::compare_with_file(std::string("text_block_narrowed_root_") + c.name, fresh.dump), "");
  }
}

}  // namespace
