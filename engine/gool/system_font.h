// The fonts of the system's non-client metrics by name: "system-caption", "system-menu",
// "system-status", and the message font for "system" and every other name.
#pragma once

#include "tool/text/slice.h"
#include "tool/text/string.h"

namespace gool {

struct system_font_info {
  tool::ustring family;
  float points = 0;
  int weight = 400;
  bool italic = false;
};

// False when the system does not answer its metrics.
bool system_font(tool::chars name, system_font_info& out);

}  // namespace gool
