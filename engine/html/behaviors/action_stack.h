// An editor's undo history: committed actions oldest first with the number of them done, the
// point at which the content was last loaded or saved (from which the modified state follows),
// and the action a script transaction records into while it is open.
#pragma once

#include <cstdint>

#include "html/behaviors/editing_actions.h"
#include "tool/function_ref.h"

namespace html::behavior {

class action_stack {
public:
  // Events go to the editor's element; the context outlives the stack.
  action_stack(editing_ctx& ctx, element* host) : ctx_(ctx), host_(host) {}

  // The element events go to, once the editor has one.
  void set_host(element* host) { host_ = host; }

  tool::array<tool::handle<action>> undo_stack;
  int32_t undo_position = 0;
  // While a transaction is open, every edit records into it and nothing is committed.
  tool::handle<action> open_action;

  // Runs the edit inside a new range action and commits it when the edit answers true. What an
  // edit recorded before answering false or failing a check is committed too, for its changes
  // stay in the document and later undos must find the tree their paths were made in; the
  // answer is then false (and a failed check beeps).
  bool run_edit_action(view* v, tool::ustring name, tool::function_ref<bool(action*)> edit);
  // The same with the action given (a plain one where the selection's anchor need not come
  // back); while a transaction is open the transaction's action records instead.
  bool run_action(view* v, tool::handle<action> fresh, tool::function_ref<bool(action*)> edit);
  // Pushes an action that recorded something, dropping the redo tail, and posts "change".
  void commit_action(view* v, action* a);
  bool undo(view* v);
  bool redo(view* v);
  action* current_action() const;
  bool can_undo() const { return undo_position > 0; }
  bool can_redo() const { return undo_position < int32_t(undo_stack.length()); }
  void drop_redo_tail();

  // After load and clear: no history, and the empty state is the saved point.
  void reset_history(view* v);
  // After a change no action recorded: no history, the saved point kept where no action now
  // leads (so the content counts as modified unless it was saved before any step).
  void clear_history(view* v);
  // After load, replacement and a successful save.
  void mark_saved(view* v);
  bool is_modified() const { return undo_position != saved_position_; }

private:
  // An edit that stopped at a failed check may have removed the node the caret or anchor
  // stood in: such a selection is dropped rather than left in a removed node.
  void drop_stale_selection(view* v);
  // Undoes the action before the position or redoes the one at it, moving the position.
  void replay(view* v, bool backward);
  void notify_modified(view* v, bool modified);
  void post_change(view* v, int reason);

  editing_ctx& ctx_;
  element* host_;
  // The saved point as the number of actions done then; unreachable (-1) once the redo tail
  // dropped an action it depended on, never matched by a reused address.
  int32_t saved_position_ = 0;
};

// The reason of "change" for an action's name.
int change_reason_of(const action& a);

}  // namespace html::behavior
