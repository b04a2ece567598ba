// Writing a request: the request line, Host, the request's headers and its body, handed to
// the connection as one write; and sending it again to the location of a redirect.
#include <cstdio>

#include "html/net/http_connection.h"
#include "html/net/http_text.h"
#include "tool/async/dispatch.h"

namespace http {

namespace {

void append_request_text(tool::array<uint8_t>& out, tool::chars text) {
  out.append(reinterpret_cast<const uint8_t*>(text.start), text.length);
}

bool sends_body(const tool::string& method, const tool::array<uint8_t>& body) {
  return !body.is_empty() || !(method == "GET" || method == "HEAD");
}

bool is_redirect_status(int32_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A redirect elsewhere carries no credentials of the origin it leaves.
void drop_credentials(html::request& r, tool::url& next) {
  r.request_headers.remove("Authorization");
  r.request_headers.remove("Cookie");
  next.user.clear();
  next.password.clear();
}

}  // namespace

bool http_connection::is_request_line_safe(tool::chars text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c == ' ' || c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

void http_connection::send_request() {
  connected_once_ = true;
  html::request& r = *request_;
  r.prepare_for_send();
  // The request's data receives the response; the body stays here for a redirect.
  body_ = std::move(r.data);
  r.data.clear();
  if (sends_body(r.method, body_)) {
    char count[24];
    std::snprintf(count, sizeof count, "%zu", body_.length());
    r.request_headers.set(tool::string("Content-Length"), tool::string(count));
  }
  tool::string headers;
  if (!r.compose_headers(headers)) {
    request_.reset();  // the request failed on its header
    shutdown();
    return;
  }
  tool::string line = r.method;
  line += ' ';
  line += request_line_target(target_);
  line += " HTTP/1.1\r\nHost: ";
  // A literal IPv6 address is bracketed, as in the URL.
  bool bracket = target_.host.to_slice().contains(':');
  if (bracket) line += '[';
  line += target_.host;
  if (bracket) line += ']';
  char port[16];
  std::snprintf(port, sizeof port, ":%d\r\n", target_.port);
  line += port;
  append_request_text(output_, line);
  append_request_text(output_, headers);
  append_request_text(output_, "\r\n");
  output_.append(body_);
  on_written();
}

void http_connection::on_written() {
  note_activity();
  if (output_.is_empty()) {
    writing_ = false;
    return;
  }
  writing_ = true;
  write(output_);
  output_.clear();
}

bool http_connection::follow_redirect(tool::chars location) {
  html::request& r = *request_;
  if (!is_redirect_status(status_) || location.empty() || ++r.redirect_count > max_redirects) return false;
  tool::url next(tool::url::combine(target_.compose(), location));
  // Another scheme would be spoken to in HTTP: such a location is not followed.
  if (next.scheme != "http" && next.scheme != "https") return false;
  bool same_origin = next.scheme == target_.scheme && next.host == target_.host && port_of(next) == target_.port;
  if (!same_origin) drop_credentials(r, next);
  r.real_url = next.compose();
  r.data.clear();  // the redirect response's own body
  r.request_headers.remove("Content-Length");
  if (status_ == 303 && r.method != "HEAD") {
    // See Other is fetched with GET, without anything of the original body.
    r.method = "GET";
    r.parameters.clear();
    r.request_headers.remove("Content-Type");
  } else {
    r.data = body_;
  }
  tool::handle<http_connection> onward(new http_connection(get_dispatcher()));
  onward->response_limit_ = response_limit_;
  onward->limits_ = limits_;
  onward->request_started_ = request_started_;
  // An abort now stops the onward connection.
  r.pending_operation = onward.ptr();
  onward->start(&r);
  return true;
}

}  // namespace http
