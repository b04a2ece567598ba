// The two failures of CSS script: a compile error at a token and a run-time error at a line.
// Messages are formatted already; line is 1-based.
#pragma once

#include "tool/text/string.h"

namespace tool::eval {

struct parse_error {
  int code;
  string message;
  string source_name;
  int line;
};

struct eval_runtime_error {
  int code;
  string message;
  string source_name;
  int line;
};

// Run-time error codes of the machine's own limits.
enum runtime_limit_code { error_call_depth = 16, error_step_budget = 17 };

}  // namespace tool::eval
