// Where a document sits in its view: isolated copies at the origin, a root document moved so
// that its outline and shadows stay inside the view, a frame's document where its frame shows it.
#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "html/css/shadow_def.h"
#include "html/dom/document.h"

namespace html {
namespace {

using geometry_fixture::block_style;
using geometry_fixture::child_of;
using geometry_fixture::css;
using geometry_fixture::give_layout;
using geometry_fixture::point_text;
using tool::handle;

// A root document with a border of 2 and a padding of 3 on every side.
handle<document> framed_root(const handle<style>& s) {
  handle<document> d(new document(tool::wchars(u"file:///root.htm"), tag::id_html));
  layout_data& data = give_layout(d.ptr(), s, 400, 300);
  for (int side = 0; side < 4; ++side) data.borders[side] = 2, data.paddings[side] = 3;
  return d;
}

TEST(DocumentPosition, RootDocumentsKeepTheirEffectsInsideTheView) {
  struct {
    const char* name;
    void (*decorate)(style&);
    const char* expected;
  } cases[] = {
      {"border and padding", [](style&) {}, "5,5"},
      {"an outline spreads twice its width plus thirty-one",
       [](style& s) {
         s.outline_style = 1;
         s.outline_width = css(u"1px");
       },
       "38,38"},
      {"a shadow thrown left",
       [](style& s) {
         handle<shadow_def> sh(new shadow_def());
         sh->offset_x = css(u"-50px");
         sh->offset_y = css(u"6px");
         sh->blur = css(u"4px");
         s.box_shadow = sh;
       },
       "59,5"},
      {"an inset shadow stays inside",
       [](style& s) {
         handle<shadow_def> sh(new shadow_def());
         sh->kind = shadow_def::inset;
         sh->offset_x = css(u"-50px");
         s.box_shadow = sh;
       },
       "5,5"},
  };
  for (auto& c : cases) {
    handle<style> s = block_style();
    c.decorate(*s);
    handle<document> d = framed_root(s);
    EXPECT_EQ(point_text(d->get_position_in_view(nullptr)), c.expected) << c.name;
    gool::affine_matrix m;
    d->get_transform_to_view(nullptr, m);
    EXPECT_EQ(m.dx, 5.f) << c.name << ": the transform moves by border and padding";
    EXPECT_EQ(m.dy, 5.f) << c.name;
  }
  handle<document> original = framed_root(block_style());
  handle<document> copy(new document(*original));
  EXPECT_EQ(point_text(copy->get_position_in_view(nullptr)), "0,0") << "an isolated copy";
}

TEST(DocumentPosition, FrameDocumentsSitWhereTheirFrameShowsThem) {
  handle<document> outer(new document(tool::wchars(u"file:///outer.htm"), tag::id_html));
  give_layout(outer.ptr(), block_style(), 800, 600);
  handle<geometry_fixture::geo_element> frame = child_of(outer.ptr(), tag::id_div);
  give_layout(frame.ptr(), block_style(), 300, 200);
  frame->set_position({10, 20});
  handle<document> inner(new document(tool::wchars(u"file:///inner.htm"), tag::id_html));
  frame->append_child(node_handle(inner.ptr()), nullptr);
  give_layout(inner.ptr(), block_style(), 300, 200);
  inner->set_position({1, 2});
  handle<geometry_fixture::geo_element> leaf = child_of(inner.ptr());
  give_layout(leaf.ptr(), block_style(), 10, 10);
  leaf->set_position({3, 4});
  EXPECT_EQ(point_text(inner->get_position_in_view(nullptr)), "11,22");
  EXPECT_EQ(point_text(leaf->get_position_in_view(nullptr)), "14,26");
}

}  // namespace
}  // namespace html
