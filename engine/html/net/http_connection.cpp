// The connection's life between requests: choosing an idle connection of this thread for a
// request, starting a request on it, going idle after a keep-alive response and closing.
#include "html/net/http_connection.h"

#include <http_parser.h>

#include "html/net/http_text.h"
#include "tool/async/dispatch.h"
#include "tool/time/ticks.h"

namespace http {

using tool::async::dispatch;
using tool::async::entity;

int32_t http_connection::port_of(const tool::url& u) {
  if (u.port) return u.port;
  return u.scheme == "https" ? 443 : 80;
}

http_connection::http_connection(dispatch* dispatcher) : pipe_connection(dispatcher), parser_(new ::http_parser{}) {
  http_parser_init(parser_.get(), HTTP_RESPONSE);
  parser_->data = this;
}

http_connection::~http_connection() = default;

tool::handle<http_connection> http_connection::send(html::request* r, size_t response_limit, time_limits limits) {
  dispatch* d = dispatch::current();
  tool::url target = r->parse_target_url();
  tool::handle<http_connection> chosen;
  // The list holds the newest entity first.
  entity* root = d->root();
  for (tool::l2elem<entity>* e = root->next(); e != root && !chosen; e = e->next()) {
    entity* candidate = e->item();
    if (!candidate->is_of_type(tool::resource_x<http_connection>::type_id())) continue;
    auto* c = static_cast<http_connection*>(candidate);
    if (c->is_idle_for(target)) chosen = c;
  }
  if (!chosen) chosen = new http_connection(d);
  chosen->response_limit_ = response_limit;
  chosen->limits_ = limits;
  chosen->request_started_ = tool::ticks_ms();
  chosen->start(r);
  return chosen;
}

bool http_connection::is_idle_for(const tool::url& target) {
  if (get_state() != connected || !idle_timer_ || request_) return false;
  // The idle delay is measured on the process clock as well, so that a connection past it is
  // never reused even when its timer has not fired yet.
  if (tool::ticks_ms() - idle_since_ >= idle_close_ms) {
    shutdown();
    return false;
  }
  return target_.scheme == target.scheme && target_.host == target.host && target_.port == port_of(target);
}

void http_connection::start(html::request* r) {
  tool::url target = r->parse_target_url();
  target.port = port_of(target);
  // A method or target that would break the request line is never sent.
  if (!is_request_line_safe(r->method) || !is_request_line_safe(request_line_target(target))) {
    r->fail(0);
    return;
  }
  begin_response(r);
  target_ = std::move(target);
  note_activity();
  watch_time();
  if (connected_once_) {
    send_request();
    return;
  }
  connect(target_.host, target_.port, target_.scheme == "https");
}

void http_connection::begin_response(html::request* r) {
  http_parser_init(parser_.get(), HTTP_RESPONSE);
  parser_->data = this;
  reset_message();
  stop_timer(idle_timer_);
  request_ = r;
  head_request_ = r->method == "HEAD";
}

void http_connection::on_connected() {
  note_activity();
  watch_time();  // from here the idle limit applies
  send_request();
}

void http_connection::go_idle() {
  stop_timer(watch_timer_);
  stop_timer(idle_timer_);
  idle_since_ = tool::ticks_ms();
  tool::weak_handle<http_connection> self(this);
  idle_timer_ = new tool::async::timer(
      get_dispatcher(),
      [self] {
        if (http_connection* c = self.ptr()) c->shutdown();
      },
      idle_close_ms);
}

void http_connection::stop_timer(tool::handle<tool::async::timer>& timer) {
  if (tool::handle<tool::async::timer> t = std::move(timer)) t->shutdown();
}

void http_connection::end_request(int32_t code, bool failed) {
  stop_timer(watch_timer_);
  tool::handle<html::request> r = std::move(request_);
  if (!r) return;
  if (failed)
    r->fail(code);
  else
    r->finish(code);
}

void http_connection::shutdown() {
  stop_timer(idle_timer_);
  stop_timer(watch_timer_);
  request_.reset();
  close();
}

void http_connection::on_error(int code) { end_request(0, true); }

const void* http_connection::get_type_id() const { return tool::resource_x<http_connection>::type_id(); }

bool http_connection::is_of_type(const void* id) const {
  return id == http_connection::get_type_id() || pipe_connection::is_of_type(id);
}

}  // namespace http
