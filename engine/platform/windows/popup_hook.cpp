// The thread's WH_GETMESSAGE hook of popups: every message taken from the queue is offered to
// the popup filter of the thread's views that show popups, newest view first. The hook lives
// in a thread-local slot from the first popup of the thread until a window goes while none is
// open. The menu-loop mark is per thread and belongs to one popup window.
#include "html/view/view_registry.h"
#include "platform/windows/popup.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

thread_local HWND menu_loop_popup = nullptr;

DWORD popup_hook_slot() {
  static const DWORD slot = TlsAlloc();
  return slot;
}

HHOOK current_popup_hook() { return static_cast<HHOOK>(TlsGetValue(popup_hook_slot())); }

// The calling thread's engine windows that list popups, newest first.
tool::array<tool::handle<window>> thread_windows_with_popups() {
  tool::array<tool::handle<window>> out;
  tool::array<tool::handle<html::view>> views = html::calling_thread_views();
  DWORD thread = GetCurrentThreadId();
  for (size_t i = views.length(); i-- > 0;) {
    auto* w = dynamic_cast<window*>(views[i].ptr());
    if (!w || !w->get_hwnd() || GetWindowThreadProcessId(w->get_hwnd(), nullptr) != thread) continue;
    tool::auto_lock guard(w->pending_lock);
    if (!w->popups.is_empty()) out.push(tool::handle<window>(w));
  }
  return out;
}

}  // namespace

void install_popup_hook() {
  if (current_popup_hook()) return;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, popup_message_hook, nullptr, GetCurrentThreadId());
  if (hook && !TlsSetValue(popup_hook_slot(), hook)) UnhookWindowsHookEx(hook);
}

void remove_unused_popup_hook() {
  HHOOK hook = current_popup_hook();
  if (!hook || !thread_windows_with_popups().is_empty()) return;
  if (!TlsSetValue(popup_hook_slot(), nullptr)) return;
  UnhookWindowsHookEx(hook);
}

bool has_popup_hook() { return current_popup_hook() != nullptr; }

LRESULT CALLBACK popup_message_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code >= 0 && wparam == PM_REMOVE && lparam) {
    MSG& msg = *reinterpret_cast<MSG*>(lparam);
    for (const tool::handle<window>& w : thread_windows_with_popups())
      if (w->filter_popup_message(msg)) return 1;
  }
  return CallNextHookEx(current_popup_hook(), code, wparam, lparam);
}

void enter_menu_loop(HWND popup_window) { menu_loop_popup = popup_window; }

void exit_menu_loop(HWND popup_window) {
  if (menu_loop_popup == popup_window) menu_loop_popup = nullptr;
}

bool in_menu_loop() { return menu_loop_popup != nullptr; }

}  // namespace mswin
