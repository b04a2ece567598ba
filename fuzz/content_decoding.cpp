// Fuzzes the decoding of compressed response bodies: the first byte chooses gzip or deflate
// and one of three small bounds on the largest response; the rest is the body. A body is
// either decoded within the bound, with its header gone, or left as it came, with it.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "api/engine_options.h"
#include "html/markup/request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint64_t bounds_mib[] = {0, 1, 2};
  engine_api::store_engine_option(engine_api::option::largest_response, bounds_mib[(data[0] >> 1) % 3]);
  tool::handle<html::request> r(new html::request("http://f/", html::request::raw_data));
  r->response_headers.set("Content-Encoding", data[0] & 1 ? "deflate" : "gzip");
  tool::bytes body(data + 1, size - 1);
  r->data.assign(body);
  r->decode_content();
  bool decoded = !r->response_headers.exists("content-encoding");
  if (decoded && r->data.length() > engine_api::largest_response_bytes()) abort();
  if (!decoded && (r->data.length() != body.length || (body.length && std::memcmp(r->data.data(), body.start, body.length))))
    abort();
  return 0;
}
