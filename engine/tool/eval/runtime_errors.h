// Raising run-time errors of CSS script with the message of their code, formatted with the
// name involved, at the current line of the running program.
#pragma once

#include "tool/text/slice.h"

namespace tool::eval {

class conduit;

// Where a run is: the program and its current line (0-based; reported 1-based).
struct run_site {
  const conduit* program;
  int line;
  [[noreturn]] void fail(int code, wchars name = wchars()) const;
};

}  // namespace tool::eval
