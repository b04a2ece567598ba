// The Windows window of a view: construction from the creation parameters, the native
// window's attachment, and the element behind a window or under the cursor.
#include "platform/windows/window.h"

#include "platform/windows/window_drop_target.h"

#include "html/dom/document.h"
#include "platform/windows/coordinates.h"
#include "platform/windows/window_classes.h"

namespace mswin {

// Ties a view to its native window and finds which element lies behind a window handle or the
// cursor. Attaching adjusts the window and records its kind before the base class takes the
// handle; detaching lets go of the delegate and icons before the base class does.
window::window(const html::window_params& creation) : params(creation) { set_window_kind(creation.kind); }

window::~window() {
  if (drop_faces) drop_faces->Release();
  window_cursor.reset();
}

void window::attach_hwnd(HWND handle) {
  // Class styles belong to the window class, so this reaches other windows of the same class too.
  SetClassLongW(handle, GCL_STYLE, LONG(GetClassLongW(handle, GCL_STYLE) | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
  is_child = (GetWindowLongW(handle, GWL_STYLE) & WS_CHILD) ? 1 : 0;
  qjs::xview::attach_hwnd(handle);
}

void window::detach_hwnd(HWND handle) {
  host_delegate.reset();
  destroy_made_icons();
  qjs::xview::detach_hwnd(handle);
}

html::element* window::element_from_hwnd(HWND other) {
  // The reply is a raw element pointer written through the message's parameter, which is only
  // usable within this process and thread.
  if (!hwnd || GetWindowThreadProcessId(other, nullptr) != GetWindowThreadProcessId(hwnd, nullptr)) return nullptr;
  html::element* shown = nullptr;
  if (SendMessageW(other, messages().whois, 0, reinterpret_cast<LPARAM>(&shown)) != whois_answer) return nullptr;
  return shown;
}

html::element* window::element_under_cursor() {
  POINT p{};
  if (!hwnd || !GetCursorPos(&p)) return nullptr;
  HWND under = WindowFromPoint(p);
  html::element* candidate = under == hwnd ? get_document() : element_from_hwnd(under);
  if (!candidate || candidate->get_document_view() != this) return nullptr;
  screen_to_window(hwnd, p, get_window_controls_mode() == 0);
  return html::view::element_under_cursor({p.x, p.y});
}

}  // namespace mswin
