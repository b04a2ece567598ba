// The rules by which popups close: a popup together with those anchored inside it, the
// unrelated ones when another opens, the tooltips, and all of them on the next pump. Closing
// changes the list, so every walk runs over a copy that holds its windows.
#include <windows.h>

#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/event_behavior.h"
#include "html/view/popup_place.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int popup_dismissing_code = 19;

using popup_list = tool::array<tool::handle<popup>>;

// The listed windows the predicate accepts, newest first.
template <class Accept>
popup_list popups_where(view* v, Accept accept) {
  tool::auto_lock guard(v->pending_lock);
  popup_list out;
  for (size_t i = v->popups.length(); i-- > 0;)
    if (accept(v->popups[i].ptr())) out.push(v->popups[i]);
  return out;
}

void close_roots(view* v, const popup_list& list) {
  for (const tool::handle<popup>& w : list)
    if (element_handle root{w->get_root_element()}) v->close_popup(root.ptr(), false);
}

// The focus goes back where it was before the popup, unless the caller does not want it.
void return_focus(view* v, popup* w, bool restore_focus) {
  if (!restore_focus) {
    w->focus_return.reset();
    return;
  }
  element* f = w->get_focus_return();
  if (f && f->is_connected()) v->set_focus(f, 0, false);
}

// A hover inside the closing popup moves to the popup's anchor.
void move_hover_out_of(view* v, popup* w, element* e) {
  element_handle old(v->hover_element.ptr());
  if (!old || !old->is_inside_owner_chain(v, e, true)) return;
  v->hover_element = v->get_popup_root_for(w->get_root_element());
  if (old.ptr() != e) send_mouse_leave(v, old.ptr(), e);
}

}  // namespace

void view::close_popups_anchored_inside(element* e) {
  popup_list list = popups_where(this, [this, e](popup* w) {
    element* root = w->get_root_element();
    element* anchor = w->get_anchor();
    return w->is_popup_like() && root && anchor && !e->is_inside_owner_chain(this, root, true) &&
           anchor->is_inside_owner_chain(this, e, true);
  });
  for (const tool::handle<popup>& w : list) {
    element_handle root(w->get_root_element());
    if (!root) continue;
    close_popups_anchored_inside(root.ptr());
    close_popup(root.ptr(), false);
  }
}

bool view::close_popup(element* e, bool restore_focus) {
  if (!e) return false;
  element_handle hold(e);
  close_popups_anchored_inside(e);
  tool::handle<popup> w(find_popup(e));
  element_handle source(w && w->get_anchor() ? w->get_anchor() : e);
  if (w) {
    return_focus(this, w.ptr(), restore_focus);
    move_hover_out_of(this, w.ptr(), e);
  }
  event_behavior dismissing(e, popup_dismissing_code);
  dismissing.set_source(source.ptr());
  send_event(dismissing);
  e->previous_style = style::placeholder();
  if (w) {
    w->close();
    // A window without a native one, or one already gone, reports nothing: finish here.
    on_popup_closed(w.ptr());
  }
  return true;
}

bool view::close_popups_inside(element* e) {
  if (!e) return true;
  element_handle hold(e);
  close_popups_anchored_inside(e);
  if (!e->has_state(state::popup)) return true;
  popup* w = find_popup(e);
  if (w && w->is_popup_like()) close_popup(e, false);
  return true;
}

void view::close_unrelated_popups(element* e) {
  close_roots(this, popups_where(this, [this, e](popup* w) {
    element* root = w->get_root_element();
    return w->is_popup_like() && root && !e->is_inside_owner_chain(this, root, true);
  }));
}

bool view::close_popups_inside_deferred() { return close_popups_inside(get_root_element()); }

void view::post_close_popups() {
  tool::weak_handle<view> self(this);
  post_callback([self] {
    if (tool::handle<view> v = self.lock()) v->close_popups_inside_deferred();
  });
}

void view::dismiss_popups() {
  close_roots(this, popups_where(this, [](popup* w) { return w->window_kind == 1; }));
}

bool view::close_popups_anchored_at(element* e) {
  popup_list list = popups_where(this, [e](popup* w) { return w->is_popup_like() && w->get_anchor() == e; });
  close_roots(this, list);
  return !list.is_empty();
}

void view::enable_popup_of(element* e, bool on) {
  popup* w = find_popup(e);
  if (w && w->get_hwnd()) EnableWindow(w->get_hwnd(), on ? TRUE : FALSE);
}

void view::close_all_popups() {
  // Hosted child windows are the host's: their behaviors unlist them with the document.
  for (const tool::handle<popup>& w : popups_where(this, [](popup* w) { return !w->is_child_window(); })) {
    if (element_handle root{w->get_root_element()}) {
      close_popup(root.ptr(), false);
      continue;
    }
    w->close();
    on_popup_closed(w.ptr());
  }
}

}  // namespace html
