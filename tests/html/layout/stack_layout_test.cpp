// Stacks seen through box-tree dumps: children filling the content box, placed by their "x",
// "y", "width" and "height" attributes, hidden and absolute children, the height of the tallest
// child; and the child the topmost layer answers to a click.
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/layout/layout_kind.h"
#include "layout_fixture.h"

namespace {

TEST(StackLayout, DocumentsLayOutAsExpected) {
  const struct {
    const char* name;
    const char* markup;
  } cases[] = {
      // Two children without attributes fill the box; one placed at x 10px with width 50% and
      // height 50% of a 200 x 100 stack; collapsed and absolute children take no room.
      {"stack_layers",
       "<div id=s style='flow:stack;width:200px;height:100px;padding:4px'><div id=under></div><div id=over></div>"
       "<div id=placed x=10px y=5px width=50% height=50%></div><div id=collapsed style='visibility:collapse;height:300px'></div>"
       "<div id=abs style='position:absolute;height:500px'></div></div>"},
      // The content height is the tallest child with its margins, borders and paddings.
      {"stack_tallest",
       "<div id=s style='flow:stack;width:200px'><div id=short style='height:20px'></div>"
       "<div id=tall style='height:30px;margin:5px;padding:2px;border:1px solid'></div></div>"},
  };
  for (const auto& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(StackLayout, TopmostChildTakesTheClick) {
  // A later sibling is above an earlier one; z-index -1 puts a later one below.
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=s style='flow:stack;width:100px;height:100px'><div id=a></div><div id=b></div>"
      "<div id=c style='z-index:-1'></div></div>",
      600, 400);
  html::element* s = r.by_id(u"s");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->get_layout_kind(), html::kind_stack);
  gool::point p{50, 50};
  EXPECT_EQ(s->find_child_element_at(r.view.ptr(), p, 0, true), r.by_id(u"b"));
}

}  // namespace
