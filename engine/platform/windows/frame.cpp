// Creation of a frame's native window: the place from the parameters (CW_USEDEFAULT when the
// size is not given, grown by the frame when a client size is given), CreateWindowExW with the
// window object as creation data, then attachment, the creation parameters and the first
// rectangle unless the window was placed meanwhile; and the end of a dialog.
#include "platform/windows/frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gool/geom_limits.h"

namespace mswin {

namespace {

bool frame_is_set(int32_t v) { return v != html::window_params::not_given && v != html::window_params::given_as_zero; }

// "CreateWindowEx failed with error N: " and the system's text for N, on one line.
void frame_report_failure(DWORD error) {
  WCHAR system_text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
                 error, 0, system_text, 256, nullptr);
  char reason[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, system_text, -1, reason, sizeof reason, nullptr, nullptr);
  char text[640];
  std::snprintf(text, sizeof text, "%s failed with error %d: %s", "CreateWindowEx", int(error), reason);
  WCHAR wide[640] = {};
  MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 640);
  MessageBoxW(nullptr, wide, u"Error", MB_OK | MB_ICONERROR);
}

// The distance between two edges, however they lie, within the 32-bit range.
int span(int a, int b) { return int(std::min<int64_t>(std::abs(int64_t(b) - a), INT32_MAX)); }

}  // namespace

html::window_params frame_window_params(const gool::rect& place, bool client) {
  html::window_params params;
  params.kind = 5;
  params.style = WS_OVERLAPPEDWINDOW;
  if (!place.is_empty()) {
    params.x = place.left;
    params.y = place.top;
    params.width = place.width();
    params.height = place.height();
    params.client_size = client ? 1 : 0;
  }
  return params;
}

void destroy_dialog_window(window& w) {
  HWND hwnd = w.get_hwnd();
  if (!hwnd) return;
  HWND owner = GetWindow(hwnd, GW_OWNER);
  if (owner) EnableWindow(owner, TRUE);
  w.window::destroy_window();
  if (owner && IsWindow(owner)) SetActiveWindow(owner);
}

bool create_frame_native_window(window& w, frame_state& state, const WCHAR* class_name) {
  const html::window_params& params = w.params;
  state.host_proc = params.host_proc;
  state.host_param = params.host_param;
  state.creating = true;
  state.close_requested = false;
  HWND parent = params.parent_hwnd;
  if (params.parent && !params.use_parent_hwnd) parent = params.parent->get_hwnd();
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
  if (frame_is_set(params.width) && frame_is_set(params.height) && params.width >= 1 && params.height >= 1) {
    x = frame_is_set(params.x) ? params.x : 0;
    y = frame_is_set(params.y) ? params.y : 0;
    gool::rect place = gool::rect_at({x, y}, {params.width, params.height});
    RECT r{place.left, place.top, place.right, place.bottom};
    if (params.client_size) AdjustWindowRectEx(&r, params.style, FALSE, params.ex_style);
    x = r.left;
    y = r.top;
    width = span(r.left, r.right);
    height = span(r.top, r.bottom);
  }
  HWND hwnd = CreateWindowExW(params.ex_style, class_name, params.caption.c_str(), params.style, x, y, width, height,
                              parent, nullptr, GetModuleHandleW(nullptr), static_cast<html::view*>(&w));
  if (!hwnd) {
    frame_report_failure(GetLastError());
    return false;
  }
  if (state.close_requested) return false;
  state.creating = false;
  w.set_hwnd(hwnd);
  w.apply_creation_params(params);
  // The document's bytes belong to the caller: they are read by now; the script's values and
  // the opener went to the view and its first document, which hold them from now on.
  w.params.data = nullptr;
  w.params.data_length = 0;
  w.params.parameters = tool::value();
  w.params.script_object = tool::value();
  w.params.opener = nullptr;
  if (!window::tri_state_true(w.placement_set)) {
    gool::rect r = w.compute_initial_window_rect(params);
    w.placing_first_rect = true;
    SetWindowPos(hwnd, nullptr, r.left, r.top, span(r.left, r.right), span(r.top, r.bottom),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    w.placing_first_rect = false;
  }
  return true;
}

}  // namespace mswin
