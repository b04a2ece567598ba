// Showing an element in a popup window: the position code and animation taken from the
// styles, the window asked of the windowing layer and listed here, and the bookkeeping when
// the window goes. A show that fails leaves the element as it found it, so that a later show
// opens a window again.
#include <windows.h>

#include "html/dom/common_ancestors.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/style/keyword_tables.h"
#include "html/style/style.h"
#include "html/view/dispatch.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/popup_place.h"
#include "html/view/view.h"

namespace html {

namespace {

constexpr int popup_dismissed_code = 9;

// An explicit 0 counts as set; only the two markers send the search on to the next element.
bool style_part_set(int32_t v) { return v != style_marker::not_set && v != style_marker::inherit; }

// One part of the position code from the popup's "popup-position", else the anchor's.
int32_t style_position_part(view* v, element* p, element* anchor, bool high, int32_t otherwise) {
  // Each part is looked up separately, so a code may combine one part from the popup with the
  // other from its anchor.
  for (element* e : {p, anchor}) {
    if (!e) continue;
    const style* s = e->get_style(v);
    int32_t part = high ? s->popup_position : s->popup_position_2;
    if (style_part_set(part)) return part;
  }
  return otherwise;
}

// Packs the low part into bits 0 to 15 and the high part into bits 16 to 19: low 2 with high 3
// gives 0x30002, and nothing set gives 18. A low part of 0 is replaced by 18, because show_popup
// reads a code of 0 as not chosen yet.
int32_t popup_code_from_styles(view* v, element* p, element* anchor) {
  int32_t low = style_position_part(v, p, anchor, false, 18);
  int32_t high = style_position_part(v, p, anchor, true, 0);
  if (low == 0) low = 18;
  return (low & 0xFFFF) | ((high & 0xF) << 16);
}

// Only a field still unset is filled, so values the caller put in the placement win over the
// styles. A keyword the table does not know leaves the field unset.
void take_animation_keyword(int32_t& field, const keyword_table& table, const tool::value& v) {
  if (field != popup_placement::unset || v.is_undefined()) return;
  int32_t code = 0;
  if (v.type() == tool::value::t_int) field = v.get_int32();
  else if (parse_keyword_value(table, code, v)) field = code;
}

// A time or a float counts as seconds, an integer as milliseconds; anything else 200 ms.
int32_t animation_duration_ms(const tool::value& v) {
  if (v.type() == tool::value::t_int) return v.get_int32();
  if (v.type() == tool::value::t_duration || v.type() == tool::value::t_float) {
    double ms = v.get_double(0.2) * 1000.0;
    // Clamped before the cast, since a double too large for int32_t has no defined conversion.
    // 0.25 s gives 250, and a negative time gives 0.
    return ms >= INT32_MAX ? INT32_MAX : ms <= 0 ? 0 : int32_t(ms + 0.5);
  }
  return 200;
}

void take_popup_animation(popup_placement& r, const tool::value& anim) {
  take_animation_keyword(r.animation_type, animation_type_keywords(), anim.get_item_by_name("type"));
  take_animation_keyword(r.heading, animation_heading_keywords(), anim.get_item_by_name("heading"));
  take_animation_keyword(r.axis, animation_axis_keywords(), anim.get_item_by_name("axis"));
  if (r.duration == -1) r.duration = animation_duration_ms(anim.get_item_by_name("duration"));
}

bool holds_popup_animation(const style* s) {
  const tool::value& v = s->popup_animation;
  return v.is_function() && v.get_function();
}

// The anchor is asked before the popup, the reverse of the position code, and the first one
// holding an animation supplies it whole: its missing parts are not looked up on the other.
void popup_animation_from_styles(view* v, element* p, element* anchor, popup_placement& r) {
  for (element* e : {anchor, p}) {
    if (!e) continue;
    const style* s = e->get_style(v);
    if (!holds_popup_animation(s)) continue;
    take_popup_animation(r, s->popup_animation);
    return;
  }
}

// What show_popup changed on the element, so that a failure can take it back.
struct popup_show_undo {
  element_handle p;
  element_handle old_parent;
  // These flags tell restore how far show_popup got, so it takes back only the steps that were
  // made.
  bool relinked = false;
  bool was_window_root = false;
  bool marked = false;
  uint64_t old_states = 0;
  tool::weak_handle<element> old_owner;

  void restore(view* v) {
    if (marked) {
      p->extras().owner_link = old_owner;
      uint64_t editable = state::content_editable | state::content_non_editable;
      // old_states holds just the two editable bits, so popup is cleared in any case, and an
      // editable bit only if the element lacked it before.
      p->clear_state(v, (state::popup | editable) & ~old_states);
      p->set_state(v, old_states & editable);
    }
    if (relinked) p->set_parent_link(old_parent.ptr());
    if (!was_window_root) p->internal_flags &= ~flag::window_root;
  }
};

// An anchor or focus-return element shown by another view (or none) counts as absent.
element* in_this_view(view* v, element* e) { return e && e->get_document_view() == v ? e : nullptr; }

}  // namespace

// Sends the leave twice, first sinking and then bubbling, with stop as the limit of both passes.
void send_mouse_leave(view* v, element* old, element* stop) {
  event_mouse sinking(old, event::sinking | event_mouse::mouse_leave);
  sink_mouse_event(v, old, stop, sinking);
  event_mouse plain(old, event_mouse::mouse_leave);
  bubble_mouse_event(v, old, stop, plain);
}

// Searches newest first and passes over hosted child windows. The lock ends with the call and the
// pointer is not held, so a caller that goes on to change the list must take a handle, as
// close_popup does.
popup* view::find_popup(element* e) {
  if (!e) return nullptr;
  tool::auto_lock guard(pending_lock);
  for (size_t i = popups.length(); i-- > 0;)
    if (!popups[i]->is_child_window() && popups[i]->get_root_element() == e) return popups[i].ptr();
  return nullptr;
}

// The result is the popup's anchor, not its root, and is null for a popup without one.
element* view::get_popup_root_for(element* e) {
  if (!e) return nullptr;
  tool::auto_lock guard(pending_lock);
  for (size_t i = popups.length(); i-- > 0;)
    if (popups[i]->is_popup_like() && popups[i]->get_root_element() == e) return popups[i]->get_anchor();
  return nullptr;
}

// Climbs the layout parents, so an element inside nested popups gets the innermost window. Past
// them the view showing the document is the host; null means the document is shown nowhere, on
// which show_popup gives up.
iwindow* view::get_host_window(element* e) {
  for (element* x = e; x; x = x->get_layout_parent())
    if (popup* w = find_popup(x)) return w;
  document* d = e ? e->get_owner_document() : nullptr;
  view* shown = d ? d->get_document_view() : nullptr;
  return shown ? shown : (d ? nullptr : this);
}

bool view::show_popup(element* p, element* anchor, popup_placement& r) {
  if (!p) return false;
  element_handle hold(p), hold_anchor(anchor);
  // An anchor inside the popup itself would close the owner chain into a loop once the owner is
  // set below.
  if (anchor && anchor->is_inside_owner_chain(this, p, true)) return false;
  if (r.code == 0) r.code = popup_code_from_styles(this, p, anchor);
  popup_animation_from_styles(this, p, anchor, r);
  popup_show_undo undo;
  undo.p = hold;
  undo.old_parent = element_handle(p->parent());
  // An element outside the document, or directly in a fragment, takes the anchor as parent. The
  // old parent was saved just above, so a failed show can relink it.
  if (anchor && (!p->is_connected() || (p->parent() && p->parent()->is_document_fragment()))) {
    p->set_parent_link(anchor);
    undo.relinked = true;
  }
  undo.was_window_root = p->has_flag(flag::window_root);
  p->internal_flags |= flag::window_root;
  process_pending_updates();
  tool::auto_lock guard(pending_lock);
  iwindow* host = get_host_window(anchor ? anchor : p);
  if (!host) {
    undo.restore(this);
    return false;
  }
  bool was_shown = p->has_state(state::popup);
  if (r.kind != 1 && anchor && r.mode < 2 && !was_shown) close_unrelated_popups(anchor);
  // The function below refers to this local, and this to r, so it must not be called after
  // show_popup returns.
  popup_place_state placing{was_shown, &r, r.code};
  auto place = [&placing](view* v, element* e, element* a, gool::rect& out) { place_popup(v, e, a, placing, out); };
  p->drop_layout(this);
  // A popup already on screen is only placed again: no second window is made and its states stay
  // untouched.
  if (was_shown) {
    gool::rect unused;
    place(this, p, anchor, unused);
    move_child_windows();
    return true;
  }
  undo.old_states = p->state & (state::content_editable | state::content_non_editable);
  if (element::extra_fields* x = p->extras_if_made()) undo.old_owner = x->owner_link;
  undo.marked = true;
  p->set_state(this, state::content_non_editable);
  p->clear_state(this, state::content_editable);
  p->request_restyle(this);
  p->set_state(this, state::popup);
  if (anchor) p->set_owner_element(anchor);
  p->get_style(this)->load_images(this, p);
  tool::handle<popup> w = create_popup_window(p, anchor, place, r);
  if (!w) {
    undo.restore(this);
    return false;
  }
  w->mode = r.mode;
  if (w->window_kind != 1 && anchor) anchor->set_state(this, state::owns_popup);
  flush_updates_for(anchor);
  return true;
}

gool::rect view::adopt_popup(popup* w, element* p, element* anchor, popup_place_function& place, const popup_placement& r) {
  // Root and anchor are set before the window is listed, because the searches over the list match
  // on them.
  w->set_root_element(p);
  w->set_anchor(anchor);
  w->set_window_kind(r.kind);
  w->mode = r.mode;
  {
    tool::auto_lock guard(pending_lock);
    popups.push(tool::handle<popup>(w));
  }
  gool::rect out;
  if (place) place(this, p, anchor, out);
  return out;
}

// The first call for a window does the work and unlists it; later ones find nothing and return
// false. close_popup relies on this, calling here after close() whether or not the window has
// already reported.
bool view::on_popup_closed(popup* w) {
  tool::auto_lock guard(pending_lock);
  // The list may own the last reference, which is dropped below while w is still in use.
  tool::handle<popup> hold(w);
  size_t at = popups.length();
  for (size_t i = 0; i < popups.length(); ++i)
    if (popups[i].ptr() == w) at = i;
  if (at == popups.length()) return false;
  element_handle p(w->get_root_element()), source(w->get_anchor());
  element* hover = hover_element.ptr();
  if (p && hover && hover->is_inside_owner_chain(this, p.ptr(), true)) hover_element = source.ptr();
  if (p) {
    // Clearing the state through clear_state would close the popup again.
    p->state &= ~state::popup;
    p->request_restyle(this);
    p->drop_layout(this);
    p->refresh(this, 0);
  }
  // Unlisted before the child windows move, or get_host_window would find this same closing window
  // as their new host.
  popups.remove(at);
  source = element_handle(in_this_view(this, source.ptr()));
  document* d = p ? p->get_owner_document() : nullptr;
  bool generated = false;
  if (d)
    for (size_t i = d->floating_elements.length(); i-- > 0;)
      if (d->floating_elements[i].ptr() == p.ptr()) {
        d->floating_elements.remove(i);
        generated = true;
      }
  // A popup listed among the document's floating elements is disposed of; any other stays and has
  // its child windows moved. The handle p keeps the element usable for the event below.
  if (generated) p->dispose_node(this);
  else if (p) reparent_child_windows(p);
  element* target = source ? source.ptr() : p.ptr();
  if (target) {
    event_behavior dismissed(target, popup_dismissed_code);
    dismissed.set_source(p.ptr());
    send_event(dismissed);
  }
  // If the pointer now rests outside a hovered anchor, the anchor gets its leave here, bounded by
  // the ancestor it shares with the element under the pointer.
  if (source && source->has_state(state::hover)) {
    element* under = find_element_at(last_mouse_pos, 1);
    if (under && !under->is_inside_owner_chain(this, source.ptr(), true)) {
      element_handle common = common_event_ancestor(this, source.ptr(), under);
      send_mouse_leave(this, source.ptr(), common.ptr());
    }
  }
  return true;
}

void view::reparent_child_windows(element_handle e) {
  if (!e) return;
  iwindow* host = get_host_window(e.ptr());
  HWND parent = host ? host->get_hwnd() : nullptr;
  element_walker walk(nullptr, e.ptr());
  for (element* x = nullptr; walk.next(x) && x;) {
    // The root is skipped, as only windows of elements below it need a new parent.
    if (x == e.ptr()) continue;
    if (popup* w = find_popup(x))
      if (w->get_hwnd() && parent) SetParent(w->get_hwnd(), parent);
  }
}

}  // namespace html
