// Focus management: moves announced by focus records that handlers may veto or redirect, focus
// delegation, Tab order (positive tab indexes first, then document order, wrapping), the focus
// a window takes when activated, and requests remembered while the window is disabled.
#include <algorithm>

#include "html/dom/common_ancestors.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/dom/selector_query.h"
#include "html/markup/attribute_names.h"
#include "html/view/dispatch.h"
#include "html/view/event_focus.h"
#include "html/view/view.h"
#include "html/view/view_callback.h"
#include "html/view/view_membership.h"

namespace html {

namespace {

constexpr int32_t focus_unset_tab_index = int32_t(0x80000000u);
constexpr int32_t focus_default_tab_index = int32_t(0x80000001u);

element_list focus_chain(view* v, element* e, element* stop) {
  view_membership members(v);
  return collect_upwards(v, members, e, stop);
}

void focus_sink(view* v, element* e, element* stop, event_focus& r) {
  element_list chain = focus_chain(v, e, stop);
  r.code |= event::sinking;
  for (size_t i = chain.length(); i-- > 0;)
    if (chain[i]->handle_focus_event(v, r)) r.code |= event::handled;
  r.code &= ~event::sinking;
}

void focus_bubble(view* v, element* e, element* stop, event_focus& r) {
  element_list chain = focus_chain(v, e, stop);
  for (const element_handle& at : chain)
    if (at->handle_focus_event(v, r)) r.code |= event::handled;
}

// Routing at one element: view, window behaviors, sinking; then bubbling, behaviors, view.
bool focus_route(view* v, element* e, event_focus& r) {
  element_handle target(e);
  if (target && r.does_bubble()) {
    target = input_target_above_disabled(v, target.ptr());
    if (!target) return false;
  }
  r.code |= event::sinking;
  if (offer_event(*v, v, target.ptr(), r)) r.code |= event::handled;
  offer_to_window_behaviors(v, target.ptr(), r);
  if (target) focus_sink(v, target.ptr(), nullptr, r);
  r.code &= ~event::sinking;
  if (target) focus_bubble(v, target.ptr(), nullptr, r);
  offer_to_window_behaviors(v, target.ptr(), r);
  if (offer_event(*v, v, target.ptr(), r)) r.code |= event::handled;
  return r.is_handled();
}

bool focus_in_view(view* v, element* e) { return e && e->is_connected() && view_membership(v).belongs(e); }

// A move between an element that takes text input and one that does not tells the view.
void focus_text_input_notice(view* v, element* q, element* p) {
  bool takes = q && q->accepts_text_input();
  if (takes == (p && p->accepts_text_input())) return;
  const char16_t notice = takes ? 1 : 0;
  v->notify_text_input(q, tool::wchars(&notice, 1));
}

bool focus_wants_ime(const event_focus& r) { return !r.is_default_prevented() && r.wants_text_input; }

}  // namespace

bool view::focus_dispatch(element* e, event_focus& r) {
  element_handle modal(modal_root.ptr());
  if (modal && r.does_bubble() && !(e && e->is_inside(modal.ptr(), true)))
    if (focus_route(this, modal.ptr(), r)) return true;
  return focus_route(this, e, r);
}

bool view::set_focus_guarded(element* e, int reason, bool force) {
  int32_t saved = focus_guard;
  focus_guard = 1;
  bool result = set_focus(e, reason, force);
  focus_guard = saved;
  return result;
}

bool view::set_focus(element* requested, int reason, bool force) {
  tool::handle<view> hold(this);
  element_handle q(requested);
  if (q && q->has_state(state::focus) && q.ptr() == focus_element.ptr()) return true;
  if (q && !focus_in_view(this, q.ptr())) return true;
  if (!is_enabled()) {
    remembered_focus = q.ptr();
    return false;
  }
  element_handle p(focus_element.ptr());
  if (p && !focus_in_view(this, p.ptr())) {
    focus_element.reset();
    p.reset();
  }
  bool named = bool(q);
  if (q) {
    event_focus ask(q.ptr(), event_focus::focus_request);
    ask.related = p;
    ask.forced = force ? 1 : 0;
    ask.reason = uint32_t(reason);
    if (focus_dispatch(q.ptr(), ask)) {
      if (ask.is_default_prevented()) return true;
      if (ask.target && ask.target != q) {
        q = ask.target;
        focus_request_redirected = 1;
      }
    }
    element_handle delegate(focus_delegate(q.ptr()));
    if (delegate != q) {
      focus_request_redirected = 1;
      q = delegate;
    }
  }
  element* root = get_root_element();
  if (q && q.ptr() != root) {
    element* at = q.ptr();
    while (at && !at->is_focusable(this)) {
      element* anchor = at->is_popup_root() ? get_popup_root_for(at) : nullptr;
      at = anchor ? anchor : at->parent();
    }
    q = at;
  }
  if (q == p && !force) {
    if (q && !q->has_state(state::focus)) q->gain_focus_states(this, false);
    return true;
  }
  if (named && !q) {
    if (p) return true;
    q = root;
  }
  element_handle common = common_event_ancestor(this, q.ptr(), p.ptr());
  if (p && p->get_document_view() == this) {
    event_focus out(p.ptr(), event_focus::focus_out);
    out.related = q;
    out.forced = force ? 1 : 0;
    out.reason = uint32_t(reason);
    focus_sink(this, p.ptr(), common.ptr(), out);
    focus_bubble(this, p.ptr(), common.ptr(), out);
    if (out.is_default_prevented() || focus_element.ptr() != p.ptr()) return true;
  }
  focus_element = q.ptr();
  focus_text_input_notice(this, q.ptr(), p.ptr());
  on_focus_changed(p.ptr(), false);
  // What the last focus-in or focus record sent says of the input method.
  bool wants_ime = false;
  if (q) {
    event_focus in(q.ptr(), event_focus::focus_in);
    in.related = p;
    in.forced = force ? 1 : 0;
    in.reason = uint32_t(reason);
    focus_sink(this, q.ptr(), common.ptr(), in);
    focus_bubble(this, q.ptr(), common.ptr(), in);
    wants_ime = focus_wants_ime(in);
    if (remembered_focus.ptr() != focus_element.ptr() && !q->is_popup_root()) request_scroll_into_view(q.ptr(), false, 0);
    remembered_focus = focus_element.ptr();
    on_focus_changed(q.ptr(), true);
  }
  if (p) {
    event_focus blur(p.ptr(), event_focus::focus_blur);
    blur.related = q;
    blur.reason = uint32_t(reason);
    focus_dispatch(p.ptr(), blur);
    p->lose_focus_states(this);
  }
  if (element_handle now = focus_element.ptr()) {
    event_focus got(now.ptr(), event_focus::focus_got);
    got.related = p;
    got.reason = uint32_t(reason);
    focus_dispatch(now.ptr(), got);
    wants_ime = focus_wants_ime(got);
  }
  enable_ime(wants_ime);
  return true;
}

bool view::notify_text_input(element*, tool::wchars text) {
  view_callback* host = get_host_delegate(nullptr);
  // The host reads a text as "show" and an empty one as "hide".
  bool show = text.length > 0 && text[0] != 0;
  return host && host->on_screen_keyboard(this, show ? text : tool::wchars());
}

void view::on_focus_changed(element* e, bool is_new) {
  if (is_new || !e) return;
  element* now = focus_element.ptr();
  // Focus moving into a popup the element owns (its context menu) leaves that popup open.
  if (!now || !now->is_inside_owner_chain(this, e, true)) close_popups_inside(e);
}

element* view::focus_delegate(element* e) {
  if (!e) return nullptr;
  tool::ustring selector, scope;
  if (!e->attributes.try_get(attribute::id_for, selector) || selector.is_empty()) return e;
  e->attributes.try_get(attribute_id_of_cstr("at"), scope);
  element* within = scope.is_empty() ? nullptr : e->closest(scope.to_slice(), 0);
  if (!within) within = e->get_owner_document();
  element* found = within ? select_first(this, within, selector.to_slice(), true, false) : nullptr;
  return found ? found : e;
}

element* view::navigation_target(int kind, element* from, int& wrapped_out) {
  if (!from) {
    from = focus_element.ptr();
    if (!focus_in_view(this, from)) from = remembered_focus.ptr();
  }
  element* scope = modal_root.ptr() ? modal_root.ptr() : get_root_element();
  if (!scope) return nullptr;
  struct candidate {
    int32_t key;
    size_t order;
    element* e;
  };
  // The walk passes over hidden and disabled subtrees, so the tab index is all that is read per
  // element here; whether a candidate can take the focus (a climb to the root) is asked only of
  // the ones the choice below reaches.
  tool::array<candidate> candidates;
  view* self = this;
  element_walker walk(
      self, scope, {},
      [](void* user, element* x) {
        return !(x->is_visible(static_cast<view*>(user)) || x->is_popup_root()) || x->is_disabled();
      });
  element* e = nullptr;
  while (walk.next(e) && e) {
    int32_t tab = e->get_tab_index();
    if (tab == focus_unset_tab_index || (tab < 0 && tab != focus_default_tab_index)) continue;
    candidates.push({tab > 0 ? tab : INT32_MAX, candidates.length(), e});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const candidate& a, const candidate& b) {
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  });
  int64_t count = int64_t(candidates.length());
  int64_t at = -1;
  for (int64_t i = count; i-- > 0;)
    if (candidates[size_t(i)].e == from) {
      at = i;
      break;
    }
  bool backward = kind == 1 || kind == 3 || kind == 9;
  int64_t start = kind == 0 ? (at < 0 ? 0 : at + 1) : kind == 1 ? (at < 0 ? count - 1 : at - 1) : backward ? count - 1 : 0;
  // Steps over candidates that cannot take the focus, wrapping once for next and previous.
  for (int64_t n = 0, i = start; n < count; ++n, i += backward ? -1 : 1) {
    if (i >= count || i < 0) {
      if (kind != 0 && kind != 1) break;
      wrapped_out = 1;
      i = i < 0 ? count - 1 : 0;
    }
    element* c = candidates[size_t(i)].e;
    if (c == from || (c->is_focusable(this) && c->is_visible_up_to(this))) return c;
  }
  return scope;
}

bool view::navigate_focus(int kind) {
  int wrapped = 0;
  element_handle c(navigation_target(kind, nullptr, wrapped));
  event_focus ask(focus_element.ptr(), event_focus::navigation_request);
  ask.related = c;
  ask.reason = uint32_t(kind) | (wrapped ? event_focus::navigation_wrapped : 0);
  if (focus_dispatch(c.ptr(), ask)) return false;
  int reason = kind == 0 ? 2 : kind == 1 ? 3 : (kind == 2 || kind == 3) ? kind : 0;
  if (c && c.ptr() != focus_element.ptr()) return set_focus_guarded(c.ptr(), reason, false);
  return false;
}

void view::post_set_focus(element* e) {
  element_handle target(e);
  tool::weak_handle<view> self(this);
  post_callback([self, target] {
    if (tool::handle<view> v = self.lock()) v->set_focus(target.ptr(), 0, false);
  });
}

bool view::set_initial_focus(bool activating) {
  element_handle root(get_root_element());
  if (!root) return false;
  int code = event_focus::focus_out;
  element_handle candidate;
  if (activating) {
    if (tristate_true(focus_guard)) return true;
    code = event_focus::focus_in;
    candidate = remembered_focus.ptr();
    if (candidate && !candidate->get_owner_document()) candidate.reset();
    if (!candidate) candidate = select_first(this, root.ptr(), u"[autofocus]", true, false);
    if (!candidate && is_dialog_window()) candidate = select_first(this, root.ptr(), u"[role='default-button']", true, false);
    if (candidate)
      set_focus_guarded(candidate.ptr(), 0, false);
    else
      navigate_focus(8);
  } else {
    set_focus_guarded(nullptr, 0, true);
  }
  event_focus notice(focus_element.ptr(), code);
  notice.related = candidate;
  notice.forced = 1;
  offer_to_window_behaviors(this, root.ptr(), notice);
  return true;
}

}  // namespace html
