// The frame's hit test, its caption double click and the window buttons' roles.
#include "html/behaviors/window_frame_ctl.h"

#include <windows.h>

#include "html/behaviors/behavior_events.h"
#include "html/css/length.h"
#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/style/style.h"
#include "html/view/event_mouse.h"
#include "html/view/view.h"
#include "tool/os/os_version.h"
#include "tool/unicode/wildcard.h"

namespace html::behavior {

namespace {

// How far a corner reaches along the two sides that meet in it, measured from the inner rectangle,
// so that a thin border still has corners wide enough to grab.
constexpr int frame_corner_zone = 10;
constexpr int frame_state_shown = 1, frame_state_minimized = 2, frame_state_maximized = 3, frame_state_full_screen = 5;
// Build 22000 and later know the maximize button's snap layouts.
constexpr int frame_windows_11_code = 0x153;

// The point must lie outside inner: the last return takes what is left for the right side. Corners
// come before sides. With inner starting at 8, 8 the point 12, 3 is the top left corner, as both
// values are below 18, while 40, 3 is the top side.
int frame_border_code(gool::point p, const gool::rect& inner) {
  if (p.y < inner.top + frame_corner_zone) {
    if (p.x < inner.left + frame_corner_zone) return HTTOPLEFT;
    if (p.x > inner.right - frame_corner_zone) return HTTOPRIGHT;
  } else if (p.y > inner.bottom - frame_corner_zone) {
    if (p.x < inner.left + frame_corner_zone) return HTBOTTOMLEFT;
    if (p.x > inner.right - frame_corner_zone) return HTBOTTOMRIGHT;
  }
  if (p.y < inner.top) return HTTOP;
  if (p.y > inner.bottom) return HTBOTTOM;
  if (p.x < inner.left) return HTLEFT;
  return HTRIGHT;
}

// A single control in the element's chain that subscribes to the mouse is enough.
bool frame_stops_role_search(const element* e) {
  for (const ctl* c = e->behaviors.ptr(); c; c = c->next.ptr())
    if (c->subscriptions & event_group::mouse) return true;
  return false;
}

}  // namespace

// An attribute that is found decides even when it is empty, so it can switch off a role given by
// the style.
tool::ustring window_frame_ctl::role_of(view* v, element* e) {
  tool::ustring role;
  if (e->attributes.try_get(attribute::id_role, role)) return role;
  const style* s = e->get_style(v);
  return s ? s->role : tool::ustring();
}

// The role is compared before the search may stop, so an element that takes the mouse still counts
// by its own role. A plain button inside the caption ends the search, and its area stays client
// area instead of dragging the window.
bool window_frame_ctl::has_role(view* v, element* e, tool::wchars role) {
  for (; e; e = e->parent()) {
    if (role_of(v, e) == role) return true;
    if (frame_stops_role_search(e)) return false;
  }
  return false;
}

// A length given on the element serves for both directions. A missing value, or a keyword in place
// of a length, leaves l without a usable number and falls to the system's metrics.
gool::size window_frame_ctl::border_thickness(view* v, element* e) {
  tool::ustring given;
  length l;
  if (e && e->attributes.try_get(attribute_id_of_cstr("window-resizable"), given)) l.parse(given, length::mode_dip);
  if (l.is_undefined() || l.unit() == length::keyword)
    return {v->get_metric(SM_CXSIZEFRAME), v->get_metric(SM_CYSIZEFRAME)};
  int px = l.to_pixels(length::from_int(16, length::px), {}, &v->get_resolution_provider());
  return {px, px};
}

// The border is tested before the roles, so a caption that touches the window's edge still lets it
// be resized there. A window that is full screen or not resizable has no border and goes straight
// to the roles.
int window_frame_ctl::hit_test(view* v, element* e, gool::point p, element* under) {
  element* root = v->get_root_element();
  if (root && v->is_resizable() && v->get_window_state() != frame_state_full_screen) {
    // The root's box is read next, so the layout is brought up to date first.
    v->layout_document(false);
    gool::rect r = root->content_box(v, 4);
    gool::size client = v->get_client_size();
    gool::size b = border_thickness(v, e);
    // The border is at least b thick and grows to the root's content box where that lies further
    // in. In a client area 800 wide with b at 8, a content box ending at 800 gives 792, one ending
    // at 780 gives 780.
    gool::rect inner{std::max(r.left, b.width), std::max(r.top, b.height), std::min(r.right, client.width - b.width),
                     std::min(r.bottom, client.height - b.height)};
    if (p.x < inner.left || p.x > inner.right || p.y < inner.top || p.y > inner.bottom) return frame_border_code(p, inner);
  }
  if (!under) under = v->find_element_at(p, 1);
  if (has_role(v, under, u"window-icon")) return HTSYSMENU;
  if (has_role(v, under, u"window-corner")) return HTBOTTOMRIGHT;
  // On earlier systems the element goes on to the caption test like any other.
  if (tool::get_os_version() >= frame_windows_11_code && has_role(v, under, u"window-maximize")) return HTMAXBUTTON;
  if (has_role(v, under, u"window-caption")) return HTCAPTION;
  return HTCLIENT;
}

// The view offers window-level behaviors an event on its way down and again on its way up:
// the frame answers once, on the way up, and leaves what an element took.
bool window_frame_ctl::on_mouse(view* v, element* e, event& ev) {
  if (ev.is_sinking() || ev.is_handled()) return false;
  switch (ev.get_type()) {
    case event_mouse::type_hit_test:
      ev.set_data(tool::value::make_int(hit_test(v, e, ev.get_view_position(), ev.target.ptr())));
      return true;
    case event_mouse::mouse_recheck:
      // Over the client area the recheck is left to others. Over a part of the frame the event's
      // mouse object is cleared.
      if (hit_test(v, e, ev.get_view_position(), ev.target.ptr()) == HTCLIENT) return false;
      static_cast<event_mouse&>(ev).mouse_object.reset();
      return true;
    case event_mouse::mouse_double:
      if (hit_test(v, e, ev.get_view_position(), ev.target.ptr()) != HTCAPTION || !v->is_maximizable()) return false;
      v->set_window_state(v->get_window_state() == frame_state_maximized ? frame_state_shown : frame_state_maximized);
      return true;
    default: return false;
  }
}

// Only the clicked element's own role counts here; unlike in the hit test, ancestors are not
// searched.
bool window_frame_ctl::on_event(view* v, element*, event& ev) {
  if (ev.is_sinking() || ev.get_type() != behavior_code::click || !ev.target) return false;
  tool::ustring role = role_of(v, ev.target.ptr());
  if (role.length() == 0) return false;
  // The comma discards what the call returns: a click on such a button counts as handled.
  if (tool::matches_wildcard(role, u"window-min*")) return v->set_window_state(frame_state_minimized), true;
  if (tool::matches_wildcard(role, u"window-max*")) {
    v->set_window_state(v->get_window_state() == frame_state_maximized ? frame_state_shown : frame_state_maximized);
    return true;
  }
  if (role == tool::wchars(u"window-close")) return v->request_close(), true;
  return false;
}

}  // namespace html::behavior
