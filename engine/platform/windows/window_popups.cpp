// The popup windows of a window's view: making the native window for a popup element (its
// class from the element's style, placed, shown without activation and hooked), closing it, and
// the filter through which the thread's hook re-addresses clicks on popups to this window and
// closes popups on clicks elsewhere.
#include "html/dom/element.h"
#include "html/style/shadow_values.h"
#include "html/style/style.h"
#include "html/view/debug_printf.h"
#include "platform/windows/application.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/popup.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// Popups of this mode and above come to the front when clicked, if their kind is 2 or 3. The
// topmost mode, being larger, is included.
constexpr int32_t raised_popup_mode = 4;
constexpr int32_t topmost_popup_mode = 5;

bool style_length_nonzero(const html::length& l) { return !l.is_undefined() && l.stored() != 0; }

// Rounded corners, outlines and shadows reach outside the rectangle, so they need per-pixel alpha.
bool style_needs_alpha(const html::style& s) {
  // Each corner has two radii, at 2 * corner and the next index. It counts as rounded only when
  // both are nonzero: radii of 8 and 0 leave it square.
  for (int corner = 0; corner < 4; ++corner)
    if (style_length_nonzero(s.border_radius[corner * 2]) && style_length_nonzero(s.border_radius[corner * 2 + 1]))
      return true;
  if (style_length_nonzero(s.outline_width)) return true;
  // The value for no shadow is one shared object, recognised by its address, so both it and null
  // mean that there is none.
  return s.box_shadow && s.box_shadow.ptr() != html::shadow_def::none();
}

bool popup_is_transparent(const html::style& s) {
  constexpr gool::color_ref system_background = gool::system_color_ref(gool::system_color_window_background);
  // A see-through style whose background is the system's window colour does not count as
  // transparent by itself; corners, outline or shadow can still make it so.
  if (s.is_see_through() && s.background_color != system_background) return true;
  return style_needs_alpha(s);
}

DWORD popup_animation_flags(const html::popup_placement& r) {
  bool horizontal = r.axis != 0;
  bool negative = r.heading != 0;
  // The axis picks horizontal or vertical and the heading picks the sign. Type 3 with axis 0 and
  // heading 1 gives AW_SLIDE | AW_VER_NEGATIVE, a slide upwards. Blend and centre need no
  // direction.
  DWORD heading = horizontal ? (negative ? AW_HOR_NEGATIVE : AW_HOR_POSITIVE) : (negative ? AW_VER_NEGATIVE : AW_VER_POSITIVE);
  switch (r.animation_type) {
    case 1: return AW_BLEND;
    case 2: return AW_CENTER;
    case 3: return AW_SLIDE | heading;
    default: return heading;
  }
}

bool popup_is_animated(const html::popup_placement& r) {
  bool typed = r.animation_type != html::popup_placement::unset && r.animation_type != 0;
  // The durations 0, -1 and -2 are not times; as a DWORD a negative one would become an enormous
  // wait in AnimateWindow.
  bool timed = r.duration != 0 && r.duration != -1 && r.duration != -2;
  return typed && timed;
}

// The message's point (client coordinates of its window) on the screen.
POINT message_screen_point(const MSG& msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  window_to_screen(msg.hwnd, p, true);
  return p;
}

}  // namespace

tool::handle<popup> window::create_popup() { return tool::handle<popup>(new popup()); }

tool::handle<html::popup> window::create_popup_window(html::element* p, html::element* anchor,
                                                      html::popup_place_function place, html::popup_placement& r) {
  tool::handle<html::style> s(const_cast<html::style*>(p->get_style(this)));
  bool transparent = popup_is_transparent(*s);
  // A click on the popup must not take the activation away from the window it belongs to.
  DWORD ex_style = WS_EX_NOACTIVATE;
  if (r.kind == 2 || r.mode == topmost_popup_mode) ex_style |= WS_EX_TOPMOST;
  html::view* anchor_view = anchor ? anchor->find_ancestor_view(this, true) : nullptr;
  // An anchor inside another popup makes that popup's native window the owner, so the new one
  // stays above it and is destroyed with it. Without such a view this window is the owner.
  HWND owner_window = anchor_view && anchor_view->get_hwnd() ? anchor_view->get_hwnd() : hwnd;
  HWND front = GetForegroundWindow();
  application::instance();
  // The window starts hidden with a provisional size; its real place is known only after
  // adopt_popup.
  HWND handle = CreateWindowExW(ex_style, transparent ? transparent_popup_class_name : popup_class_name, u"", WS_POPUP, 0,
                                0, 100, 60, owner_window, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!handle) {
    html::debug_printf(html::debug_source::dom, html::debug_severity::error, "unable to create popup window.\n");
    return nullptr;
  }
  // The timer belongs to the native window and ends with it, so the failure path below needs only
  // DestroyWindow.
  SetTimer(handle, popup_focus_timer_id, popup_focus_timer_ms, nullptr);
  tool::handle<popup> w = create_popup();
  if (!w) {
    DestroyWindow(handle);
    return nullptr;
  }
  w->set_owner(this);
  w->foreground_at_creation = front;
  w->set_hwnd(handle);
  gool::rect placed = adopt_popup(w.ptr(), p, anchor, place, r);
  // The client size is that of the placed rectangle, while the native window is moved to the
  // effects box below; the two can differ.
  w->client_size = {placed.width(), placed.height()};
  if (transparent) {
    w->set_layered_style(true);
  } else if (int32_t corners = get_window_corners(); corners != INT32_MIN) {
    w->set_window_corners(corners);
  }
  gool::rect box = p->effects_box(this, 5);
  MoveWindow(handle, box.left, box.top, box.width(), box.height(), FALSE);
  // The window holds its own reference, given up in WM_DESTROY.
  w->add_ref();
  // The user data holds a bare pointer, so the reference above must be taken first: it keeps the
  // popup alive for as long as the native window can find it.
  SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w.ptr()));
  install_popup_hook();
  reparent_child_windows(html::element_handle(p));
  // AnimateWindow shows the window itself, so ShowWindow is needed only on the other path.
  // Transparent popups are never animated.
  if (popup_is_animated(r) && !transparent) {
    AnimateWindow(handle, DWORD(r.duration), popup_animation_flags(r));
  } else {
    ShowWindow(handle, SW_SHOWNOACTIVATE);
    if (transparent) InvalidateRect(handle, nullptr, TRUE);
  }
  UpdateWindow(handle);
  return w;
}

bool window::close_popup(html::element* e, bool restore_focus) {
  if (in_menu_loop()) return false;
  // The handle keeps the popup alive while the view drops it. The native window is read before
  // that, and IsWindow is asked afterwards because closing may already have destroyed it.
  tool::handle<html::popup> w(find_popup(e));
  if (!w) return false;
  HWND native = w->get_hwnd();
  html::view::close_popup(e, restore_focus);
  if (!native) return false;
  if (IsWindow(native)) DestroyWindow(native);
  // With the popup gone, something else may lie under the pointer.
  recheck_hover(true);
  return true;
}

// The lock covers only the search. The result is a bare pointer, so a caller that goes on using it
// takes a handle, as filter_popup_button_down does. Popups that are child windows are not found.
popup* window::find_popup_of_window(HWND native) {
  if (!native) return nullptr;
  tool::auto_lock guard(pending_lock);
  for (const tool::handle<html::popup>& w : popups)
    if (w->get_hwnd() == native && !w->is_child_window()) return dynamic_cast<popup*>(w.ptr());
  return nullptr;
}

bool window::has_shown_popup() {
  tool::auto_lock guard(pending_lock);
  for (const tool::handle<html::popup>& w : popups)
    if (w->is_popup_like()) return true;
  return false;
}

bool window::readdress_to_window(MSG& msg) {
  if (msg.hwnd == hwnd) return false;
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // A click at (10, 5) in a popup whose client area starts at (300, 200) in this window becomes
  // (310, 205). Negative results survive the packing into 16 bits, since GET_X_LPARAM reads them
  // back with their sign.
  MapWindowPoints(msg.hwnd, hwnd, &p, 1);
  msg.lParam = MAKELPARAM(p.x, p.y);
  msg.hwnd = hwnd;
  return true;
}

bool window::filter_popup_button_down(MSG& msg) {
  POINT at = message_screen_point(msg);
  // The popup is looked up by the point on the screen, not by the message's window, which under
  // mouse capture can be a different one.
  tool::handle<popup> found(find_popup_of_window(WindowFromPoint(at)));
  if (!found) {
    close_popups_inside_deferred();
    return false;
  }
  if (found->is_tool_window() &&
      (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId() || !is_active_window()))
    SetForegroundWindow(hwnd);
  // Popups opened from within the clicked one close, while the clicked one stays.
  close_popups_anchored_inside(found->get_root_element());
  if ((found->window_kind == 2 || found->window_kind == 3) && found->mode >= raised_popup_mode) {
    {
      // The clicked popup moves to the end of the list, matching its new place on top. The lock is
      // released before SetWindowPos, which sends messages at once: their handlers may search the
      // list too.
      tool::auto_lock guard(pending_lock);
      for (size_t i = 0; i < popups.length(); ++i)
        if (popups[i].ptr() == found.ptr()) {
          popups.remove(i);
          popups.push(tool::handle<html::popup>(found.ptr()));
          break;
        }
    }
    SetWindowPos(found->get_hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  }
  return readdress_to_window(msg);
}

bool window::filter_popup_message(MSG& msg) {
  // Closing popups can release the last other reference to this window, so it is held until the
  // filter returns.
  tool::handle<html::view> hold(this);
  if (!has_shown_popup()) return false;
  if (!hwnd || !IsWindow(hwnd)) {
    close_popups_inside_deferred();
    return false;
  }
  switch (msg.message) {
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: case WM_NCXBUTTONDOWN: {
      // Messages outside the client area carry screen coordinates, so the point needs no
      // conversion. They are never re-addressed: a popup's own frame must receive them.
      POINT at{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
      if (!find_popup_of_window(WindowFromPoint(at))) close_popups_inside_deferred();
      return false;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_XBUTTONDOWN:
      return filter_popup_button_down(msg);
    case WM_MOUSEMOVE: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
    case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: case WM_XBUTTONUP:
      // Moves, releases and double clicks are judged by the window they were sent to, and unlike
      // presses they close nothing.
      if (!find_popup_of_window(msg.hwnd)) return false;
      readdress_to_window(msg);
      return true;
    default: return false;
  }
}

}  // namespace mswin
