// A series of changes to a window's appearance: while one is open the window keeps its surface;
// when the last one ends the window takes a transparent surface or an opaque one as its frame,
// blur-behind and root background now ask, and repaints.
#pragma once

#include "tool/resource.h"

namespace html {

class view;

class view_batch {
public:
  explicit view_batch(view* v);
  ~view_batch();
  view_batch(const view_batch&) = delete;
  view_batch& operator=(const view_batch&) = delete;

private:
  tool::handle<view> view_;
};

}  // namespace html
