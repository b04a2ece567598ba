// The debug-output channel: the {callback, parameter} pair behind a lock, so that a host
// replacing it never races a thread that reports.
#include "tool/debug_output.h"

#include <debugapi.h>

#include <cstdarg>

#include "tool/format/format.h"
#include "tool/lock.h"
#include "tool/text/string.h"
#include "tool/text/string_convert.h"

namespace tool {

namespace {

struct channel {
  mutex lock;
  debug_output output{debug_output_to_system, nullptr};
};

channel& the_channel() {
  static channel* c = new channel;  // never destroyed: reports may come during process exit
  return *c;
}

}  // namespace

void set_debug_output(debug_output_callback callback, void* parameter) {
  channel& c = the_channel();
  auto_lock guard(c.lock);
  c.output = {callback, parameter};
}

debug_output get_debug_output() {
  channel& c = the_channel();
  auto_lock guard(c.lock);
  return c.output;
}

void debug_output_to_system(void*, unsigned, unsigned, const char16_t* text, unsigned length) {
  // Always copied: the text need not be terminated, nor readable past its length.
  ustring terminated(text, length);
  OutputDebugStringW(terminated.c_str());
}

void debug_output_text(unsigned subsystem, unsigned severity, wchars text) {
  debug_output out = get_debug_output();
  if (out.callback) out.callback(out.parameter, subsystem, severity, text.start, unsigned(text.length));
}

void debug_printf(unsigned subsystem, unsigned severity, const char* format, ...) {
  if (!get_debug_output().callback) return;
  va_list arguments;
  va_start(arguments, format);
  string text = vformat(format, arguments);
  va_end(arguments);
  ustring wide;
  ansi_to_wide(wide, text);
  debug_output_text(subsystem, severity, wide);
}

}  // namespace tool
