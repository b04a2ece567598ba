// The task's life: made and queued on the view's thread, run on a pool thread, closed from
// either side.
#include "html/net/win_inet_task.h"

#include "tool/async/dispatch.h"

namespace html {

task::task(tool::async::dispatch* dispatcher, request* r, const http::system_loader_options& options)
    : tool::async::task(dispatcher), request_(r), options_(options) {}

task::~task() { close_connection(); }

tool::handle<task> task::send(request* r, const http::system_loader_options& options) {
  tool::handle<task> t(new task(tool::async::dispatch::current(), r, options));
  if (!t->start()) r->fail(0);
  return t;
}

void task::shutdown() {
  stopped_ = true;
  close_connection();
  tool::async::task::shutdown();
}

bool task::adopt_connection(HINTERNET connection) {
  if (HINTERNET old = connection_.exchange(connection)) InternetCloseHandle(old);
  // A shutdown between the connect and the exchange would have missed this handle.
  if (stopped_) close_connection();
  return !stopped_;
}

void task::close_connection() {
  if (HINTERNET old = connection_.exchange(nullptr)) InternetCloseHandle(old);
}

// A request whose task was stopped belongs to whoever stopped it.
void task::end(int32_t code, bool failed) {
  if (stopped_) return;
  if (failed)
    request_->fail(code);
  else
    request_->finish(code);
}

void task::run() {
  request& r = *request_;
  HINTERNET own = nullptr;
  if (!r.proxy_host.is_empty() && r.proxy_port != request::not_set)
    own = http::open_proxy_internet_handle(options_, r.proxy_host, r.proxy_port);
  HINTERNET internet = own ? own : http::shared_internet_handle(options_);
  if (!internet) {
    end(int32_t(GetLastError()), true);
  } else if (r.update_while_pending([&] {
               // Both handles decode the body as it arrives.
               r.decoded = true;
               r.prepare_for_send();
             })) {
    while (attempt(internet) == attempt_result::redirected) {}
  }
  close_connection();
  if (own) InternetCloseHandle(own);
}

void task::completed(bool cancelled) {
  if (cancelled && !stopped_) request_->fail(0);
}

const void* task::get_type_id() const { return tool::resource_x<task>::type_id(); }

bool task::is_of_type(const void* id) const { return id == task::get_type_id() || tool::async::task::is_of_type(id); }

}  // namespace html
