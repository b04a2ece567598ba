/*
 * Formats a printf-style message as UTF-8, widens it and passes it to one receiver, the view or
 * the process channel.
 */
#include "html/view/debug_printf.h"

#include <cstdarg>

#include "html/view/current_view.h"
#include "tool/debug_output.h"
#include "tool/format/format.h"
#include "tool/text/string.h"

namespace html {

void debug_printf(int source, int severity, const char* format, ...) {
  // Looked up per thread: a message from a thread without a current view goes to the process
  // channel.
  view* v = current_view();
  if (!v && !tool::get_debug_output().callback) return;  // nobody listens: nothing to format
  va_list arguments;
  va_start(arguments, format);
  tool::string text = tool::vformat(format, arguments);
  va_end(arguments);
  tool::ustring wide = tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text.c_str()), text.length()));
  if (v)
    v->debug_output(source, severity, wide);
  else
    tool::debug_output_text(unsigned(source), unsigned(severity), wide);
}

}  // namespace html
