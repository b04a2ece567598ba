// The frame of one reactor build: current in its context while the build runs, it collects the
// signals read meanwhile, so that the component element the build makes follows them.
#pragma once

#include "tool/containers/array.h"
#include "tool/resource.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/signal.h"

namespace qjs {

struct render_frame {
  explicit render_frame(context& c) : owner(c), previous(c.set_current(this)) {}
  ~render_frame() { owner.set_current(previous); }
  render_frame(const render_frame&) = delete;
  render_frame& operator=(const render_frame&) = delete;

  context& owner;
  render_frame* previous;
  tool::array<tool::handle<signal>> signals;
};

}  // namespace qjs
