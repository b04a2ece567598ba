// What scrollbars, behaviors and scrolling code read of an element's scrollable geometry: the
// scroll position, the visible area and the scrollable content rectangle.
#pragma once

#include "gool/geom.h"

namespace html {

struct scroll_info {
  gool::point position;
  gool::size viewport;
  gool::rect content;
};

}  // namespace html
