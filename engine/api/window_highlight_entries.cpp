// The debugging highlight of a window through the function table, on the view's thread.
#include "api/element_geometry_entries.h"
#include "api/entry_frame.h"

namespace engine_api {

int32_t window_debug_highlight(trovex_window window, trovex_handle* out) {
  return window_element_entry(window, out, [](html::view* v) { return v->get_highlighted_element(); });
}

int32_t window_set_debug_highlight(trovex_window window, trovex_handle element) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return unknown_window;
  // A handle that names no element clears the highlight.
  return on_view_thread(v.ptr(), [v, e = resolve_element(element)] {
    v->highlight_element(e.ptr());
    return int32_t(ok);
  });
}

}  // namespace engine_api
