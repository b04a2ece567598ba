// Raising compile errors of CSS script: the message is formatted with the printf rules of the
// foundation ("%S" takes wide text) and the line is reported 1-based.
#pragma once

namespace tool::eval {

[[noreturn]] void throw_parse_error(int code, int line, const char* format, ...);

}  // namespace tool::eval
