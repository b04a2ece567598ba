// The frame-less window types a document may choose ("transparent", "solid",
// "solid-with-shadow", "extended"): the document as the window's frame for as long as the type
// holds, keeping the window's styles as they were before it so that they come back.
#pragma once

#include <windows.h>

#include "html/behaviors/window_frame_ctl.h"

namespace mswin {

class window_controls : public html::behavior::window_frame_ctl {
public:
  explicit window_controls(int mode) : mode(mode) {}
  tool::string get_name() const override { return tool::string("window-controls"); }

  // 1 transparent, 2 solid, 3 solid with shadow, 4 extended.
  int mode;
  LONG saved_style = 0;
  LONG saved_ex_style = 0;
  // Whether the window was layered before (tri-state: 255 not known).
  int32_t saved_layered = 255;
};

}  // namespace mswin
