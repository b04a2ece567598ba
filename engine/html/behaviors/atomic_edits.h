// The primitive document changes of the HTML editors. Each exec makes one change on the live
// document and records it on the given action's chain as an atomic action that can reverse and
// repeat it; an exec that changes nothing records nothing.
#pragma once

#include <cstdint>

#include "html/behaviors/editing_actions.h"
#include "html/dom/element.h"

namespace html::behavior {

// The node splits into two at the position; undo joins them again.
class split_node : public atomic_action {
public:
  // The new second half, or null (nothing recorded) when the node did not split.
  static node_handle exec(view* v, action* a, node* n, int32_t position, bool force);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  int32_t position = 0;
  node_handle target;
};

class morph_element : public atomic_action {
public:
  static bool exec(view* v, editing_ctx& ctx, action* a, element* e, uint32_t new_tag);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  element_handle target;
  uint32_t old_tag = 0;
  uint32_t new_tag = 0;
};

class change_attr : public atomic_action {
public:
  static bool exec_set(view* v, element* e, action* a, tool::chars name, tool::wchars value);
  static bool exec_remove(view* v, element* e, action* a, tool::chars name);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  element_handle target;
  tool::string name;
  tool::ustring new_value;
  tool::ustring old_value;
  bool is_set = false;
  bool had_value = false;

private:
  static change_attr* record(element* e, action* a, tool::chars name);
};

// The node's characters and the other text change places, both ways.
class replace_text : public atomic_action {
public:
  static bool exec(view* v, action* a, node* n, tool::wchars chars);
  void undo(view* v, editing_ctx& ctx) override { swap(v); }
  void redo(view* v, editing_ctx& ctx) override { swap(v); }

  node_handle target;
  tool::ustring other;

private:
  void swap(view* v);
};

class insert_node : public atomic_action {
public:
  static bool exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t index, const node_handle& n);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  element_handle parent;
  int32_t index = 0;
  node_handle target;
};

class delete_node : public atomic_action {
public:
  // Where the caret goes: into text that the removal joined or that now borders the gap, else
  // the gap in the parent.
  static bookmark exec(view* v, editing_ctx& ctx, action* a, node* n);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  node_handle target;
  element_handle parent;
  int32_t index = 0;
  int32_t merge_position = bookmark::unset;
};

// Text nodes and comments only: the characters an edit may touch.
text* text_of(node* n);
// An update of kind 5 for the element (after a structural change).
void request_structure_update(view* v, element* e);
// The text's parent gets its layout back: queued when it is in the view, else dropped and
// refreshed; the text edits drop it first in either case.
void invalidate_text_parent(view* v, node* n, bool drop_first);

}  // namespace html::behavior
