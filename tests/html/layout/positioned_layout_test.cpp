// Positioned elements: registration with their stacking root, placement by offsets (fixed and
// flexible), the static position, relative shifts, and the order by "z-index".
#include <gtest/gtest.h>

#include "box_tree_dump.h"
#include "html/layout/layout_data.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "layout_fixture.h"

namespace {

std::string test_id(html::element* e) {
  tool::ustring id = e->attributes.get(html::attribute::id_id);
  return std::string(id.c_str(), id.c_str() + id.length());
}

struct positioned_case {
  const char* name;
  const char* markup;
};

TEST(PositionedLayout, PlacementShowsInTheBoxTree) {
  const positioned_case cases[] = {
      // Offsets against the offset parent's padding box: right only, left and right without a
      // width (it fills between them), both flexible (centred), and neither (static position).
      {"positioned_offsets",
       "<div id=box style='position:relative;width:500px;height:200px;margin-top:10px;padding:5px'>"
       "<p style='height:30px'></p>"
       "<div id=right style='position:absolute;right:10px;width:100px;height:20px'></div>"
       "<div id=fill style='position:absolute;left:10px;right:10px;top:40px;height:20px;border:2px solid'></div>"
       "<div id=centre style='position:absolute;left:1*;right:1*;width:100px;top:70px;height:20px'></div>"
       "<div id=static style='position:absolute;left:0;width:50px;height:20px'></div>"
       "<div id=bottom style='position:absolute;bottom:0;left:0;width:50px;height:20px'></div></div>"},
      // Relative: top wins over bottom, left over right; the element keeps its place in the flow.
      {"positioned_relative",
       "<div style='width:300px'><div style='height:10px'></div>"
       "<div id=rel style='position:relative;top:5px;bottom:20px;right:7px;height:10px'></div>"
       "<div style='height:10px'></div></div>"},
      // A stacking root: a positioned element with a z-index; without one the document is.
      {"positioned_stacking_roots",
       "<div id=plain style='position:relative'><div id=a style='position:absolute;top:1px;left:2px;width:10px;height:10px'></div></div>"
       "<div id=layer style='position:relative;z-index:1;margin-top:50px'>"
       "<div id=b style='position:absolute;top:3px;left:4px;width:10px;height:10px'></div></div>"},
      // A fixed side bar under a clipping body, its contents an absolute box filling it (books'
      // tables of contents): the box is placed once the bar has its size, not left empty.
      {"positioned_in_fixed_bar",
       "<body style='margin:0;overflow-x:hidden'><nav id=bar style='position:fixed;top:0;bottom:0;left:0;width:200px'>"
       "<div id=toc style='position:absolute;top:0;bottom:0;left:0;right:0;padding:10px'>contents</div></nav>"
       "<div id=page>text</div></body>"},
      // Lengths past the layout range: every sum stops at its end instead of wrapping.
      {"positioned_huge_lengths",
       "<div style='padding-top:1e9em'>x</div><div style='padding-top:1e9%'>x</div><div style='padding-top:1e308*'>x</div>"
       "<div id=rel style='position:relative;top:5000000px'>x</div>"},
  };
  for (const positioned_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out(c.markup, 600, 400);
    EXPECT_EQ(box_tree::compare_with_file(c.name, r.dump), "") << c.markup;
  }
}

TEST(PositionedLayout, MembersOrderByZIndexThenDocumentOrder) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=p style='position:relative;z-index:0'>"
      "<div id=first style='position:absolute'></div><div id=second style='position:absolute'></div>"
      "<div id=raised style='position:absolute;z-index:2'></div><div id=below style='position:absolute;z-index:-1'></div></div>",
      300, 200);
  html::element* p = r.doc->find_by_id(tool::wchars(u"p"));
  ASSERT_TRUE(p && p->has_layout_data() && p->layout->positioned);
  html::positioned_children& members = *p->layout->positioned;
  members.sort_by_z(r.view.ptr());
  std::string order;
  for (const html::positioned_entry& e : members.items()) order += test_id(e.member.ptr()) + " ";
  EXPECT_EQ(order, "below first second raised ");
  EXPECT_TRUE(members.order_valid);
  // A member that stops being positioned leaves the list at the next placement.
  html::element* second = r.doc->find_by_id(tool::wchars(u"second"));
  tool::handle<html::style> st(new html::style(*second->used_style));
  st->position = html::style::position_static;
  second->used_style = st;
  members.update_positions(r.view.ptr());
  EXPECT_EQ(members.items().length, 3u);
  EXPECT_EQ(members.get_positioned_child_position(second).x, 0);
}

}  // namespace
