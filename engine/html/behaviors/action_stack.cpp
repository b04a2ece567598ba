/*
 * Runs edits, records them as actions and replays them, with one integer position separating done
 * actions from redoable ones. An edit passes through run_action to commit_action, which cuts the
 * redo tail, pushes the action and posts the change; undo and redo share replay, which moves the
 * position. The modified state is the position compared with the saved one, so code that moves
 * either reads the old state first to know whether to notify.
 */
#include "html/behaviors/action_stack.h"

#include <windows.h>

#include "html/behaviors/behavior_events.h"
#include "html/dom/element.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

constexpr int reason_undo_redo = 4;

}  // namespace

int change_reason_of(const action& a) {
  // A kind set on the action wins over its name; -1 means none was set.
  if (a.change_kind != -1) return a.change_kind;
  if (a.name == u"insert text" || a.name == u"insert plaintext") return 1;
  if (a.name == u"delete character") return 2;
  if (a.name == u"delete range") return 3;
  return 7;
}

bool action_stack::run_edit_action(view* v, tool::ustring name, tool::function_ref<bool(action*)> edit) {
  return run_action(v, open_action ? tool::handle<action>() : tool::handle<action>(new range_action(ctx_, std::move(name))), edit);
}

bool action_stack::run_action(view* v, tool::handle<action> fresh, tool::function_ref<bool(action*)> edit) {
  // The local handle keeps the action alive for the whole edit, even if the edit closes the
  // transaction.
  tool::handle<action> a = open_action ? open_action : fresh;
  bool done = false;
  try {
    done = edit(a.ptr());
  } catch (const tool::exception&) {
    MessageBeep(MB_ICONWARNING);
  }
  // Comes before the commit, so the change event is posted with no selection left in a removed
  // node.
  drop_stale_selection(v);
  if (open_action) return done;
  commit_action(v, a.ptr());
  if (done && v) v->update(false);
  return done;
}

void action_stack::drop_stale_selection(view* v) {
  element* root = ctx_.get_root();
  auto stale = [&](const bookmark& b) { return b.is_valid() && (!b.is_live() || !root || !b.target->is_inside(root, false)); };
  if (stale(ctx_.get_caret()) || stale(ctx_.get_anchor())) ctx_.set_selection(v, bookmark(), bookmark());
}

void action_stack::commit_action(view* v, action* a) {
  // An action without atoms leaves the redo tail intact.
  if (!a || !a->atoms) return;
  bool was_modified = is_modified();
  // With three actions saved at 3 and two undone, the position is 1: the tail goes and the saved
  // point becomes -1. Otherwise two new commits would reach 3 and look saved.
  drop_redo_tail();
  undo_stack.push(tool::handle<action>(a));
  undo_position = int32_t(undo_stack.length());
  a->finish(ctx_);
  if (!was_modified) notify_modified(v, true);
  post_change(v, change_reason_of(*a));
}

bool action_stack::undo(view* v) {
  if (!can_undo()) return false;
  replay(v, true);
  return true;
}

bool action_stack::redo(view* v) {
  if (!can_redo()) return false;
  replay(v, false);
  return true;
}

void action_stack::replay(view* v, bool backward) {
  bool was_modified = is_modified();
  // From position 2, undo takes index 1 and leaves 1; redo then takes index 1 and leaves 2.
  tool::handle<action> a = undo_stack[size_t(backward ? --undo_position : undo_position++)];
  // Check failures of an action that no longer fits the tree are ignored both ways: the
  // position has moved, so the stack stays consistent even when the document was only partly
  // restored.
  try {
    if (backward)
      a->undo(v, ctx_);
    else
      a->redo(v, ctx_);
  } catch (const tool::exception&) {
  }
  if (is_modified() != was_modified) notify_modified(v, is_modified());
  post_change(v, reason_undo_redo);
}

action* action_stack::current_action() const { return undo_position > 0 ? undo_stack[size_t(undo_position - 1)].ptr() : nullptr; }

void action_stack::drop_redo_tail() {
  if (undo_position < 0 || undo_position >= int32_t(undo_stack.length())) return;
  undo_stack.resize(size_t(undo_position));
  // A saved point equal to the position survives, since the kept actions still lead to it.
  if (saved_position_ > undo_position) saved_position_ = -1;
}

void action_stack::reset_history(view* v) {
  undo_position = 0;
  drop_redo_tail();
  mark_saved(v);
}

void action_stack::clear_history(view* v) {
  bool was_modified = is_modified();
  // Position 0 makes the whole stack the redo tail, so the next call empties it.
  undo_position = 0;
  drop_redo_tail();
  if (is_modified() != was_modified) notify_modified(v, is_modified());
}

void action_stack::mark_saved(view* v) {
  bool was_modified = is_modified();
  saved_position_ = undo_position;
  if (was_modified) notify_modified(v, false);
}

void action_stack::notify_modified(view* v, bool modified) {
  if (!v || !host_) return;
  host_->refresh(v, 0);
  post_behavior_event(v, host_, behavior_code::content_modification, modified ? 1 : 0, nullptr, true);
}

void action_stack::post_change(view* v, int reason) {
  if (v && host_) post_behavior_event(v, host_, behavior_code::change, reason, nullptr, true);
}

}  // namespace html::behavior
