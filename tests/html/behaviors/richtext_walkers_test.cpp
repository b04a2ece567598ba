// The editor's own lookups and row insertion: over its selection and element, the pending
// groups of tags to remove, and a row recorded in its history as one undo step.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/markup/tags.h"

namespace {

using html::behavior::richtext_ctl;
using html::behavior::tag_list;

struct walked_editor : controls_test::controls_page {
  walked_editor()
      : controls_page("<div id=ed><p><b id=b>bo<i id=i>ld</i></b></p><ul><li id=li>item</li></ul>"
                      "<table><tr id=row><td>1</td></tr></table></div>") {
    editor = new richtext_ctl();
    at(u"ed")->attach_behavior(v(), editor);
  }
  richtext_ctl* editor;
};

TEST(RichtextWalkers, LookupsOverTheEditorsSelection) {
  walked_editor p;
  html::bookmark in_italic{p.at(u"i")->children[0], 1, false}, in_item{p.at(u"li")->children[0], 2, false};
  p.editor->select(p.v(), in_item, in_italic);
  uint32_t b = uint32_t(html::intern_tag_name("b", false));
  EXPECT_EQ(p.editor->find_span_element(p.v(), tag_list(&b, 1), {}), p.at(u"b"));
  EXPECT_EQ(p.editor->find_element_by_selector(p.v(), u"ul>li"), p.at(u"li"));
  html::element_list found;
  EXPECT_TRUE(p.editor->collect_elements_by_selector(p.v(), u"b, li", found));
  EXPECT_EQ(found.length(), 2u);
  // The editor's element is the scope and never the answer.
  EXPECT_EQ(p.editor->find_element_by_selector(p.v(), u"div"), nullptr);
}

TEST(RichtextWalkers, PendingRemovalGroupsNewestFirst) {
  walked_editor p;
  const uint32_t unknown = 0xFFFFFFFFu, zero = 0, b = uint32_t(html::intern_tag_name("b", false));
  EXPECT_FALSE(p.editor->pending_remove_contains_any(tag_list(&b, 1)));
  p.editor->pending.pending_remove.push(tool::array<uint32_t>{html::tag::id_p});
  p.editor->pending.pending_remove.push(tool::array<uint32_t>{unknown, b});
  EXPECT_TRUE(p.editor->pending_remove_contains_any(tag_list(&b, 1)));
  EXPECT_TRUE(p.editor->pending_remove_contains_any(tag_list(&zero, 1))) << "-1 counts as 0";
  const uint32_t p_tag = html::tag::id_p, li = html::tag::id_li;
  EXPECT_TRUE(p.editor->pending_remove_contains_any(tag_list(&p_tag, 1)));
  EXPECT_FALSE(p.editor->pending_remove_contains_any(tag_list(&li, 1)));
}

TEST(RichtextWalkers, ARowInsertedIntoTheEditorsHistory) {
  walked_editor p;
  html::element* row = p.at(u"row");
  ASSERT_TRUE(p.editor->insert_row_at_boundary(p.v(), row->make_end_position()));
  EXPECT_EQ(row->parent()->element_child_count(), 2);
  EXPECT_TRUE(p.editor->is_modified());
  ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
  EXPECT_EQ(p.editor->get_caret().target->get_element_self(), row->parent()->nth_element_child(1)->get_first_element_child());
  ASSERT_TRUE(p.editor->history.undo(p.v()));
  EXPECT_EQ(row->parent()->element_child_count(), 1);
  EXPECT_FALSE(p.editor->insert_row_at_boundary(p.v(), p.at(u"li")->make_end_position()));
}

}  // namespace
