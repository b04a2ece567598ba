// Laying one element out again after a change, laying out at a size, laying out the containing
// chain before geometry is read, and the scrollable, popup and view ancestors.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/layout/layout_data.h"
#include "layout_fixture.h"

namespace {

TEST(Relayout, InPlaceReportsWhetherTheParentMustFollow) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=box style='width:200px'><div id=kid style='width:100px;height:20px'></div></div>", 800, 600);
  html::element* box = r.by_id(u"box");
  html::element* kid = r.by_id(u"kid");
  ASSERT_TRUE(box && kid);
  EXPECT_FALSE(box->relayout_in_place(r.view.ptr(), false));
  EXPECT_EQ(box->get_size(), (gool::size{200, 20}));
  // The child grew: the box measures anew (as the update queue makes it) and reports the change.
  kid->layout->content_height = 0;
  ASSERT_TRUE(kid->set_style_property(r.view.ptr(), "height", u"60px"));
  kid->relayout_if_needed(r.view.ptr());
  box->layout->drop_intrinsic_sizes();
  EXPECT_TRUE(box->relayout_in_place(r.view.ptr(), false));
  EXPECT_EQ(kid->get_size(), (gool::size{100, 60}));
  EXPECT_FALSE(box->relayout_in_place(r.view.ptr(), false));
}

TEST(Relayout, ChainIsLaidOutBeforeGeometryIsRead) {
  layout_test::laid_out r = layout_test::load(
      "<div id=box style='width:300px;padding:5px'><div id=kid style='height:20px'></div></div>", 800, 600);
  html::element* kid = r.by_id(u"kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_FALSE(kid->is_layout_valid());
  EXPECT_TRUE(html::ensure_element_layout(kid, r.view.ptr()));
  EXPECT_EQ(kid->get_size(), (gool::size{300, 20}));
  EXPECT_TRUE(r.doc->is_layout_valid());
  // At a given size, edges resolved against it.
  html::element* box = r.by_id(u"box");
  box->layout_at_size(r.view.ptr(), {150, 80});
  EXPECT_EQ(box->get_size(), (gool::size{150, 80}));
  EXPECT_EQ(kid->get_size().width, 150);
}

TEST(Relayout, ScrollableAncestorAndFullVisibility) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=hidden style='overflow:hidden;width:100px;height:50px'><div id=a style='height:80px'></div></div>"
      "<div id=visible><div id=b style='height:10px'></div></div>",
      800, 600);
  html::element* a = r.by_id(u"a");
  html::element* b = r.by_id(u"b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->find_scrollable_ancestor(r.view.ptr(), false), r.by_id(u"hidden"));
  EXPECT_EQ(r.by_id(u"hidden")->find_scrollable_ancestor(r.view.ptr(), true), r.by_id(u"hidden"));
  EXPECT_EQ(b->find_scrollable_ancestor(r.view.ptr(), false), r.doc.ptr());
  EXPECT_FALSE(a->is_fully_visible(r.view.ptr()));
  EXPECT_TRUE(b->is_fully_visible(r.view.ptr()));
}

TEST(Relayout, ScrollbarsComeAndGoWithTheOverflowMode) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=auto style='overflow-y:auto;width:100px;height:50px'><div id=tall style='height:80px'></div></div>"
      "<div id=short style='overflow-y:auto;width:100px;height:50px'><div style='height:20px'></div></div>"
      "<div id=always style='overflow-y:scroll;width:100px;height:50px'><div style='height:20px'></div></div>"
      "<div id=visible style='width:100px;height:50px'><div style='height:80px'></div></div>",
      800, 600);
  struct row { const char16_t* id; bool bar; };
  const row rows[] = {{u"auto", true}, {u"short", false}, {u"always", true}, {u"visible", false}};
  for (const row& c : rows) {
    html::element* e = r.by_id(c.id);
    ASSERT_NE(e, nullptr);
    e->setup_scrolling(r.view.ptr());
    EXPECT_EQ(bool(e->layout->scroll.vertical), c.bar) << "row " << (&c - rows);
    // The box keeps its size; the bar takes its strip from inside it.
    EXPECT_EQ(e->get_size(), (gool::size{100, 50})) << "row " << (&c - rows);
    if (c.bar) {
      EXPECT_LT(e->get_viewport_rect(r.view.ptr()).width(), 100);
    }
  }
  // Content that shrinks below the box drops the automatic bar again.
  html::element* a = r.by_id(u"auto");
  ASSERT_TRUE(r.by_id(u"tall")->set_style_property(r.view.ptr(), "height", u"10px"));
  r.by_id(u"tall")->relayout_if_needed(r.view.ptr());
  a->layout->drop_intrinsic_sizes();
  a->relayout_in_place(r.view.ptr(), false);
  ASSERT_EQ(r.by_id(u"tall")->get_size().height, 10);
  a->setup_scrolling(r.view.ptr());
  EXPECT_FALSE(a->layout->scroll.vertical);
}

// A view that shows one chosen element in a popup window of its own.
class relayout_popup_host : public html::view {
public:
  html::popup* find_popup(html::element* e) override { return e && e == shown ? window.ptr() : nullptr; }
  html::element* shown = nullptr;
  tool::handle<html::popup> window{new html::popup()};
};

TEST(Relayout, PopupAndViewAncestors) {
  tool::handle<relayout_popup_host> host(new relayout_popup_host());
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=menu><div id=item><span id=leaf>x</span></div></div><div id=other></div>", 800, 600, host.ptr());
  html::element* menu = r.by_id(u"menu");
  html::element* item = r.by_id(u"item");
  html::element* other = r.by_id(u"other");
  ASSERT_TRUE(menu && item && other);
  html::view* v = r.view.ptr();
  // No popup open: the walk ends at the top of the layout chain, in the document's own view.
  EXPECT_EQ(item->find_popup_ancestor(v, true), r.doc.ptr());
  EXPECT_EQ(item->find_ancestor_view(v, false), v);
  EXPECT_EQ(item->find_ancestor_view(nullptr, true), v);
  host->shown = menu;
  struct row {
    html::element* from;
    bool include_self;
    html::element* popup_ancestor;
    html::view* view;
  };
  // A popup's element is drawn by the view that owns it.
  const row rows[] = {
      {item, true, menu, v},       {item, false, menu, v}, {menu, true, menu, v}, {menu, false, r.doc.ptr(), v},
      {other, true, r.doc.ptr(), v},
  };
  for (const row& c : rows) {
    EXPECT_EQ(c.from->find_popup_ancestor(v, c.include_self), c.popup_ancestor) << "row " << (&c - rows);
    EXPECT_EQ(c.from->find_ancestor_view(v, c.include_self), c.view) << "row " << (&c - rows);
  }
  EXPECT_EQ(menu->window_of(v), host->window.ptr());
}

}  // namespace
