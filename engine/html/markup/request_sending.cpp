// What both network loaders send for a request: the target URL with a GET's parameters in its
// query, the default headers, the body (the bytes given, else the parameters as a form) and
// the header block. A header that could split the request is refused before anything is sent.
#include <wininet.h>

#include "html/markup/request.h"
#include "html/markup/user_agent.h"
#include "html/view/debug_printf.h"
#include "tool/format/format.h"
#include "tool/text/ascii.h"

namespace html {

namespace {

// RFC 9110's token characters.
bool is_token_char(char c) {
  if (tool::ascii::is_letter(c) || tool::ascii::is_digit(c)) return true;
  for (const char* p = "!#$%&'*+-.^_`|~"; *p; ++p)
    if (c == *p) return true;
  return false;
}

bool is_token(tool::chars name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!is_token_char(c)) return false;
  return true;
}

bool breaks_lines(tool::chars text) { return text.contains('\r') || text.contains('\n') || text.contains('\0'); }

}  // namespace

tool::string request::encode_params() const {
  tool::string out;
  for (size_t i = 0; i < parameters.length(); ++i) {
    if (i) out += '&';
    out += tool::url::escape_component(parameters[i].first.to_slice()).to_slice();
    out += '=';
    out += tool::url::escape_component(parameters[i].second.to_slice()).to_slice();
  }
  return out;
}

tool::url request::parse_target_url() const {
  tool::url target(get_effective_url().to_slice());
  if (method == "GET" && !parameters.is_empty()) {
    if (!target.query.is_empty()) target.query += '&';
    target.query += encode_params().to_slice();
  }
  return target;
}

void request::prepare_for_send() {
  request_headers.set("Accept-Encoding", "gzip, deflate");
  // The process's text as it is now: a script may have set another since the loader opened.
  if (!request_headers.exists("User-Agent")) request_headers.set("User-Agent", user_agent());
  if (method == "GET") return;
  if (!request_headers.exists("Content-Type"))
    request_headers.set("Content-Type", content_type.is_empty() ? tool::string("application/x-www-form-urlencoded;charset=utf-8")
                                                                : content_type);
  content_type.clear();
  size_t body_length = data_bytes().length;
  if (body_length) {
    request_headers.set("Content-Length", tool::format("%lld", static_cast<long long>(body_length)));
  } else {
    tool::string form = encode_params();
    data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(form.c_str()), form.length()));
  }
  if (mapped.data) return;
  // A zero after the body, outside its length, for loaders that read it as text.
  size_t n = data.length();
  data.push(0);
  data.resize(n);
}

bool request::compose_headers(tool::string& out) {
  out.clear();
  for (const header_map::item& h : request_headers.items()) {
    tool::chars name = h.key, value = h.val;
    if (!is_token(name) || breaks_lines(name) || breaks_lines(value)) {
      debug_printf(debug_source::dom, debug_severity::warning, "request header \"%s\" refused, \"%s\" not sent\n",
                   h.key.text.c_str(), url.c_str());
      out.clear();
      fail(ERROR_HTTP_INVALID_HEADER);
      return false;
    }
    out += name;
    out += tool::chars(": ");
    out += value;
    out += tool::chars("\r\n");
  }
  return true;
}

}  // namespace html
