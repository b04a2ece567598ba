// Backspace and Delete in the rich-text editor: one character of a text taken out, successive
// ones joined into one undo step; across the edge of two text blocks the blocks join; nothing
// beyond the first or last caret stop, and everything when there is no caret stop at all.
#include <utility>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/behavior_events.h"
#include "html/behaviors/block_edges.h"
#include "html/behaviors/range_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// The movement codes of move_caret_in_root.
enum caret_move : int { code_step_backward = 0, code_step_forward = 1, code_scan_forward = 16, code_scan_backward = 17 };

constexpr int reason_extended_deletion = 6;

}  // namespace

bool richtext_ctl::extend_removal(view* v, node* t, int32_t start, int32_t end, bool forward, bookmark& out) {
  action* last = history.current_action();
  atomic_action* newest = last ? last->atoms.ptr() : nullptr;
  if (!newest || (forward ? !newest->is_remove_char_forward() : !newest->is_remove_char_backward())) return false;
  if (!static_cast<remove_chars*>(newest)->can_extend(t, start, end)) return false;
  bool extended = forward ? static_cast<remove_char_forward*>(newest)->extend(v, *this, t, start, end, out)
                          : static_cast<remove_char_backward*>(newest)->extend(v, *this, t, start, end, out);
  if (!extended) return false;
  // Redo puts the caret where the joined step now leaves it.
  select(v, out, {});
  last->finish(*this);
  post_behavior_event(v, element_, behavior_code::change, reason_extended_deletion, nullptr, true);
  return true;
}

bookmark richtext_ctl::delete_character(view* v, bookmark at, bool forward) {
  element* root = get_root();
  if (!root || !at.is_live() || !at.is_inside(root)) return {};
  bookmark a = at, b = at;
  if (!move_caret_in_root(v, forward ? b : a, forward ? code_step_forward : code_step_backward, {})) {
    bookmark other = at;
    if (move_caret_in_root(v, other, forward ? code_scan_backward : code_scan_forward, {})) return {};
    return run_delete_range(v, root->first_caret_position(), root->last_caret_position(), forward);
  }
  if (!(a.is_valid() && b.is_valid() && a.target == b.target && a.target->is_text())) {
    extend_across_block_edges(v, a, b);
    return run_delete_range(v, a, b, forward);
  }
  node* t = a.target.ptr();
  int32_t s = a.caret_offset(), e = b.caret_offset();
  if (s > e) std::swap(s, e);
  bookmark caret;
  if (extend_removal(v, t, s, e, forward, caret)) return caret;
  const bookmark before = t->get_position_in_parent(false), beside = t->get_position_in_parent(forward);
  bool placed = history.run_action(v, new action(*this, u"delete character"), [&](action* step) {
    caret = forward ? remove_char_forward::exec(v, *this, step, t, s, e) : remove_char_backward::exec(v, *this, step, t, s, e);
    if (!caret.is_valid()) caret = beside;
    caret = ensure_caret_position(v, *this, step, caret, !forward);
    if (!caret.is_valid()) return false;
    select(v, caret, {});
    return true;
  });
  return placed ? caret : before;
}

bool richtext_ctl::delete_at_selection(view* v, bool forward) {
  if (forward && selection_->has_valid_position() && selection_->table) return false;
  bookmark result = is_collapsed() ? delete_character(v, caret, forward) : run_delete_range(v, anchor, caret, forward);
  v->update(false);
  if (!result.is_valid()) return false;
  if (!result.is_at_end(v)) get_root()->move_caret_in_layout(v, result, forward ? code_scan_forward : code_scan_backward, {});
  if (!result.is_valid()) return false;
  select(v, result, {});
  return true;
}

}  // namespace html::behavior
