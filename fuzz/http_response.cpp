// Fuzzes the engine's HTTP client with response bytes: the same bytes whole and cut at two
// points the input chooses end the request the same way (status, ok, body, headers), for GET
// and HEAD; any end of the stream finishes or fails it, and nothing grows past the bound.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cut_points.h"
#include "html/net/http_connection.h"
#include "tool/async/dispatch.h"

namespace {

class fed_connection : public http::http_connection {
public:
  using http_connection::http_connection;
  void begin(html::request* r) { begin_response(r); }
  void feed_bytes(const uint8_t* p, size_t n) { on_data(tool::bytes(p, n)); }
  void end_stream() { on_closed(); }
};

struct outcome {
  bool done;
  int32_t status;
  bool ok;
  std::string body;
  std::string headers;
  bool operator==(const outcome&) const = default;
};

constexpr size_t fuzz_response_limit = http::default_response_limit;

outcome run(const uint8_t* data, size_t size, size_t cut1, size_t cut2, bool head) {
  tool::async::dispatch* d = tool::async::dispatch::current();
  tool::handle<html::request> r(new html::request("http://127.0.0.1/", html::request::raw_data));
  r->method = head ? "HEAD" : "GET";
  r->redirect_count = http::http_connection::max_redirects;  // redirects end here, unfollowed
  {
    tool::handle<fed_connection> c(new fed_connection(d));
    c->begin(r.ptr());
    size_t cuts[] = {0, cut1, cut2, size};
    for (int i = 0; i < 3; ++i) c->feed_bytes(data + cuts[i], cuts[i + 1] - cuts[i]);
    c->end_stream();
    c->shutdown();
  }
  d->pump();
  if (r->data.length() > fuzz_response_limit) std::abort();
  outcome o{r->is_done(), r->status, r->ok, std::string(reinterpret_cast<const char*>(r->data.data()), r->data.length()), {}};
  for (const auto& h : r->response_headers.items()) {
    o.headers += h.key.text.c_str();
    o.headers += '\n';
    o.headers += h.val.c_str();
    o.headers += '\n';
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  bool head = data[0] & 1;
  ++data;
  --size;
  cut_points cuts;
  if (!take_cut_points(data, size, cuts)) return 0;
  outcome whole = run(data, size, size, size, head);
  outcome cut = run(data, size, cuts.first, cuts.second, head);
  if (!whole.done || !(whole == cut)) std::abort();
  return 0;
}
