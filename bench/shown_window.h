// A shown frame window at the screen's corner with a page loaded and painted, and the message
// pump that runs it: for the benchmarks that inject input and time it to the presented frame.
#pragma once

#include <string>

#include "html/markup/name_registries.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"

inline void pump_messages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The window with the URL loaded, its first frame presented; null when it failed.
inline tool::handle<d2d::frame_window> shown_window(const std::string& url, int width, int height) {
  // Without the built-in tags and properties no style applies.
  html::init_name_registries(true);
  mswin::application::instance();
  html::window_params params = mswin::frame_window_params({0, 0, width, height}, true);
  params.style = WS_POPUP;
  tool::handle<d2d::frame_window> w(new d2d::frame_window(params));
  w->create_window();
  HWND hwnd = w->get_hwnd();
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(hwnd, SW_SHOW);
  if (!w->load_url(tool::chars(url.data(), url.size()))) return nullptr;
  pump_messages();
  UpdateWindow(hwnd);
  return w;
}

inline void close_window(tool::handle<d2d::frame_window>& w) {
  w->unload_document(true);
  DestroyWindow(w->get_hwnd());
  pump_messages();
}
