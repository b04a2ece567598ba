// A laid-out page with an editing root (the element "r") for the tests of undoable edits: a
// plain editing context over it, the root's action stack, and a log of the "change" and
// "contentmodification" events that reach the root ("r:2(reason)", "r:26(reason)").
#pragma once

#include <string>

#include "controls_page.h"
#include "html/behaviors/action_stack.h"
#include "html/behaviors/atomic_edits.h"
#include "support/edit_dump.h"

namespace controls_test {

struct plain_editing : html::behavior::editing_ctx {
  html::element* root = nullptr;
  html::bookmark caret, anchor;

  html::element* get_root() override { return root; }
  html::element* root_for_node(html::node*) override { return root; }
  html::element* root_for_bookmark(const html::bookmark&) override { return root; }
  bool set_selection(html::view*, const html::bookmark& c, const html::bookmark& a) override {
    caret = c;
    anchor = a.is_live() ? a : c;
    return true;
  }
  bool move_caret_in_root(html::view*, html::bookmark&, int, gool::point) override { return false; }
  html::bookmark get_caret() override { return caret; }
  html::bookmark get_anchor() override { return anchor; }
};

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
  // The node reached by child indices from the root.
  html::node* node_at(std::initializer_list<int> path) const {
    html::node* n = ctx.root;
    for (int i : path) n = static_cast<html::element*>(n)->child(i).ptr();
    return n;
  }

  plain_editing ctx;
  html::behavior::action_stack stack{ctx, at(u"r")};
  std::string events;
};

}  // namespace controls_test
