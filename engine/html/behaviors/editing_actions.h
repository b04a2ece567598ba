// Undoable edits of the HTML editors: an action is a named chain of atomic actions, each of which
// changed the document in one primitive way and can reverse and repeat it, with the selection
// before and after kept as tree paths from the editing root, so that they survive the edits.
#pragma once

#include <cstdint>

#include "gool/geom.h"
#include "html/dom/bookmark.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {
class element;
class node;
class view;
}  // namespace html

namespace html::behavior {

// What actions need of an editor. Not counted: the editor that implements it owns its actions.
class editing_ctx {
public:
  // The editing root: the editor's content element.
  virtual element* get_root() = 0;
  // The nearest block container of the node inside the root, else the root.
  virtual element* root_for_node(node* n) = 0;
  // root_for_node for the element of a live bookmark, else the root.
  virtual element* root_for_bookmark(const bookmark& b) = 0;
  // Selects from the anchor to the caret; a collapsed caret when the anchor is not live or is
  // the caret; nothing when the caret is not live either.
  virtual bool set_selection(view* v, const bookmark& caret, const bookmark& anchor) = 0;
  virtual bool move_caret_in_root(view* v, bookmark& b, int kind, gool::point at) = 0;
  virtual bookmark get_caret() = 0;
  virtual bookmark get_anchor() = 0;
  // Count characters or children inserted into, or removed from, the node at an index.
  virtual void on_inserted(node*, int, int) {}
  virtual void on_removed(node*, int, int) {}

protected:
  ~editing_ctx() = default;
};

// Child indices from the editing root, each times 2, then the position times 2 plus the flag.
using tree_path = tool::array<int32_t>;

// Empty for a bookmark that is not live or lies outside the root.
tree_path path_of(editing_ctx& ctx, const bookmark& b);
bookmark bookmark_at(editing_ctx& ctx, const tree_path& path);

class atomic_action : public tool::resource {
public:
  // The atomic action recorded before this one in the same action.
  tool::handle<atomic_action> next;

  // Releases the older part of the chain a link at a time: a chain may be 100,000 long.
  ~atomic_action() override;

  virtual void undo(view* v, editing_ctx& ctx) = 0;
  virtual void redo(view* v, editing_ctx& ctx) = 0;
  virtual bool is_insert_text() const { return false; }
  virtual bool is_remove_char_forward() const { return false; }
  virtual bool is_remove_char_backward() const { return false; }
};

class action : public tool::resource {
public:
  action(editing_ctx& ctx, tool::ustring name);

  // The newest atomic action, null while nothing has been recorded.
  tool::handle<atomic_action> atoms;
  tool::ustring name;
  tree_path caret_before;
  tree_path caret_after;
  // The reason of the "change" event the commit posts; -1 takes it from the name.
  int32_t change_kind = -1;

  // Makes the atomic action the head of the chain.
  void record(atomic_action* a);
  // Undoes the chain newest first, redoes it oldest first, then selects.
  virtual void undo(view* v, editing_ctx& ctx);
  virtual void redo(view* v, editing_ctx& ctx);
  // Keeps where the selection ended.
  virtual void finish(editing_ctx& ctx);

protected:
  void undo_chain(view* v, editing_ctx& ctx);
  void redo_chain(view* v, editing_ctx& ctx);
};

class range_action : public action {
public:
  range_action(editing_ctx& ctx, tool::ustring name);

  tree_path anchor_before;
  tree_path anchor_after;

  // The selected range comes back with the caret at the end that was the anchor.
  void undo(view* v, editing_ctx& ctx) override;
  void redo(view* v, editing_ctx& ctx) override;
  void finish(editing_ctx& ctx) override;
};

}  // namespace html::behavior
