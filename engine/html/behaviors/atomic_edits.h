// The primitive document changes of the HTML editors. Each exec makes one change on the live
// document and records it on the given action's chain as an atomic action that can reverse and
// repeat it; an exec that changes nothing records nothing.
#pragma once

#include <cstdint>
#include <utility>

#include "html/behaviors/editing_actions.h"
#include "html/dom/element.h"

namespace html::behavior {

// The node splits into two at the position; undo joins them again, and redo splits again
// into the same second node, which later atomic actions of the chain may name.
class split_node : public atomic_action {
public:
  // The new second half, or null (nothing recorded) when the node did not split.
  static node_handle exec(view* v, action* a, node* n, int32_t position, bool force);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  // Where the node was cut: its length or child count after the split.
  int32_t position = 0;
  node_handle target;
  node_handle tail;
};

// Splits each level from the bookmark's node up to (not including) the limit. The bookmark
// ends between the two halves of the last level split; the tracked bookmark follows the
// content it named. The first level may be forced to split at its ends. Answers the second
// half made at the level just below the limit, or null.
node_handle split_up_to(view* v, editing_ctx& ctx, action* a, bookmark& at, element* limit, bool after, bool& split_happened,
                        bookmark& tracked, bool force = false);
// Splits up to the element's parent: the element's second half (a check fails without one).
element* split_up_to_element(view* v, editing_ctx& ctx, action* a, bookmark& at, element* e, bookmark& tracked);

// The parent's children [start, end) move into the wrapper, which takes their place.
class wrap_nodes : public atomic_action {
public:
  static element* exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end, element* wrapper);
  // The wrapper is a new element of the tag (ids -1 and -2 read as 0) with the attributes.
  static element* exec_clone(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end, uint32_t tag,
                             const attribute_list& attributes);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  int32_t start = 0;
  int32_t end = 0;
  element_handle parent;
  element_handle wrapper;
};

// The element's children take its place.
class unwrap_element : public atomic_action {
public:
  // From the first caret position of the first child to the last of the last; the element's
  // former place for an element without children.
  static std::pair<bookmark, bookmark> exec(view* v, action* a, element* e);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  int32_t index = 0;
  element_handle parent;
  element_handle target;
  node_list children;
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
  void undo(view* v, editing_ctx& ctx) override { put(v, had_value, old_value); }
  void redo(view* v, editing_ctx& ctx) override { put(v, is_set, new_value); }

  element_handle target;
  tool::string name;
  tool::ustring new_value;
  tool::ustring old_value;
  bool is_set = false;
  bool had_value = false;
  // Where the attribute stood before the change, when it had a value.
  int32_t old_index = 0;

private:
  static change_attr* record(element* e, action* a, tool::chars name);
  void put(view* v, bool present, const tool::ustring& value);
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

class insert_nodes : public atomic_action {
public:
  static insert_nodes* exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t index, tool::slice<node_handle> nodes);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  element_handle parent;
  int32_t index = 0;
  node_list nodes;
};

class delete_nodes_range : public atomic_action {
public:
  // Removes the children [start, end) (clamped; a check fails when that leaves none).
  static bookmark exec(view* v, editing_ctx& ctx, action* a, element* parent, int32_t start, int32_t end);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  element_handle parent;
  node_list removed;
  int32_t start = 0;
  int32_t end = 0;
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
  // The text joined into its previous sibling, put back by undo as itself: later atomic
  // actions of the chain may name it.
  node_handle merged;
};

class insert_text : public atomic_action {
public:
  // Text at the bookmark, into its text node or a new one beside the node it names; the
  // bookmark ends after the text. A bookmark whose node has no parent is refused: false, no
  // change, and the bookmark made invalid.
  static bool exec(view* v, editing_ctx& ctx, action* a, bookmark& at, tool::wchars chars);
  // Continues the run of this action: false when the bookmark is not where it ends.
  bool append(view* v, editing_ctx& ctx, action* a, bookmark& at, tool::wchars chars);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;
  bool is_insert_text() const override { return true; }

  int32_t start = 0;
  node_handle target;
  tool::ustring inserted;
};

class delete_text_range : public atomic_action {
public:
  // Removes [start, end) (end -1: to the end), both clamped; an empty range records nothing.
  static bookmark exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end);
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;

  node_handle target;
  tool::ustring removed;
  int32_t start = 0;
  int32_t end = 0;
  int32_t nbsp_index = bookmark::unset;
};

// Delete and Backspace over characters of one text node; a run of white space goes whole, and
// a no-break space keeps the gap visible.
class remove_chars : public atomic_action {
public:
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;
  // Whether one more character at [start, end) may join this removal.
  virtual bool can_extend(node* n, int32_t start, int32_t end) const = 0;

  int32_t position = 0;
  node_handle target;
  tool::ustring removed;
  bool nbsp_injected = false;

  // Takes [start, end) out at start, with the no-break space when one was injected.
  void take_out(view* v, editing_ctx& ctx, text* t, int32_t start, int32_t end, bool at_front);
};

class remove_char_forward : public remove_chars {
public:
  // An invalid bookmark, with nothing changed, for a range outside the text.
  static bookmark exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end);
  bool extend(view* v, editing_ctx& ctx, node* n, int32_t start, int32_t end, bookmark& out);
  bool is_remove_char_forward() const override { return true; }
  bool can_extend(node* n, int32_t start, int32_t end) const override;
};

class remove_char_backward : public remove_chars {
public:
  static bookmark exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end);
  bool extend(view* v, editing_ctx& ctx, node* n, int32_t start, int32_t end, bookmark& out);
  bool is_remove_char_backward() const override { return true; }
  bool can_extend(node* n, int32_t start, int32_t end) const override;
};

// Deletes the node and then each ancestor the deletion leaves blank, up to a block box, an
// element with its own overflow or the editing root; the root itself is refused (an invalid
// bookmark, nothing changed).
bookmark delete_node_and_empty_ancestors(view* v, editing_ctx& ctx, action* a, node* n, bool backward);
// Only comments, white-space text and BR children, or none.
bool is_blank_element(const element* e);

// Spaces of a collapsing text node as typed: runs alternate space and no-break space, and a
// space at either end of its text block is a no-break one.
bool normalize_spaces(view* v, action* a, node* n);
// Whether the text's parent collapses white space.
bool collapses_white_space(view* v, const node* n);
// A character below U+0100 of the white-space class other than the no-break space.
bool is_plain_space(char16_t c);
// The nearest block box from the node's element lays itself out again.
void relayout_text(view* v, node* n);

// The children [start, end) (clamped) leave the parent, last first, kept live for a new place.
node_list take_children(view* v, element* parent, int32_t start, int32_t end);

// The node as a text node; null for any other node (comments included).
text* text_of(node* n);
// An update of kind 5 for the element (after a structural change).
void request_structure_update(view* v, element* e);
// The text's parent gets its layout back: queued when it is in the view, else dropped and
// refreshed; the text edits drop it first in either case.
void invalidate_text_parent(view* v, node* n, bool drop_first);

}  // namespace html::behavior
