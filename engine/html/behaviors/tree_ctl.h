// The trees over nested OPTION elements: "tree", whose item for a node is the node's caption
// (its first laid-out child), "tree-view", whose items are the node OPTIONs themselves, and
// "tree-checkmarks", a tree view whose options carry three-state check marks that follow the
// options below them. Nodes open and shut by the arrow keys (swapped in an "rtl" list), by a
// click on their icon and by a double click on their caption.
#pragma once

#include "html/behaviors/select_ctl.h"

namespace html::behavior {

// An OPTION that is no node, or a node's caption; visible up to the root.
bool is_tree_item(view& v, element* e);
// An OPTION visible up to the root.
bool is_tree_view_item(view& v, element* e);
// An OPTION, or an element whose role is "option".
bool is_tree_view_option(element* e);
// An OPTION the element computes to be a tree node.
bool is_node_option(element* e);
// The element is its layout parent's first laid-out child.
bool is_caption_of_parent(element* e);
// The element or its nearest ancestor matching the selector, when that lies inside the list.
element* closest_inside(element* list, element* from, const char16_t* selector);
// 1 for the key that opens a node (ArrowRight, ArrowLeft in an "rtl" list), -1 for the one
// that shuts it, 0 for any other key event.
int tree_key_direction(element* list, event& ev);
// Opens or shuts the node and posts "expand" or "collapse" to it.
void open_tree_node(view* v, element* node, bool open);

// The key handler of both trees: the arrow that opens expands from the current option, the one
// that shuts collapses; other keys move as in the list.
template <class Tree>
bool on_tree_key(Tree& tree, view* v, element* e, event& ev) {
  int direction = tree_key_direction(e, ev);
  if (!direction) return tree.select_ctl::on_key(v, e, ev);
  element* c = tree.get_current_option();
  if (!c) return false;
  return direction > 0 ? tree.expand_node(v, e, c, true) : tree.collapse_node(v, e, c, true);
}

class tree_ctl : public select_ctl {
public:
  explicit tree_ctl(tool::chars name) : select_ctl(name) { is_item_ = is_tree_item; }
  bool on_key(view* v, element* e, event& ev) override { return on_tree_key(*this, v, e, ev); }
  bool on_mouse(view* v, element* e, event& ev) override;

  // The node whose caption the element is opens or shuts; false when it is no caption.
  bool toggle_caption(view* v, element* list, element* caption, bool focus);
  bool expand_node(view* v, element* list, element* caption, bool focus);
  bool collapse_node(view* v, element* list, element* from, bool focus);

protected:
  bool on_option_mouse(view* v, element* list, event& ev, element* item) override;
};

class tree_view_ctl : public select_ctl {
public:
  explicit tree_view_ctl(tool::chars name) : select_ctl(name) { is_item_ = is_tree_view_item; }
  int get_type() const override { return control_type::tree_view; }
  bool on_key(view* v, element* e, event& ev) override { return on_tree_key(*this, v, e, ev); }
  bool on_mouse(view* v, element* e, event& ev) override;

  bool expand_node(view* v, element* list, element* node, bool focus);
  bool collapse_node(view* v, element* list, element* node, bool focus);

protected:
  bool on_option_mouse(view* v, element* list, event& ev, element* item) override;
};

// Check states of a tree option.
namespace tree_check {
enum : int { unchecked = 1, checked = 2, incomplete = 3 };
}
int read_check_state(element* option);
void set_check_state(view* v, element* option, int state);

class tree_checkmarks_ctl : public tree_view_ctl {
public:
  using tree_view_ctl::tree_view_ctl;
  int selection_kind() const override { return 2; }
  bool attach(view* v, element* e) override;
  bool set_value(view* v, element* e, const tool::value& val) override;
  bool get_value(view* v, element* e, tool::value& out) override {
    get_checked_value(v, e, out);
    return true;
  }
  bool set_current_option(view* v, element* list, element* option, int modifiers, int) override {
    return select_ctl::set_current_option(v, list, option, modifiers, 0);
  }
  void notify_change(view* v, element* list, element* option, int reason) override;
  bool notify_changing(view* v, element* list, element* option, int reason) override;
  bool on_event(view* v, element* e, event& ev) override;
  bool on_key(view* v, element* e, event& ev) override;

  // Writes every node's state from the options below it; the element's own state is answered.
  static int recompute(view* v, element* e);
  // Checks or unchecks the option at or above the element with all below it, then brings the
  // nodes above it up to date.
  void toggle(view* v, element* list, element* e);

protected:
  bool on_option_mouse(view* v, element* list, event& ev, element* item) override;
};

}  // namespace html::behavior
