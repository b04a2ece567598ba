// Compile errors as tool::eval::parse_error exceptions.
#include "tool/eval/parse_errors.h"

#include <cstdarg>

#include "tool/eval/errors.h"
#include "tool/format/format.h"

namespace tool::eval {

void throw_parse_error(int code, int line, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  string message = vformat(format, arguments);
  va_end(arguments);
  throw parse_error{code, message, string(), line + 1};
}

}  // namespace tool::eval
