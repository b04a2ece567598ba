// Fuzzes documents loaded into a view from arbitrary bytes through the markup stream: the input
// becomes the first document (kept text on when the first byte is odd), its posted events are
// drained, then the bytes after the first half load again as a second document, replacing it,
// and the view ends as its window would.
#include <cstdint>

#include "html/dom/document.h"
#include "html/markup/name_registries.h"
#include "html/markup/request.h"
#include "html/view/view.h"

namespace {

void view_loading_load(html::view* v, tool::bytes bytes) {
  tool::handle<html::request> r(new html::request("file:///fuzz/page.htm", html::request::document_data));
  r->data.assign(bytes);
  v->load_request(r.ptr());
  v->do_idle();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  html::init_name_registries(true);
  tool::handle<html::view> v(new html::view());
  v->set_debug_mode(data[0] & 1);
  tool::bytes all(data + 1, size - 1);
  view_loading_load(v.ptr(), all);
  view_loading_load(v.ptr(), all.sub(all.length / 2));
  v->on_destroy();
  return 0;
}
