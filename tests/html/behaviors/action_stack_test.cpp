// The undo history: what a commit pushes and posts, undo and redo with their reasons, the
// modified state against the saved point, the selection an action gives back, and edits that
// fail part-way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "editing_page.h"
#include "html/dom/text.h"
#include "tool/exception.h"

namespace {

using controls_test::editing_page;
using html::behavior::action;
using html::behavior::change_attr;

constexpr const char* content = "<p id=a>one</p><p id=b>two</p>";

// An edit that sets one attribute of the first paragraph.
bool mark(editing_page& p, const char16_t* value, action* a) {
  return change_attr::exec_set(p.v(), static_cast<html::element*>(p.node_at({0})), a, "title", value);
}

bool run_mark(editing_page& p, const char16_t* name, const char16_t* value) {
  return p.stack.run_edit_action(p.v(), name, [&](action* a) { return mark(p, value, a); });
}

TEST(ActionStack, ReasonsByName) {
  struct row {
    const char16_t* name;
    const char* posted;
  } rows[] = {
      {u"insert text", "r:26(1) r:2(1)"},  {u"insert plaintext", "r:26(1) r:2(1)"}, {u"delete character", "r:26(1) r:2(2)"},
      {u"delete range", "r:26(1) r:2(3)"}, {u"insert html", "r:26(1) r:2(7)"},
  };
  for (const row& r : rows) {
    editing_page p(content);
    p.take_events();
    EXPECT_TRUE(run_mark(p, r.name, u"x"));
    EXPECT_EQ(p.take_events(), r.posted) << test_support::ascii(r.name);
    EXPECT_TRUE(p.stack.undo(p.v()));
    EXPECT_EQ(p.take_events(), "r:26(0) r:2(4)");
    EXPECT_TRUE(p.stack.redo(p.v()));
    EXPECT_EQ(p.take_events(), "r:26(1) r:2(4)");
    EXPECT_FALSE(p.stack.redo(p.v()));
    EXPECT_EQ(p.take_events(), "");
  }
}

TEST(ActionStack, NothingRecordedCommitsNothing) {
  editing_page p(content);
  ASSERT_TRUE(run_mark(p, u"a", u"1"));
  ASSERT_TRUE(p.stack.undo(p.v()));
  p.take_events();
  EXPECT_TRUE(p.stack.run_edit_action(p.v(), u"insert text", [](action*) { return true; }));
  EXPECT_EQ(p.stack.undo_stack.length(), 1u);
  EXPECT_EQ(p.stack.undo_position, 0);
  EXPECT_TRUE(p.stack.can_redo());
  EXPECT_FALSE(p.stack.is_modified());
  EXPECT_EQ(p.take_events(), "");
}

TEST(ActionStack, NewEditDropsTheRedoTail) {
  editing_page p(content);
  for (const char16_t* v : {u"1", u"2", u"3"}) ASSERT_TRUE(run_mark(p, u"insert text", v));
  ASSERT_TRUE(p.stack.undo(p.v()));
  ASSERT_TRUE(p.stack.undo(p.v()));
  ASSERT_TRUE(run_mark(p, u"insert text", u"4"));
  EXPECT_EQ(p.stack.undo_stack.length(), 2u);
  EXPECT_FALSE(p.stack.can_redo());
  EXPECT_FALSE(p.stack.redo(p.v()));
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_NE(p.dump().find("title=\"1\""), std::string::npos) << p.dump();
}

TEST(ActionStack, ModifiedFollowsTheSavedPoint) {
  editing_page p(content);
  p.stack.reset_history(p.v());
  ASSERT_TRUE(run_mark(p, u"insert text", u"1"));
  EXPECT_EQ(p.take_events(), "r:26(1) r:2(1)");
  p.stack.mark_saved(p.v());
  EXPECT_EQ(p.take_events(), "r:26(0)");
  ASSERT_TRUE(run_mark(p, u"insert text", u"2"));
  EXPECT_TRUE(p.stack.is_modified());
  EXPECT_EQ(p.take_events(), "r:26(1) r:2(1)");
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_FALSE(p.stack.is_modified());
  EXPECT_EQ(p.take_events(), "r:26(0) r:2(4)");
}

// The saved action dropped with the redo tail: no later action may stand for it, even one that
// takes its place (and its address) on the stack.
TEST(ActionStack, SavedPointDroppedStaysUnreachable) {
  editing_page p(content);
  ASSERT_TRUE(run_mark(p, u"insert text", u"1"));
  p.stack.mark_saved(p.v());
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_TRUE(p.stack.is_modified());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(run_mark(p, u"insert text", u"2"));
    EXPECT_TRUE(p.stack.is_modified());
    ASSERT_TRUE(p.stack.undo(p.v()));
    EXPECT_TRUE(p.stack.is_modified());
  }
  p.stack.mark_saved(p.v());
  EXPECT_FALSE(p.stack.is_modified());
}

TEST(ActionStack, RangeActionGivesBackTheSelection) {
  editing_page p(content);
  html::bookmark a{p.node_at({0, 0}), 0, false}, b{p.node_at({1, 0}), 2, true};
  p.ctx.anchor = a;
  p.ctx.caret = b;
  ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"delete range", [&](action* act) {
    bool done = mark(p, u"x", act);
    p.ctx.set_selection(p.v(), a, {});
    return done;
  }));
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_TRUE(p.ctx.caret.same_as(a));
  EXPECT_TRUE(p.ctx.anchor.same_as(b));
  ASSERT_TRUE(p.stack.redo(p.v()));
  EXPECT_TRUE(p.ctx.caret.same_as(a));
  EXPECT_TRUE(p.ctx.anchor.same_as(a));
}

// What an edit recorded before it answered false or failed a check stays undoable: the action
// is committed and the answer stays false.
TEST(ActionStack, FailedEditsCommitWhatTheyRecorded) {
  const std::string start = editing_page(content).dump();
  for (bool throws : {false, true}) {
    editing_page p(content);
    bool answer = p.stack.run_edit_action(p.v(), u"apply span", [&](action* a) {
      mark(p, u"x", a);
      if (throws) throw tool::exception("r");
      return false;
    });
    EXPECT_FALSE(answer);
    EXPECT_EQ(p.stack.undo_stack.length(), 1u) << throws;
    EXPECT_TRUE(p.stack.is_modified());
    ASSERT_TRUE(p.stack.undo(p.v()));
    EXPECT_EQ(p.dump(), start);
  }
}

// An edit that removed the node the caret stood in and then failed a check leaves no caret in
// the removed node.
TEST(ActionStack, AFailedEditDropsASelectionInARemovedNode) {
  editing_page p(content);
  html::bookmark in_second{p.node_at({1, 0}), 1, false};
  p.ctx.set_selection(p.v(), in_second, in_second);
  EXPECT_FALSE(p.stack.run_edit_action(p.v(), u"delete range", [&](action* a) {
    html::behavior::delete_node::exec(p.v(), p.ctx, a, p.node_at({1}));
    throw tool::exception("r");
    return true;
  }));
  EXPECT_FALSE(p.ctx.caret.is_valid());
  EXPECT_FALSE(p.ctx.anchor.is_valid());
}

// An action that no longer fits the tree (a text it split was joined outside the history):
// undo and redo move the position, post "change" and keep the failure inside.
TEST(ActionStack, UnfittingActionsStillMoveThePosition) {
  editing_page p(content);
  ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"split", [&](action* a) {
    return bool(html::behavior::split_node::exec(p.v(), a, p.node_at({0, 0}), 1, false));
  }));
  p.node_at({0, 1})->remove_from_parent(true, p.v());
  p.take_events();
  EXPECT_TRUE(p.stack.undo(p.v()));
  EXPECT_EQ(p.stack.undo_position, 0);
  EXPECT_EQ(p.take_events(), "r:26(0) r:2(4)");
  EXPECT_TRUE(p.stack.redo(p.v()));
  EXPECT_EQ(p.stack.undo_position, 1);
  EXPECT_EQ(p.take_events(), "r:26(1) r:2(4)");
}

// A path whose first step is past the root's children names the root's own place in its parent:
// outside the root, so no position at all; a later step past the children stays inside.
TEST(ActionStack, PathsOutsideTheRootReadAsNone) {
  editing_page p(content);
  EXPECT_FALSE(html::behavior::bookmark_at(p.ctx, {2 * 5, 0}).is_valid());
  html::bookmark inside = html::behavior::bookmark_at(p.ctx, {0, 2 * 5, 0});
  EXPECT_EQ(inside.target.ptr(), p.root());
  EXPECT_EQ(inside.pos, 0);
  html::bookmark b{p.node_at({1, 0}), 2, true};
  EXPECT_TRUE(html::behavior::bookmark_at(p.ctx, html::behavior::path_of(p.ctx, b)).same_as(b));
}

// One action of 100,000 atomic actions: undone, redone and released without deep recursion.
TEST(ActionStack, LongChainsIterate) {
  editing_page p(content);
  auto began = std::chrono::steady_clock::now();
  auto* first = static_cast<html::element*>(p.node_at({0}));
  ASSERT_TRUE(p.stack.run_edit_action(p.v(), u"insert html", [&](action* a) {
    for (int i = 0; i < 100000; ++i) change_attr::exec_set(p.v(), first, a, "title", i % 2 ? u"odd" : u"even");
    return true;
  }));
  ASSERT_TRUE(p.stack.undo(p.v()));
  EXPECT_FALSE(first->attributes.has(html::attribute_id_of_cstr("title")));
  ASSERT_TRUE(p.stack.redo(p.v()));
  EXPECT_EQ(first->attributes.get(html::attribute_id_of_cstr("title")), u"odd");
  p.stack.reset_history(p.v());
  EXPECT_TRUE(p.stack.undo_stack.is_empty());
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

}  // namespace
