// Stepping the rich-text editor's caret one stop forward or backward ("navigate:forward" and
// "navigate:backward"): caret stops through the layout, kept inside the editing root, and
// without the stop at the edge of an inline element that borders a text block, where the
// caret would show in the same place as at the block's own edge.
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/selection_walkers.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int next_stop = 2, previous_stop = 3;

bool is_text_block(element* e, const element* root) { return e && text_block_of(e, root) == e; }

}  // namespace

bool richtext_ctl::step_caret_forward(view* v, bookmark& b) { return step_caret(v, b, true); }
bool richtext_ctl::step_caret_backward(view* v, bookmark& b) { return step_caret(v, b, false); }

bool richtext_ctl::takes_caret_stop(view* v, const bookmark& b, bool forward) {
  element* root = get_root();
  if (!root || !b.target->is_inside(root, false)) return false;
  if (!b.target->is_element()) return true;
  auto* e = static_cast<element*>(b.target.ptr());
  if (!e->is_inline_level(v) || !(forward ? b.is_at_last() : b.is_at_start())) return true;
  element* beside = forward ? e->get_next_element_sibling() : e->get_previous_element_sibling();
  return !is_text_block(beside ? beside : e, root);
}

bool richtext_ctl::step_caret(view* v, bookmark& b, bool forward) {
  if (!element_) return false;
  element_handle hold(element_);
  v->update(false);
  bookmark at = b;
  while (at.is_live() && at.target->is_inside(element_, true)) {
    const bookmark before = at;
    if (!at.move(v, forward ? next_stop : previous_stop) || at.same_as(before) || !at.is_live() ||
        !at.target->is_inside(element_, true))
      return false;
    // An element's edge the caret cannot stand at is passed on the way to the next stop.
    if (at.target->is_element() && !at.advance_into(v)) continue;
    if (takes_caret_stop(v, at, forward)) {
      b = at;
      return true;
    }
  }
  return false;
}

}  // namespace html::behavior
