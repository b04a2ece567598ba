// Styling, restyling, invalidating, unbinding and language changes over a chain far deeper than
// one native frame per level would allow: five thousand levels on a 128 KiB stack leave 26 bytes
// a level, less than any frame.
#include <gtest/gtest.h>

#include "html/dom/document.h"
#include "html/dom/dom_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/name_registries.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "support/small_stack.h"

namespace {

using html::element;
using html::element_handle;

void style_a_deep_chain() {
  constexpr int depth = 5000;
  html::init_name_registries(true);
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view());
  tool::handle<html::document> doc(new html::document(tool::wchars(u"file:///deep.htm"), html::tag::id_html));
  doc->attach_view(v.ptr());
  element_handle top(new element(html::tag::id_body));
  doc->append_child(top, nullptr);
  top->attributes.set(html::attribute::id_lang, u"nl");
  element* leaf = top.ptr();
  for (int i = 0; i < depth; ++i) {
    element_handle child(new element(html::tag::id_div));
    leaf->append_child(child, nullptr);
    leaf = child.ptr();
  }
  // The leaf first: its ancestors are styled top-down in a loop.
  EXPECT_FALSE(leaf->style_for_view(v.ptr())->is_placeholder());
  EXPECT_FALSE(top->used_style->is_placeholder());
  EXPECT_EQ(leaf->get_lang(), u"nl");
  top->restyle_now(v.ptr());
  EXPECT_FALSE(leaf->used_style->is_placeholder()) << "restyled down to the leaf";
  top->request_restyle(v.ptr());
  EXPECT_TRUE(leaf->used_style->is_placeholder());
  v->on_idle();
  EXPECT_FALSE(leaf->used_style->is_placeholder());
  top->set_attribute(html::attribute::id_lang, u"de", v.ptr());
  EXPECT_EQ(leaf->get_lang(), u"de");
  doc->update_state_styles(v.ptr());
  top->invalidate_style(v.ptr(), true);
  EXPECT_TRUE(leaf->used_style->is_placeholder());
  doc->update_state_styles(v.ptr());
  top->unbind_subtree(v.ptr());
  EXPECT_TRUE(leaf->used_style->is_placeholder());
  doc->dispose_node(v.ptr());
}

TEST(DeepStyle, FiveThousandLevelsOnASmallStack) { test_support::run_on_small_stack(style_a_deep_chain, 128 << 10); }

}  // namespace
