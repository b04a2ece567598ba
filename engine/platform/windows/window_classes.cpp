// Registration of the child window class and the registered messages, and the child window
// procedure: the central dispatcher first, then a destroy asked meanwhile, then the default.
#include "platform/windows/window_classes.h"

#include "gool/system_colors.h"
#include "platform/windows/application.h"
#include "platform/windows/dispatcher.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

registered_messages registered;
// Doubles as the registered flag: RegisterClassExW returns 0 on failure, so a later call may try
// again.
ATOM child_class_atom = 0;
HBRUSH child_class_brush = nullptr;

}  // namespace

const registered_messages& messages() { return registered; }

bool is_child_class_registered() { return child_class_atom != 0; }

bool register_child_class() {
  if (child_class_atom) return true;
  // Windows gives the same number for the same string to every process in the session, so these
  // messages can be exchanged between processes.
  registered.whois = RegisterWindowMessageW(u"TrovexWhois");
  registered.idle = RegisterWindowMessageW(u"TrovexIdle");
  registered.tray_callback = RegisterWindowMessageW(u"TrovexTrayCallback");
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = child_window_proc;
  wc.cbWndExtra = 8;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  child_class_brush = CreateSolidBrush(RGB(255, 255, 255));
  wc.hbrBackground = child_class_brush;
  wc.lpszClassName = child_class_name;
  child_class_atom = RegisterClassExW(&wc);
  if (system_functions::dwm_get_colorization_color().bind())
    gool::system_color_callback = &resolve_system_color;
  return child_class_atom != 0;
}

void unregister_child_class() {
  if (!child_class_atom) return;
  // Windows does not unregister a class that still has a window, so the child windows must be gone
  // before this runs.
  UnregisterClassW(child_class_name, GetModuleHandleW(nullptr));
  child_class_atom = 0;
  DeleteObject(child_class_brush);
  child_class_brush = nullptr;
  // Reset only while the callback is still this module's; a resolver installed by someone else
  // since then stays.
  if (gool::system_color_callback == &resolve_system_color) gool::system_color_callback = &gool::default_system_color;
}

LRESULT CALLBACK child_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  int handled = 0;
  LRESULT result = dispatch_window_message(hwnd, message, wparam, lparam, &handled);
  // Looked up after the dispatch, because the message itself may have attached or detached the
  // view. The handle keeps the view alive through destroy_window below; a window without a view
  // gives null and skips the block.
  tool::handle<html::view> v = html::view::from_hwnd(hwnd);
  if (auto* w = dynamic_cast<window*>(v.ptr())) {
    bool destroy;
    {
      tool::auto_lock guard(w->pump_lock);
      destroy = w->destroy_pending;
    }
    if (destroy) w->destroy_window();
  }
  if (!handled) result = DefWindowProcW(hwnd, message, wparam, lparam);
  return result;
}

}  // namespace mswin
