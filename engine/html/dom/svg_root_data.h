// What an SVG root keeps about its user space: its intrinsic size, its "viewbox" and its
// "preserveaspectratio". The layout data of SVG roots carries one; SVG layout fills it.
#pragma once

#include <cstdint>

namespace html {

struct svg_root_data {
  // preserveAspectRatio bits.
  enum : int32_t {
    x_min = 0x01, x_max = 0x02, x_mid = 0x04, y_min = 0x08, y_max = 0x10, y_mid = 0x20,
    no_aspect = 0x40, slice = 0x80,
  };

  // The next update recomputes even when the style did not change.
  bool dirty = true;
  float width = 0, height = 0;
  float viewbox_x = 0, viewbox_y = 0, viewbox_width = 0, viewbox_height = 0;
  int32_t aspect = x_mid | y_mid;
};

}  // namespace html
