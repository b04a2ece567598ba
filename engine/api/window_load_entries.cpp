// Loading a window's document through the function table: from a URL or path the host names,
// and from markup bytes the host holds (pushed as the data of a document request).
#include "api/entry_frame.h"
#include "api/load_url_target.h"
#include "api/window_entries.h"
#include "api/window_work.h"
#include "html/view/window_params.h"
#include "tool/text/string_convert.h"

namespace engine_api {

int32_t load_url(trovex_window window, const char16_t* url) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  tool::string target = load_url_target(wide_text(url));
  return run_window_work(v.ptr(), 0, [v, target] { return int32_t(v->load_url(target.to_slice())); });
}

int32_t load_html_bytes(trovex_window window, const uint8_t* bytes, uint32_t length, const char16_t* base_url) {
  tool::handle<html::view> v = resolve_window(window);
  if (!v) return 0;
  // The work owns its copy: a caller that gave up may free its bytes while the work still runs.
  tool::array<uint8_t> markup(tool::bytes(bytes, bytes ? length : 0));
  tool::string base;
  tool::wide_to_ansi(base, wide_text(base_url));
  return run_window_work(v.ptr(), 0, [v, markup, base] {
    html::window_params pushed;
    pushed.url = base;
    pushed.data = markup.data();
    pushed.data_length = markup.length();
    return int32_t(!markup.is_empty() && v->load_initial_document(pushed));
  });
}

}  // namespace engine_api
