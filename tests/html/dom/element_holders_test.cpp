/*
 * Exercises the data that elements carry in holders: line numbers, sequential ids and values among
 * the attachments, template content, and style sets. Attachments are appended and looked up by
 * type, so holders of different kinds share one list. Style sets are resolved through the parents
 * and the result is cached on the elements passed, which makes the order of resolving and
 * replacing matter.
 */
#include <gtest/gtest.h>

#include "element_fixture.h"
#include "html/dom/document_fragment.h"
#include "html/dom/holders.h"
#include "html/css/style_bag.h"

namespace {

using namespace element_fixture;
using html::style_set_holder;

int count_of(const element& e, const void* type) {
  int n = 0;
  for (const handle<tool::resource>& a : e.attachments()) n += a->is_of_type(type);
  return n;
}

// A second line number is attached as well, not merged, and the lookup stops at the first. Without
// one the result is the smallest 32-bit integer.
TEST(ElementHolders, line_numbers_first_one_wins) {
  handle<element> e = tree("div");
  EXPECT_EQ(e->source_line(), int(0x80000000u));
  e->add_line_number(12);
  e->add_line_number(40);
  EXPECT_EQ(count_of(*e, html::line_no_holder::type_id()), 2);
  EXPECT_EQ(e->source_line(), 12);
}

TEST(ElementHolders, sequential_ids_and_values) {
  handle<element> e = tree("div");
  EXPECT_TRUE(e->get_sequential_id().is_empty());
  e->add_line_number(3);
  e->add_sequential_id(tool::string("s-7"));
  EXPECT_EQ(e->get_sequential_id(), tool::string("s-7"));

  tool::value v = tool::value::make_string(tool::wchars(u"kept"));
  e->add_value(v);
  // Adding a value moves it into the holder and leaves the caller's variable undefined.
  EXPECT_TRUE(v.is_undefined());
  ASSERT_EQ(count_of(*e, html::value_holder::type_id()), 1);
  // The downcast relies on the value having been attached last.
  EXPECT_EQ(static_cast<html::value_holder*>(e->attachments().last().ptr())->value,
            tool::value::make_string(tool::wchars(u"kept")));
  EXPECT_EQ(e->template_content(), nullptr);
}

TEST(ElementHolders, template_content_takes_the_children) {
  handle<element> t = tree("template(p \"text\" !\"note\")");
  // This copy of the list keeps the nodes and their order, to prove below that the same nodes were
  // moved rather than cloned.
  html::node_list before(t->children);
  t->attach_template_content();
  EXPECT_EQ(t->child_count(), 0);
  handle<html::document_fragment> content = t->template_content();
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->parent(), t.ptr());
  // The fragment points up to the template but is not among its children, which the index of -2
  // marks.
  EXPECT_EQ(content->get_index(), -2);
  ASSERT_EQ(content->child_count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    html::node* c = content->child(i).ptr();
    EXPECT_EQ(c, before[size_t(i)].ptr());
    EXPECT_EQ(c->parent(), content.ptr());
    EXPECT_EQ(c->get_layout_parent(), content.ptr());
    EXPECT_EQ(c->get_index(), i);
  }
  EXPECT_EQ(content->get_first_element_child(), before[0].ptr());
}

TEST(ElementHolders, an_element_below_a_parent_without_a_style_set_has_none) {
  handle<element> parent = tree("div(div)");
  element* child = parent->get_first_element_child();
  // Resolving returns null, yet stores the shared no_style_set marker on both the child and its
  // parent.
  EXPECT_EQ(child->resolve_style_set(), nullptr);
  EXPECT_EQ(child->style_set.ptr(), style_set_holder::no_style_set());
  EXPECT_EQ(parent->style_set.ptr(), style_set_holder::no_style_set());
  EXPECT_EQ(parent->resolve_style_set(), nullptr);
}

TEST(ElementHolders, style_sets_are_inherited_and_replaced) {
  handle<element> parent = tree("div(div#child(div#grandchild))");
  element* child = find(parent, "child");
  element* grandchild = find(parent, "grandchild");
  parent->set_style_set(tool::string("menu"), tool::string("app.css"), 1);
  style_set_holder* declared = parent->style_set.ptr();
  EXPECT_EQ(declared->name, tool::string("menu"));
  EXPECT_EQ(declared->url, tool::string("app.css"));
  EXPECT_EQ(declared->flag, 1);
  EXPECT_EQ(declared->owner, parent.ptr());
  // The walk up from the grandchild also caches the set on the child in between.
  EXPECT_EQ(grandchild->resolve_style_set(), declared);
  EXPECT_EQ(child->style_set.ptr(), declared);

  handle<html::style_bag> bag(new html::style_bag());
  // The child gets a holder of its own, unnamed, instead of changing the one it shares with its
  // parent. Since the grandchild resolved earlier, its cached set does not follow.
  child->set_style_bag(bag.ptr());
  EXPECT_EQ(child->style_set->bag, bag);
  EXPECT_EQ(child->style_set->owner, child);
  EXPECT_TRUE(child->style_set->name.is_empty());
  // The grandchild keeps the set it cached.
  EXPECT_EQ(grandchild->resolve_style_set(), declared);
  EXPECT_EQ(child->resolve_style_set(), child->style_set.ptr());
}

}  // namespace
