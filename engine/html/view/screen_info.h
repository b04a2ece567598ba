// One screen as scripts and the view see it: the monitor's and the work area's rectangles,
// whether it is the primary one, its name, and its resolution when known.
#pragma once

#include "gool/geom.h"
#include "tool/text/string.h"

namespace html {

struct screen_info {
  gool::rect monitor;
  gool::rect work_area;
  bool primary = false;
  tool::ustring device_name;
  // Left as they were when the monitor's resolution is unknown.
  int dpi_x = 96;
  int dpi_y = 96;
};

}  // namespace html
