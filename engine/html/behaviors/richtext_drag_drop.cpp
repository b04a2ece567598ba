// The rich-text editor as a drop target. While a drag moves over it a drop caret shows where
// the data would go; the dragged selection itself takes no drop. A drop puts the data in as a
// paste at the drop position; a move within the editor deletes the selection too, in the same
// step, and a move into another editor deletes it here after the drop. The plain-text editor
// takes only text; the rich one text, HTML and images.
#include <windows.h>

#include "html/behaviors/drop_caret.h"
#include "html/behaviors/editing_actions.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/view/clipboard_data.h"
#include "html/view/event_exchange.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"

namespace html::behavior {

bool richtext_ctl::set_drop_caret(view* v, bookmark at) {
  if (move_drop_caret(*selection_, at.is_valid() ? at.normalized_copy() : bookmark()) && element_) element_->refresh(v, 0);
  return true;
}

bool richtext_ctl::takes_dropped_kind(uint32_t kind) const {
  return kind == clipboard::kind_text || (!is_plain_text() && (kind == clipboard::kind_html || kind == clipboard::kind_image));
}

bool richtext_ctl::on_the_dragged_selection(const event_exchange& r, const bookmark& at) const {
  if (r.drag_source.ptr() != element_ || !anchor.is_valid() || !caret.is_valid() || anchor.same_as(caret)) return false;
  return at.normalized_copy().is_between(anchor.normalized_copy(), caret.normalized_copy());
}

bool richtext_ctl::move_dropped(view* v, const clipboard::data& d, bookmark at) {
  bookmark s = anchor, e = caret;
  if (e < s) s.swap(e);
  const bool owns = history.open_action.is_null();
  if (owns) history.open_action = new range_action(*this, d.find_item<clipboard::html_item>(clipboard::kind_html) ? u"insert html" : u"insert text");
  tool::handle<action> a = history.open_action;
  bool done = false;
  try {
    // Before the selection the drop position stays where it is; after it, it keeps its distance
    // from the selection's end.
    if (bookmark::distance(e, at) > 0)
      at = settle_insertion_point(v, a.ptr(), at, s, e);
    else
      delete_range_in_container(v, a.ptr(), s, e, false);
    select(v, {}, {});
    done = at.is_live() && paste_data(v, d, at);
  } catch (const tool::exception&) {
    MessageBeep(MB_ICONWARNING);
  }
  if (!owns) return done;
  history.open_action.reset();
  history.commit_action(v, a.ptr());
  v->update(false);
  return done;
}

bool richtext_ctl::start_selection_drag(view* v, element* e, event& ev) {
  element_handle hold(element_);
  tool::handle<ctl> keep(this);
  const bool moved = htmlarea_ctl::start_selection_drag(v, e, ev);
  // Dropped within this editor, the move took the selection away already and left it collapsed.
  if (!moved || element_ != hold.ptr() || is_readonly(element_) || is_collapsed()) return moved;
  bookmark left = run_delete_range(v, anchor, caret, false);
  if (left.is_live()) select(v, left, {});
  return moved;
}

bool richtext_ctl::on_exchange(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.get_group() != event_group::exchange || !element_ || is_readonly(element_)) return false;
  auto& r = static_cast<event_exchange&>(ev);
  switch (r.get_type()) {
    case event_exchange::drag_enter: return true;
    case event_exchange::drag_leave: set_drop_caret(v, {}); return true;
    case event_exchange::drag_cancel: set_drop_caret(v, {}); return false;
    case event_exchange::drag_over: {
      const bookmark at = position_under(v, ev);
      if (on_the_dragged_selection(r, at)) return false;
      return set_drop_caret(v, at);
    }
    case event_exchange::drop: {
      const bookmark at = position_under(v, ev);
      if (!r.exchanged || on_the_dragged_selection(r, at)) return false;
      element_handle hold(element_);
      if (r.drag_source.ptr() == element_ && r.operation == move_effect && !is_collapsed()) {
        move_dropped(v, *r.exchanged, at);
      } else {
        select(v, {}, {});
        paste_data(v, *r.exchanged, at);
      }
      v->set_focus_guarded(element_, event_focus::by_mouse, true);
      set_drop_caret(v, {});
      return true;
    }
    case event_exchange::drag_accept:
      if (r.exchanged)
        for (const tool::handle<clipboard::item>& item : r.exchanged->items)
          if (!takes_dropped_kind(item->kind)) r.code |= event_exchange::default_prevented;
      return true;
    default: return false;
  }
}

}  // namespace html::behavior
