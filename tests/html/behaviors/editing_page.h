// A laid-out page with an editing root (the element "r") for the tests of undoable edits: a
// plain editing context over it, the root's action stack, and a log of the "change" and
// "contentmodification" events that reach the root ("r:2(reason)", "r:26(reason)").
#pragma once

#include <string>

#include "controls_page.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/atomic_edits.h"
#include "support/edit_dump.h"
#include "support/plain_editing.h"

namespace controls_test {

struct editing_page : controls_page {
  explicit editing_page(const std::string& content) : controls_page("<div id=r>" + content + "</div>") {
    ctx.root = at(u"r");
    ctx.root->attach_behavior(v(), new code_logger(events, "r", {2, 26}));
  }
  html::element* root() const { return ctx.root; }
  std::string dump() const { return edit_dump(ctx.root); }
  // The events posted since the last call, once they ran.
  std::string take_events() {
    settle();
    return std::exchange(events, std::string());
  }
  // Undoing the last action gives back the starting dump exactly, and redoing it the dump now.
  void expect_undo_redo(const std::string& start) {
    const std::string edited = dump();
    ASSERT_TRUE(stack.undo(v()));
    EXPECT_EQ(dump(), start);
    ASSERT_TRUE(stack.redo(v()));
    EXPECT_EQ(dump(), edited);
  }
  // The node reached by child indices from the root.
  html::node* node_at(std::initializer_list<int> path) const {
    html::node* n = ctx.root;
    for (int i : path) n = static_cast<html::element*>(n)->child(i).ptr();
    return n;
  }

  test_support::plain_editing ctx;
  html::behavior::action_stack stack{ctx, at(u"r")};
  std::string events;
};

}  // namespace controls_test
