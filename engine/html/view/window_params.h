// What a new window tells its view: owner, debug and direction settings, kind, and the first
// document as a URL or as markup bytes with that URL for a base; for a window a script makes,
// also the script's values (parameters, its Window object), the document that opened it, the
// state it is shown in and the "direct" option.
#pragma once

#include <windef.h>

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace html {

class element;
class view;

struct window_params {
  window_params() = default;
  // The record of a window of that type with its style words.
  explicit window_params(uint16_t type) { set_kind(type); }
  // The type and the style words that go with it: 2 popup, 3 tool, 4 child, 5 frame, 6 dialog;
  // another type leaves the style words as they were.
  void set_kind(uint16_t type);

  tool::handle<view> parent;
  // 255 inherit, else 0 or 1.
  uint8_t debug = 255;
  // 255 not set, else 0 or 1.
  uint8_t rtl = 255;
  uint16_t kind = 0;
  uint8_t detached_from_owner = 0;
  // A script made the window without naming a parent, so its creating view became the parent;
  // modal loops leave such a parent enabled.
  uint8_t implicit_parent = 0;
  tool::string url;
  // The element of the document whose script asked for the window (its root): the window's
  // first request names it as initiator, so that its document judges what may be loaded and
  // passes its origin on. Null for windows that hosts make.
  tool::handle<element> opener;
  // The URL is the host's to vouch for (a standalone script's window, which no document opens).
  uint8_t host_asked = 0;
  // A script's values for the window, each the object value of the creating script's context:
  // the "parameters" it hands over and the Window object to bind to the view; else undefined.
  tool::value parameters;
  tool::value script_object;
  // The state the window is shown in after creation (the WINDOW_* values).
  int32_t state = 0;
  // The "direct" creation option: 255 not given, else 0 or 1.
  uint8_t direct = 255;
  // A script's virtual node to build the first document from (the window's "html" given as
  // JSX), as the object value of the creating script's context; else undefined.
  tool::value content;
  const uint8_t* data = nullptr;
  uint64_t data_length = 0;
  uint8_t layered = 0;
  uint8_t quit_on_destroy = 0;
  // The first rectangle, in device pixels: not_given, or given_as_zero that counts as 0.
  static constexpr int32_t not_given = INT32_MIN;
  static constexpr int32_t given_as_zero = INT32_MIN + 1;
  int32_t x = not_given;
  int32_t y = not_given;
  int32_t width = not_given;
  int32_t height = not_given;
  // 0 none, 1 to 9 on the work area, -1 to -9 on the parent window (numeric-keypad anchors).
  int32_t alignment = 0;
  // The monitor number; negative for the whole virtual screen.
  int32_t screen = not_given;

  // The native window: caption, place (x, y, width and height above; a client size when client_size
  // is set), parent handle (taken over the parent view's when use_parent_hwnd is
  // set), styles, and the host's window procedure with its parameter.
  tool::ustring caption;
  uint8_t client_size = 0;
  uint8_t use_parent_hwnd = 0;
  HWND parent_hwnd = nullptr;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  using host_window_proc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM, void* param, int* handled);
  host_window_proc host_proc = nullptr;
  void* host_param = nullptr;
  // The window draws without a redirection bitmap; the host asked with its creation message.
  uint8_t no_redirection = 0;
  uint8_t host_option = 0;
  uint8_t secondary_kind = 0;
};

}  // namespace html
