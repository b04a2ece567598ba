// The run-time error messages of the machine, by code.
#include "tool/eval/runtime_errors.h"

#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/format/format.h"

namespace tool::eval {
namespace {

// Turns an error code into a thrown eval_runtime_error. The code is the index into this table, so
// entries must keep their places; fail formats the entry with the name and adds the program's
// source name and 1-based line.
const char* const messages[] = {
    "",
    "is not a number",
    "attribute '%S' not found or is read only",
    "attribute '%S' not found",
    "state flag '%S' not found or is read only",
    "state flag '%S' not found",
    "function '%S' not found",
    "bad length unit value",
    "event '%S' not found",
    "left side is not enumerable",
    "is not a function",
    "constant '%S' not found",
    "wrong number of arguments",
    "attempt to get/set attribute '%S' on null",
    "attempt to get/set property '%S' on null",
    "attempt to get/set state '%S' on null",
    "calls are nested too deeply",
    "evaluation takes too many steps",
};

}  // namespace

void run_site::fail(int code, wchars name) const {
  // A code of zero or less, or past the table, gives an empty message.
  const char* format = code > 0 && size_t(code) < std::size(messages) ? messages[code] : "";
  // The copy gives "%S" the zero-terminated text it reads to.
  ustring text(name);
  string message = tool::format(format, text.c_str());
  throw eval_runtime_error{code, message, program ? program->source_name : string(), line + 1};
}

}  // namespace tool::eval
