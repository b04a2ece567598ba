// What a new window tells its view: owner, debug and direction settings, kind, and the first
// document as a URL or as markup bytes with that URL for a base.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class view;

struct window_params {
  tool::handle<view> parent;
  // 255 inherit, else 0 or 1.
  uint8_t debug = 255;
  // 255 not set, else 0 or 1.
  uint8_t rtl = 255;
  uint16_t kind = 0;
  uint8_t detached_from_owner = 0;
  tool::string url;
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
};

}  // namespace html
