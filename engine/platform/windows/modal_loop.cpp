// The modal loop of a dialog: it disables the engine windows that own it through explicit
// parent links (an implicit parent, given by a script that named none, ends the chain), pumps
// until the dialog is closed or hidden, and enables the live ones again in the same order.
// The window is held for the whole loop, since closing it inside may release the last
// reference.
#include "html/view/debug_printf.h"
#include "platform/windows/message_pump.h"
#include "platform/windows/window.h"
#include "tool/containers/array.h"

namespace mswin {

namespace {

struct modal_collection {
  HWND dialog;
  html::view* dialog_view;
  tool::array<HWND> disabled;
};

// Walking up from the dialog's view, the candidate is met before a view with an implicit
// parent (which ends the walk and is not met itself).
bool owns_explicitly(html::view* dialog_view, html::view* candidate) {
  for (html::view* v = dialog_view; v; v = v->get_parent_view()) {
    if (v->has_implicit_parent()) return false;
    if (v == candidate) return true;
  }
  return false;
}

bool may_disable(HWND hwnd, const modal_collection& c) {
  if (hwnd == c.dialog) return false;
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if ((style & WS_CHILD) || !(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
  if (style & WS_POPUP) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (client.right <= client.left || client.bottom <= client.top) return false;
  }
  tool::handle<html::view> v = html::view::from_hwnd(hwnd);
  return v && owns_explicitly(c.dialog_view, v.ptr());
}

BOOL CALLBACK collect_owner(HWND hwnd, LPARAM param) {
  auto* c = reinterpret_cast<modal_collection*>(param);
  if (may_disable(hwnd, *c)) c->disabled.push(hwnd);
  return TRUE;
}

void enable_live(const tool::array<HWND>& windows) {
  for (HWND hwnd : windows)
    if (IsWindow(hwnd)) EnableWindow(hwnd, TRUE);
}

// Pumps until the dialog is gone or hidden; false when a WM_QUIT ended the loop.
bool pump_while_shown(HWND dialog, HWND owner) {
  MSG msg;
  // One query a message: a dialog that is gone is not visible either.
  while (IsWindowVisible(dialog)) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      if (IsWindow(owner)) EnableWindow(owner, TRUE);
      PostQuitMessage(int(msg.wParam));
      return false;
    }
    dispatch_filtered(msg);
  }
  return true;
}

}  // namespace

bool window::run_modal() {
  HWND dialog = hwnd;
  if (!IsWindow(dialog)) return false;
  tool::handle<window> keep(this);
  RECT place{};
  GetWindowRect(dialog, &place);
  if (place.right <= place.left || place.bottom <= place.top) {
    html::debug_printf(html::debug_source::dom, html::debug_severity::error, "dialog window of zero size\n");
    return false;
  }
  ShowWindow(dialog, SW_SHOWNORMAL);
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner) UpdateWindow(owner);
  update_now();
  SetForegroundWindow(dialog);
  modal_collection c{dialog, this, {}};
  EnumThreadWindows(GetCurrentThreadId(), collect_owner, reinterpret_cast<LPARAM>(&c));
  for (HWND w : c.disabled) EnableWindow(w, FALSE);
  in_modal_run = true;
  pump_while_shown(dialog, owner);
  in_modal_run = false;
  enable_live(c.disabled);
  return has_close_value();
}

}  // namespace mswin
