// Input injected into a shown window through the testing API, each timed to the frame the
// window presents for it, and the values it leaves read back as text.
#pragma once

#include <string>

#include "frame_clock.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "shown_window.h"
#include "tool/text/text_ops.h"
#include "winapi_testing.h"

// The messages run for a while, as between a user's load and the first input: what the last
// window left to release and the new one's timers run before the input is timed.
inline void settle_messages() {
  for (auto until = clock_type::now() + std::chrono::milliseconds(300); clock_type::now() < until;) {
    pump_messages();
    Sleep(5);
  }
}

// The window with the page at the URL, the element of the id clicked into; null when either
// failed.
inline tool::handle<d2d::frame_window> focused_window(const std::string& url, int width, int height, const char16_t* id,
                                                      html::element*& focused) {
  tool::handle<d2d::frame_window> w = shown_window(url, width, height);
  html::document* d = w ? w->get_document() : nullptr;
  focused = d ? d->find_by_id(tool::wchars(id)) : nullptr;
  if (!focused) return nullptr;
  gool::rect box = focused->border_box(w.ptr(), 4);
  POINT p{box.left + 5, box.top + 5};
  ClientToScreen(w->get_hwnd(), &p);
  winapi_testing::click(p);
  settle_messages();
  UpdateWindow(w->get_hwnd());
  return w;
}

// Input given, its messages run and the frame presented; the milliseconds it took.
template <class Input>
double to_presented_frame(HWND hwnd, Input&& input) {
  auto started = clock_type::now();
  input();
  pump_messages();
  UpdateWindow(hwnd);
  return ms_since(started);
}

inline double key_to_frame(HWND hwnd, UINT virtual_key) {
  return to_presented_frame(hwnd, [virtual_key] { winapi_testing::press_key(virtual_key); });
}

// The element's value as the window reads it, in UTF-8.
inline std::string element_value_text(d2d::frame_window* w, html::element* e) {
  tool::value v;
  w->get_element_value(e, v);
  tool::string utf8 = tool::to_utf8_bom(v.to_string().to_slice(), false);
  return std::string(utf8.c_str(), utf8.length());
}
