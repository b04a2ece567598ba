// The dispatcher's creation path: a window that a host created with an engine class gets its
// view when WM_CREATE (or WM_INITDIALOG) arrives.
#include "platform/windows/application.h"
#include "platform/windows/dispatcher.h"
#include "platform/windows/system_functions.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

constexpr WPARAM creation_host_signature = 0xC0DADEFA;
constexpr uint16_t creation_frame_kind = 5, creation_child_kind = 4;

// The view of the creation record's parent window, when it is one of this thread's.
tool::handle<html::view> creation_parent_view(HWND hwnd, LPARAM lparam) {
  auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
  HWND parent = create ? create->hwndParent : GetParent(hwnd);
  if (!parent || GetWindowThreadProcessId(parent, nullptr) != GetCurrentThreadId()) return nullptr;
  return html::view::from_hwnd(parent);
}

}  // namespace

LRESULT dispatch_creation(HWND hwnd, WPARAM wparam, LPARAM lparam) {
  if (html::view::from_hwnd(hwnd)) return 0;
  LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  if (system_functions::wts_register_session_notification().bind())
    system_functions::wts_register_session_notification()(hwnd, 0);
  html::window_params params;
  params.kind = (style & WS_CHILD) ? creation_child_kind : creation_frame_kind;
  params.secondary_kind = 0;
  params.no_redirection = (ex_style & WS_EX_NOREDIRECTIONBITMAP) ? 1 : 0;
  params.rtl = (ex_style & WS_EX_LAYOUTRTL) ? 1 : 0;
  params.parent = creation_parent_view(hwnd, lparam);
  params.host_option = wparam == creation_host_signature ? 1 : 0;
  application* app = application::instance();
  tool::handle<window> w = app ? app->create_window_object(params) : nullptr;
  if (!w) return -1;
  w->set_hwnd(hwnd);
  w->apply_creation_params(params);
  w->reset_resolution();
  return 0;
}

}  // namespace mswin
