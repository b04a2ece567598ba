// What "@debug" keeps in a context for stopping its scripts: the breakpoint handler, the
// breakpoints, the last stop that asked to step, and the file of the client's own code.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {

struct breakpoint {
  hatom file;
  int32_t line = 0;
};

struct breakpoint_state {
  hvalue handler;
  tool::array<breakpoint> breakpoints;
  hatom last_stop_file;
  int32_t last_stop_line = 0;
  int32_t stop_depth = 0;
  int32_t step_mode = 0;
  hatom peer_file;
  // Set while the handler runs: a stop it waits in never nests another.
  bool handler_running = false;

  void clear_last_stop() {
    last_stop_file.clear();
    last_stop_line = 0;
    stop_depth = 0;
  }
  void release() {
    handler.clear();
    breakpoints.clear();
    clear_last_stop();
    peer_file.clear();
  }
};

}  // namespace qjs
