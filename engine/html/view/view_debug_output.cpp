// The view's debug output: the attached sink, else the direct output (the host's sink, else the
// process channel); in debug mode the last 200 messages are kept for the first sink attached.
#include "html/view/debug_sink.h"
#include "html/view/view.h"
#include "tool/debug_output.h"

namespace html {

void view::debug_output_utf8(int source, int severity, tool::bytes text) {
  tool::ustring wide = tool::ustring::construct_utf8(text);
  debug_output(source, severity, wide.to_slice());
}

void view::debug_output(int source, int severity, tool::wchars text) {
  if (debug_sink) {
    // A message the sink itself issues takes the other way, not back into the sink.
    tool::handle<view_debug_output> sink = std::move(debug_sink);
    sink->output(source, severity, text);
    if (!debug_sink) debug_sink = std::move(sink);
    return;
  }
  debug_output_direct(source, severity, text);
  if (!is_debug_mode()) return;
  debug_record& r = debug_queue[debug_write];
  r.subsystem = source;
  r.severity = severity;
  r.text = tool::ustring(text);
  debug_write = (debug_write + 1) % debug_queue_size;
  if (debug_full) {
    debug_read = (debug_read + 1) % debug_queue_size;
  } else if (++debug_count == debug_queue_size) {
    debug_full = true;
  }
}

void view::debug_output_direct(int source, int severity, tool::wchars text) {
  if (host_debug_sink)
    host_debug_sink->output(source, severity, text);
  else
    tool::debug_output_text(unsigned(source), unsigned(severity), text);
}

void view::set_debug_output(view_debug_output* sink) {
  debug_sink = sink;
  while (debug_count != 0 && debug_sink) {
    debug_record r = std::move(debug_queue[debug_read]);
    debug_read = (debug_read + 1) % debug_queue_size;
    --debug_count;
    debug_full = false;
    tool::handle<view_debug_output> keep = debug_sink;
    keep->output(r.subsystem, r.severity, r.text.to_slice());
  }
}

}  // namespace html
