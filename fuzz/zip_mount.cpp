// Fuzzes mounting zip archives that arrive as request data: the first byte chooses the item
// named after "#" in the URL (none, an index name, or another), the rest is the archive. A
// mounted archive serves the entry document that became the request's data.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "api/engine_options.h"
#include "html/markup/request.h"
#include "html/view/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const bool bounded = engine_api::store_engine_option(engine_api::option::largest_response, 1);
  (void)bounded;
  const char* urls[] = {"http://f/a.zip", "http://f/a.zip#index.htm", "http://f/a.zip#dir/page.htm", "http://f/a.zip#"};
  tool::handle<html::view> v(new html::view());
  tool::handle<html::request> r(new html::request(urls[data[0] % 4], html::request::document_data));
  r->data.assign(tool::bytes(data + 1, size - 1));
  bool mounted = v->mount_archive_data(r.ptr()) && !r->real_url.is_empty();
  if (!mounted) return 0;
  tool::array<uint8_t> served;
  if (!v->find_mounted_data(r->real_url, served)) abort();
  if (served.length() != r->data.length() || (served.length() && std::memcmp(served.data(), r->data.data(), served.length())))
    abort();
  return 0;
}
