// A batch of input work on a view: the end of a scope asked to flush (pointer presses and
// moves, keys, timers, idle passes) brings the view up to date and the hover with it.
#pragma once

#include "tool/resource.h"

namespace html {

class view;

class input_batch_scope {
public:
  input_batch_scope(view* v, bool flush);
  ~input_batch_scope();
  input_batch_scope(const input_batch_scope&) = delete;
  input_batch_scope& operator=(const input_batch_scope&) = delete;

private:
  tool::handle<view> v;
  bool flush;
};

}  // namespace html
