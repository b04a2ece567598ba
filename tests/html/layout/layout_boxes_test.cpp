// Layout boxes: the elements a class of their own lays out (blocks, paragraphs, table rows), and
// the scopes that stop at the nearest one: focus and attribute restyles, state restyles, and the
// clipping box that repaints a paint-only change.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "layout_fixture.h"

namespace {

const char* boxes_markup =
    "<style>body { margin: 0 } #item:hover { color: red }</style>"
    "<div id=list><div id=item>one <span id=word>two</span></div></div>"
    "<table><tr id=row><td id=cell>c</td></tr></table>";

TEST(LayoutBoxes, ClassesWithBoxesAndTheNearestBoxAround) {
  layout_test::laid_out page = layout_test::lay_out(boxes_markup, 400, 300);
  html::view* v = page.view.ptr();
  v->current_document = page.doc;
  struct row {
    const char16_t* id;
    bool is_box;
    const char16_t* focus_scope;
    const char16_t* scroll_scope;
    bool clips;  // the focus scope is the nearest clipping box too (a box whose size has settled)
  } rows[] = {
      {u"list", true, u"list", u"list", false},
      {u"item", true, u"item", u"item", true},
      {u"word", false, u"item", u"item", true},
      {u"row", true, u"row", u"row", false},
      {u"cell", true, u"cell", u"cell", false},
  };
  for (const row& r : rows) {
    std::string name(r.id, r.id + std::char_traits<char16_t>::length(r.id));
    html::element* e = page.by_id(r.id);
    ASSERT_TRUE(e) << name;
    EXPECT_EQ(e->is_layout_box(), r.is_box) << name;
    EXPECT_EQ(e->find_focus_scope_ancestor(true), page.by_id(r.focus_scope)) << name;
    EXPECT_EQ(e->find_scroll_scope_ancestor(true), page.by_id(r.scroll_scope)) << name;
    if (r.clips) { EXPECT_EQ(e->find_clip_ancestor(), page.by_id(r.focus_scope)) << name; }
  }
  html::element_handle loose(new html::element(html::tag::id_div));
  EXPECT_FALSE(loose->is_layout_box()) << "not laid out";

  // A state the item's rules test restyles the item, not the document above it.
  // What loading queued settles in a few passes.
  for (int pass = 0; pass < 3 && (v->restyle_root || v->updates.has_pending()); ++pass) v->on_idle();
  ASSERT_EQ(v->restyle_root.ptr(), nullptr);
  html::element* item = page.by_id(u"item");
  item->set_state(v, html::state::hover);
  EXPECT_EQ(v->restyle_root.ptr(), item);
  v->current_document.reset();
}

}  // namespace
