// A text a host keeps with a window for its own use: stored in the system code page with the
// view, on the view's thread, and gone with it.
#include "api/entry_frame.h"
#include "api/window_entries.h"
#include "api/window_work.h"
#include "tool/text/string_convert.h"

namespace engine_api {

int32_t store_window_text(trovex_window window, const char16_t* text) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  tool::string narrow;
  tool::wide_to_ansi(narrow, wide_text(text));
  return run_window_work(v.ptr(), 0, [v, narrow] {
    v->host_text = narrow;
    return int32_t(1);
  });
}

}  // namespace engine_api
