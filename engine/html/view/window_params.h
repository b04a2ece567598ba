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
};

}  // namespace html
