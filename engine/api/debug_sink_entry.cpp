// Where debug output goes: a window's own host sink, else the process-wide channel.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "html/view/debug_sink.h"
#include "tool/debug_output.h"

namespace engine_api {

void set_debug_sink(trovex_window window, void* param, trovex_debug_sink sink) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) {
    tool::set_debug_output(sink, param);
    return;
  }
  tool::handle<html::view_debug_output> replacement;
  if (sink) replacement = new html::window_debug_output(sink, param);
  v->run_on_ui_thread([v, replacement] { v->host_debug_sink = replacement; });
}

}  // namespace engine_api
