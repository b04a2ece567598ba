// The element's layout children, block containers and flex sums, read from styles the tests set.
#include <gtest/gtest.h>

#include "html/dom/element.h"
#include "html/style/css_content.h"
#include "html/markup/name_registries.h"
#include "html/style/style.h"
#include "html/markup/tags.h"
#include "html/dom/text.h"

namespace html {
namespace {

// Attaching drops an element's style, so the tests give styles once the tree is built.
void set_display(element* e, int32_t display) {
  tool::handle<style> s(new style());
  s->display = display;
  e->used_style = s.ptr();
}

element_handle make(uint32_t tag, int32_t display = style::unset) {
  element_handle e(new element(tag));
  if (display != style::unset) set_display(e.ptr(), display);
  return e;
}

TEST(ElementLayoutChildren, EditableBlocksGetCaretPlaceholders) {
  init_name_registries(true);
  element_handle empty = make(tag::id_div);
  empty->state |= state::content_editable;
  node_list out;
  empty->collect_layout_children(nullptr, out);
  ASSERT_EQ(out.length(), 1u);
  EXPECT_TRUE(out[0]->is_text());
  EXPECT_EQ(out[0]->get_text_slice().length, 0u);

  element_handle starts_with_block = make(tag::id_div);
  starts_with_block->state |= state::content_editable;
  starts_with_block->append_child(node_handle(make(tag::id_p, style::display_block).ptr()), nullptr);
  out.clear();
  starts_with_block->collect_layout_children(nullptr, out);
  ASSERT_EQ(out.length(), 2u);
  EXPECT_TRUE(out[0]->get_text_slice() == tool::wchars(u" "));

  element_handle synthetic = make(tag::id_div);
  synthetic->state |= state::content_editable;
  synthetic->internal_flags |= flag::synthetic_structure;
  out.clear();
  synthetic->collect_layout_children(nullptr, out);
  EXPECT_TRUE(out.is_empty()) << "synthetic structure never gets placeholder text";
}

TEST(ElementLayoutChildren, DisplayContentsIsReplacedByItsChildren) {
  element_handle root = make(tag::id_div);
  element_handle contents = make(tag::id_div, style::display_contents);
  element_handle inner = make(tag::id_div, style::display_contents);
  element_handle a = make(tag::id_p), b = make(tag::id_p), c = make(tag::id_p);
  inner->append_child(node_handle(b.ptr()), nullptr);
  contents->append_child(node_handle(inner.ptr()), nullptr);
  contents->append_child(node_handle(c.ptr()), nullptr);
  root->append_child(node_handle(a.ptr()), nullptr);
  root->append_child(node_handle(contents.ptr()), nullptr);
  set_display(contents.ptr(), style::display_contents);
  set_display(inner.ptr(), style::display_contents);
  node_list out;
  root->collect_layout_children(nullptr, out);
  ASSERT_EQ(out.length(), 3u);
  EXPECT_EQ(out[0].ptr(), a.ptr());
  EXPECT_EQ(out[1].ptr(), b.ptr());
  EXPECT_EQ(out[2].ptr(), c.ptr());
}

// Generated content: ::before and ::after around the children, or around the generated text
// instead of the children when the content replaces them; each is bound to the element.
TEST(ElementLayoutChildren, GeneratedContentSurroundsOrReplacesTheChildren) {
  struct {
    const char* name;
    bool before, text, after;
    const char* expected;
  } cases[] = {
      {"before and after around the children", true, false, true, "before a b after"},
      {"content replaces the children", true, true, true, "before text after"},
      {"content alone", false, true, false, "text"},
      {"an empty record adds the children", false, false, false, "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    element_handle e = make(tag::id_div);
    element_handle a = make(tag::id_p), b = make(tag::id_p);
    e->append_child(node_handle(a.ptr()), nullptr);
    e->append_child(node_handle(b.ptr()), nullptr);
    css_content* g = e->get_css_content();
    if (c.before) g->before = make(tag::id_before);
    if (c.after) g->after = make(tag::id_after);
    if (c.text) g->generated_text = new text(tool::wchars(u"made"));
    auto name_of = [&](node* n) -> std::string {
      if (n == a.ptr()) return "a";
      if (n == b.ptr()) return "b";
      if (n == g->before.ptr()) return "before";
      if (n == g->after.ptr()) return "after";
      if (n == g->generated_text.ptr()) return "text";
      return "?";
    };
    node_list out;
    out.push(node_handle(a.ptr()));  // the list is appended to, never cleared
    tool::slice<node_handle> added = e->collect_layout_children(nullptr, out);
    std::string got;
    for (const node_handle& n : added) {
      got += (got.empty() ? "" : " ") + name_of(n.ptr());
      if (n.ptr() != a.ptr() && n.ptr() != b.ptr()) {
        EXPECT_EQ(n->parent(), e.ptr()) << name_of(n.ptr()) << " is linked to the element";
        EXPECT_EQ(n->get_layout_parent(), e.ptr()) << name_of(n.ptr()) << " is laid out by the element";
      }
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(out.length(), added.length + 1);
  }
}

TEST(ElementLayoutChildren, BlockContainerIsFoundByOverflowButNotByNone) {
  element_handle outer = make(tag::id_div), middle = make(tag::id_div), inner = make(tag::id_p);
  outer->append_child(node_handle(middle.ptr()), nullptr);
  middle->append_child(node_handle(inner.ptr()), nullptr);
  tool::handle<style> none(new style()), scrolls(new style());
  none->overflow_x = style::overflow_none;
  scrolls->overflow_y = style::overflow_auto;
  middle->used_style = none.ptr();
  EXPECT_EQ(inner->find_block_container(nullptr), nullptr) << "overflow none makes no container";
  outer->used_style = scrolls.ptr();
  EXPECT_EQ(inner->find_block_container(nullptr), outer.ptr());
}

TEST(ElementLayoutChildren, FlexSumsCountStarLengthsOutsideTheDeclaredSize) {
  tool::handle<style> s(new style());
  s->width = length(2000, length::flex);
  s->margin[style::side_left] = length(1000, length::flex);
  s->margin[style::side_right] = length(-500, length::flex);  // negative counts as 0
  s->padding[style::side_left] = length(500, length::flex);
  s->border_width[style::side_right] = length(250, length::flex);
  s->border_style[style::side_right] = 1;
  s->border_width[style::side_left] = length(4000, length::flex);  // no border style: no width
  s->height = length(10000, length::px);
  element_handle e = make(tag::id_div);
  e->used_style = s.ptr();
  EXPECT_EQ(e->get_horizontal_flex_sum(nullptr), 3750);
  EXPECT_EQ(e->get_vertical_flex_sum(nullptr), 0);

  s->box_sizing = 1;  // paddings lie inside the declared size
  EXPECT_EQ(e->get_horizontal_flex_sum(nullptr), 3250);
}

}  // namespace
}  // namespace html
