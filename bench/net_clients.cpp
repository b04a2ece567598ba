// The engine's network clients against the usual C clients, over the loopback to servers
// inside the benchmark: 1,000 keep-alive GETs of 1 KiB and one 100 MiB body through the
// engine's HTTP client and the system loader against libcurl's easy interface; 10,000
// WebSocket echo round trips of 1 KiB and one 16 MiB message against libwebsockets' client.
// The keep-alive GETs also go through a view's request pump to the loader engine option 18
// chooses, completions delivered on the view's thread; and libcurl's easy GETs also run on a
// pool thread of the loop, as the system loader's do, to tell the thread hops from the rest.
// Every client waits in its event loop's poll, none spins. Real time: all of them wait on
// sockets.
#include <benchmark/benchmark.h>
#include <libwebsockets.h>
#include <uv.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "canned_http.h"
#include "websocket_echo.h"
#include "api/engine_options.h"
#include "html/net/http_connection.h"
#include "html/net/websocket_connection.h"
#include "html/net/websocket_handshake.h"
#include "html/net/win_inet_task.h"
#include "html/view/view.h"
#include "ratio_reporter.h"
#include "tool/async/dispatch.h"

namespace {

using namespace canned_http;

constexpr int echoes = 10000;
constexpr size_t echo_size = 1024;
constexpr size_t message_size = size_t(16) << 20;

// The function-local static starts the server at the first call and keeps it for the rest of the
// process, so every HTTP row talks to the same port and nothing starts before a benchmark asks for
// a URL.
canned_server& http_server() {
  static canned_server s;
  return s;
}

std::string http_url(const char* path) { return "http://127.0.0.1:" + std::to_string(http_server().port()) + path; }

// Started at the first call, like the HTTP server, and shared by both WebSocket clients; each side
// is thus echoed by the same websocket_echo::serve.
loopback_server& ws_server() {
  static loopback_server s(&websocket_echo::serve);
  return s;
}

// Runs the thread's loop, waiting in its poll, until the condition holds.
template <class Condition>
void run_until(tool::async::dispatch* d, Condition done) {
  while (!done()) uv_run(d->uv_loop(), UV_RUN_ONCE);
  // The condition is tested before the first turn, so work that has already ended costs no poll.
  // UV_RUN_ONCE blocks when nothing is pending: a condition must be one that work on this loop
  // brings about, or the wait does not end.
  d->reap_finished();
}

// Sends through the engine's own connection code and turns the loop until the request is done. A
// failed request gives 0, which no caller takes for the expected body size, so failures surface as
// a short response.
size_t engine_get(tool::async::dispatch* d, const std::string& url) {
  tool::handle<html::request> r(new html::request(tool::chars(url.c_str()), html::request::raw_data));
  http::http_connection::send(r.ptr());
  run_until(d, [&] { return r->is_done(); });
  if (!r->ok) std::fprintf(stderr, "engine client: status %d\n", r->status);
  return r->ok ? r->data.length() : 0;
}

// Waits on the task rather than on the request, since the loader's work is tracked by the task
// that send() returns. The result has the same meaning as in engine_get, so both fit the same
// benchmark templates.
size_t loader_get(tool::async::dispatch* d, const std::string& url) {
  tool::handle<html::request> r(new html::request(tool::chars(url.c_str()), html::request::raw_data));
  http::system_loader_options options;
  // 128 MiB, or 134,217,728 bytes, leaves room above the 100 MiB body (104,857,600 bytes).
  options.response_limit = size_t(128) << 20;
  tool::handle<html::task> t = html::task::send(r.ptr(), options);
  run_until(d, [&] { return t->is_finished(); });
  return r->ok ? r->data.length() : 0;
}

// The client is a template argument, so the engine and the system loader run the very same loop.
// One iteration is the whole series of GETs, each awaited before the next is sent; the reported
// time is for the series, not for one request.
template <size_t (*get)(tool::async::dispatch*, const std::string&)>
void BM_keep_alive_gets(benchmark::State& state) {
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  std::string small = http_url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (get(d.ptr(), small) != small_size) state.SkipWithError("short response");
}

template <size_t (*get)(tool::async::dispatch*, const std::string&)>
void BM_100_mib(benchmark::State& state) {
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  std::string large = http_url("/large");
  for (auto _ : state)
    if (get(d.ptr(), large) != large_size) state.SkipWithError("short response");
  // Turns the time into a throughput: two iterations, for example, count as twice large_size. The
  // rate is per second of real time because the rows are registered with UseRealTime.
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
}

// The client is made before the timed loop and serves every GET, so its connection can be kept
// from one request to the next.
void BM_curl_easy_keep_alive_gets(benchmark::State& state) {
  curl_client client(true);
  std::string small = http_url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i)
      if (!client.get(small)) state.SkipWithError("failed");
}

// libcurl's easy interface with the system loader's threads: each GET on a pool thread of the
// loop, its end awaited in the loop. What the thread hops alone cost.
void BM_curl_easy_pool_keep_alive_gets(benchmark::State& state) {
  // What one GET shares between the loop's thread and the pool thread: the pool side writes ok,
  // the loop side writes done.
  struct pool_get {
    uv_work_t work;
    curl_client* client;
    const std::string* url;
    bool ok = false, done = false;
  };
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  curl_client client(true);
  std::string small = http_url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i) {
      pool_get g{{}, &client, &small};
      // libuv passes only the uv_work_t to both callbacks, so its data pointer leads back to g. g
      // can live on the stack because run_until does not return before the second callback, the
      // last to touch it, has set done.
      g.work.data = &g;
      uv_queue_work(
          d->uv_loop(), &g.work,
          [](uv_work_t* w) {
            // Runs on a pool thread. The curl client is still used by one thread at a time, as the
            // next GET is queued only after this one's completion has reached the loop.
            auto* p = static_cast<pool_get*>(w->data);
            p->ok = p->client->get(*p->url);
          },
          [](uv_work_t* w, int) { static_cast<pool_get*>(w->data)->done = true; });
      run_until(d.ptr(), [&] { return g.done; });
      if (!g.ok) state.SkipWithError("failed");
    }
}

void BM_curl_easy_100_mib(benchmark::State& state) {
  curl_client client(true);
  std::string large = http_url("/large");
  for (auto _ : state)
    if (!client.get(large)) state.SkipWithError("failed");
  state.SetBytesProcessed(int64_t(state.iterations() * large_size));
}

// A view without a document: its requests go to the network loader that engine option 18 chose
// when the view made it.
class bench_view : public html::view {
public:
  html::document* get_document() const override { return nullptr; }
};

// The argument is the value of the engine option: 1 is registered below as the engine's client, 0
// as the system loader.
template <uint64_t network_loader>
void BM_view_keep_alive_gets(benchmark::State& state) {
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  // Stored before the view exists, since the view reads the choice when it makes its loader; a
  // later store would not steer this row.
  engine_api::store_engine_option(engine_api::option::network_loader, network_loader);
  tool::handle<bench_view> v(new bench_view());
  std::string small = http_url("/small");
  for (auto _ : state)
    for (int i = 0; i < gets; ++i) {
      tool::handle<html::request> r(new html::request(tool::chars(small.c_str()), html::request::raw_data));
      v->load_request_async(r.ptr());
      // The condition does work of its own: it drains what was posted to the view, then looks at
      // delivered. In this order a completion posted during the last loop turn is seen before the
      // loop blocks in another poll.
      run_until(d.ptr(), [&] {
        v->drain_posted(false);
        return r->delivered;
      });
      if (!r->ok || r->data.length() != small_size) state.SkipWithError("short response");
    }
  v->abort_pending_requests();
  // The option outlives this function, so it goes back to 0 rather than leaving the 1 of the
  // engine row for whatever runs next.
  engine_api::store_engine_option(engine_api::option::network_loader, 0);
}

// Name() replaces the name made from the template arguments, and UseRealTime appends "/real_time"
// to it. The ratios in main look rows up by that full text, so a row renamed here must be renamed
// there too.
BENCHMARK_TEMPLATE(BM_view_keep_alive_gets, 1)->Name("BM_view_engine_keep_alive_gets")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_view_keep_alive_gets, 0)->Name("BM_view_loader_keep_alive_gets")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_keep_alive_gets, engine_get)->Name("BM_engine_keep_alive_gets")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_keep_alive_gets, loader_get)->Name("BM_loader_keep_alive_gets")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_pool_keep_alive_gets)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_100_mib, engine_get)->Name("BM_engine_100_mib")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_100_mib, loader_get)->Name("BM_loader_100_mib")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_curl_easy_100_mib)->UseRealTime()->Unit(benchmark::kMillisecond);

// The engine's WebSocket client as its owner sees it: messages counted as they arrive.
class counting_socket : public http::websocket_connection {
public:
  using websocket_connection::websocket_connection;
  bool opened = false;
  // A count rather than a flag, so that a wait can compare it with the value before its send and
  // needs no reset between echoes.
  size_t received = 0;
  size_t last_size = 0;

protected:
  void on_open() override { opened = true; }
  void on_binary(tool::bytes data) override {
    ++received;
    last_size = data.length;
  }
};

// Connects before the timed loop and closes after it, so only the echoes are timed. One message is
// under way at a time: each is sent only after the echo of the one before has come.
void engine_echoes(benchmark::State& state, size_t size, int count) {
  tool::handle<tool::async::dispatch> d(tool::async::dispatch::current());
  tool::handle<counting_socket> s(new counting_socket(d.ptr()));
  tool::url target(tool::chars(("ws://127.0.0.1:" + std::to_string(ws_server().port()) + "/").c_str()));
  s->set_target(target);
  s->connect(target.host, target.port, false);
  // Also ends when the connection dies, as on_open would then never come.
  run_until(d.ptr(), [&] { return s->opened || !s->is_alive(); });
  std::string message(size, 'm');
  tool::bytes payload(reinterpret_cast<const uint8_t*>(message.data()), message.size());
  for (auto _ : state)
    for (int i = 0; i < count; ++i) {
      // Taken before the send: with 5 messages received so far, the wait below ends when the count
      // leaves 5.
      size_t before = s->received;
      s->send_frame(payload, http::websocket_connection::binary);
      run_until(d.ptr(), [&] { return s->received != before || !s->is_alive(); });
      if (s->last_size != size) state.SkipWithError("short echo");
    }
  // The close is driven by the loop as well, so the loop is turned until the socket has finished,
  // before its handle is released.
  s->shutdown();
  run_until(d.ptr(), [&] { return s->is_finished(); });
}

// libwebsockets' client: one connection, a message written when the socket is writable, the
// echo assembled until its last fragment has come.
struct lws_peer {
  lws_context* context = nullptr;
  lws* wsi = nullptr;
  bool established = false;
  bool failed = false;
  std::vector<unsigned char> out;  // LWS_PRE bytes, then the message
  // Bytes waiting to be written from out; 0 means that nothing is pending.
  size_t to_send = 0;
  std::string message;
  size_t last_size = 0;
  size_t messages = 0;

  static int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    // The protocol has no per-session data (its size is 0), so the peer is found through the
    // context's user pointer, set in the constructor.
    auto* self = static_cast<lws_peer*>(lws_context_user(lws_get_context(wsi)));
    switch (reason) {
      case LWS_CALLBACK_CLIENT_ESTABLISHED:
        self->established = true;
        break;
      // Either event ends whichever wait is running, in the constructor or in echo(), both of
      // which test failed.
      case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      case LWS_CALLBACK_CLIENT_CLOSED:
        self->failed = true;
        break;
      case LWS_CALLBACK_CLIENT_RECEIVE:
        // The message is kept whole, as the engine's client hands it to its owner.
        self->message.append(static_cast<const char*>(in), len);
        // One call may bring only a part of a frame, and a frame only a part of a message. The
        // message is whole when the frame is the final one and none of its payload is still to
        // come.
        if (lws_is_final_fragment(wsi) && !lws_remaining_packet_payload(wsi)) {
          ++self->messages;
          self->last_size = self->message.size();
          // Without this the second 1 KiB echo would be measured as 2,048 bytes.
          self->message.clear();
        }
        break;
      case LWS_CALLBACK_CLIENT_WRITEABLE:
        // The socket can be reported writable with no message waiting, so to_send decides whether
        // there is anything to write.
        if (self->to_send) {
          // libwebsockets writes the frame header into the LWS_PRE bytes before the pointer it is
          // given, which is why the message starts that far into the buffer.
          lws_write(wsi, self->out.data() + LWS_PRE, self->to_send, LWS_WRITE_BINARY);
          // Cleared at once, so that a further writable event does not send the message twice.
          self->to_send = 0;
        }
        break;
      default:
        break;
    }
    return 0;
  }

  // Returns once the connection is established or has failed, which keeps the handshake out of the
  // timed loop. The buffer is filled once, for the largest message echo() may be asked to send.
  explicit lws_peer(size_t size) : out(LWS_PRE + size, 'm') {
    // Static because libwebsockets keeps using the table after the context is made; the empty
    // entry marks its end.
    static const lws_protocols protocols[] = {{"bench", &lws_peer::callback, 0, 65536, 0, nullptr, 0}, {}};
    lws_set_log_level(0, nullptr);
    lws_context_creation_info info{};
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.user = this;
    context = lws_create_context(&info);
    lws_client_connect_info ci{};
    ci.context = context;
    ci.address = "127.0.0.1";
    ci.port = ws_server().port();
    ci.path = "/";
    ci.host = ci.address;
    ci.origin = ci.address;
    // Only starts the connection. Its outcome comes through the callback, so the context is
    // serviced until one of the two flags is set.
    wsi = lws_client_connect_via_info(&ci);
    while (!established && !failed) lws_service(context, 0);
  }
  // Destroying the context closes the connection too. The callback may run during this call, and
  // the members it writes to still exist in the destructor's body.
  ~lws_peer() { lws_context_destroy(context); }

  // Sends the first size bytes of the prepared message and services the context until the echo is
  // whole. The size must not exceed the one given to the constructor, as out holds no more.
  bool echo(size_t size) {
    size_t before = messages;
    to_send = size;
    // Nothing is written here: this asks for a writable event, and the callback writes during
    // lws_service. to_send must be set by then.
    lws_callback_on_writable(wsi);
    while (messages == before && !failed) lws_service(context, 0);
    return !failed && last_size == size;
  }
};

void lws_echoes(benchmark::State& state, size_t size, int count) {
  lws_peer peer(size);
  for (auto _ : state)
    for (int i = 0; i < count; ++i)
      if (!peer.echo(size)) state.SkipWithError("connection lost");
}

void BM_engine_ws_echoes(benchmark::State& state) { engine_echoes(state, echo_size, echoes); }
void BM_lws_ws_echoes(benchmark::State& state) { lws_echoes(state, echo_size, echoes); }
void BM_engine_ws_16_mib(benchmark::State& state) { engine_echoes(state, message_size, 1); }
void BM_lws_ws_16_mib(benchmark::State& state) { lws_echoes(state, message_size, 1); }

BENCHMARK(BM_engine_ws_echoes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lws_ws_echoes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_engine_ws_16_mib)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lws_ws_16_mib)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // libcurl's global set-up comes before any handle is used and before the benchmarks start
  // threads.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return run_with_ratios(argc, argv, [](cpu_times& t) {
    // The first key is the numerator and the second the base, as in the label: 2 would mean that
    // the engine took twice as long as libcurl.
    t.print_ratio("engine client, 1,000 keep-alive GETs / libcurl easy", "BM_engine_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("system loader, 1,000 keep-alive GETs / libcurl easy", "BM_loader_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("libcurl easy on a pool thread, 1,000 keep-alive GETs / libcurl easy", "BM_curl_easy_pool_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    // Both sides here do their GETs off the loop's thread, so the cost of the hops largely cancels
    // out and what remains is the loader's own.
    t.print_ratio("system loader, 1,000 keep-alive GETs / libcurl easy on a pool thread", "BM_loader_keep_alive_gets/real_time",
                  "BM_curl_easy_pool_keep_alive_gets/real_time");
    t.print_ratio("view's pump, engine client, 1,000 keep-alive GETs / libcurl easy", "BM_view_engine_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("view's pump, system loader, 1,000 keep-alive GETs / libcurl easy", "BM_view_loader_keep_alive_gets/real_time",
                  "BM_curl_easy_keep_alive_gets/real_time");
    t.print_ratio("engine client, one 100 MiB body / libcurl easy", "BM_engine_100_mib/real_time", "BM_curl_easy_100_mib/real_time");
    t.print_ratio("system loader, one 100 MiB body / libcurl easy", "BM_loader_100_mib/real_time", "BM_curl_easy_100_mib/real_time");
    t.print_ratio("WebSocket, 10,000 echoes of 1 KiB / libwebsockets", "BM_engine_ws_echoes/real_time", "BM_lws_ws_echoes/real_time");
    t.print_ratio("WebSocket, one 16 MiB message / libwebsockets", "BM_engine_ws_16_mib/real_time", "BM_lws_ws_16_mib/real_time");
  });
}
