// The two network loaders a view can get (engine option 18): the system HTTP loader, which runs
// each request as a task on the event loop's pool, and the engine's own HTTP/1.1 client on this
// thread's loop, with the time limits of the engine options. Each names its task or connection
// the request's pending operation, so that an abort stops it; the engine's client also names
// its thread, on which no wait may block.
#include <thread>

#include "api/engine_options.h"
#include "html/markup/inet_client.h"
#include "html/net/http_connection.h"
#include "html/net/win_inet_task.h"

namespace html {

namespace {

http::system_loader_options system_loader_options_now() {
  http::system_loader_options options;
  options.connect_timeout_ms = DWORD(engine_api::get_engine_option(engine_api::option::connect_timeout));
  options.unknown_ca_policy = int(engine_api::get_engine_option(engine_api::option::unknown_authority));
  options.response_limit = engine_api::largest_response_bytes();
  return options;
}

http::time_limits client_time_limits_now() {
  using engine_api::get_engine_option;
  return {get_engine_option(engine_api::option::client_connect_timeout),
          get_engine_option(engine_api::option::client_idle_timeout),
          get_engine_option(engine_api::option::client_total_timeout)};
}

class win_inet_client : public inet_client {
public:
  void send(pump*, request* r) override {
    tool::handle<task> t = task::send(r, system_loader_options_now());
    if (t) r->pending_operation = t.ptr();
  }
  tool::chars get_type_name() const override { return tool::chars("html.win_inet_client"); }
};

class inet_client_internal : public inet_client {
public:
  void send(pump*, request* r) override {
    r->loader_thread = std::this_thread::get_id();
    tool::handle<http::http_connection> c =
        http::http_connection::send(r, engine_api::largest_response_bytes(), client_time_limits_now());
    if (c) r->pending_operation = c.ptr();
  }
  tool::chars get_type_name() const override { return tool::chars("http.inet_client_internal"); }
};

}  // namespace

tool::handle<inet_client> make_network_loader(uint64_t choice) {
  if (choice != 0) return new inet_client_internal();
  // The system loader needs its process-wide internet handle: without it there is no loader.
  if (!http::shared_internet_handle(system_loader_options_now())) return nullptr;
  return new win_inet_client();
}

}  // namespace html
