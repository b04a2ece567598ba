// A paint on a window's behalf: the window's painting flag and current surface are set for the
// scope and restored when it ends, whatever way it ends.
#pragma once

#include "platform/windows/window.h"

namespace d2d {

class painting_scope {
public:
  painting_scope(mswin::window& w, gool::graphics* g)
      : w_(w), previous_(w.current_graphics), was_painting_(w.painting) {
    w_.painting = true;
    w_.current_graphics = g;
  }
  ~painting_scope() {
    w_.painting = was_painting_;
    w_.current_graphics = previous_;
  }
  painting_scope(const painting_scope&) = delete;
  painting_scope& operator=(const painting_scope&) = delete;

private:
  mswin::window& w_;
  tool::handle<gool::graphics> previous_;
  bool was_painting_;
};

}  // namespace d2d
