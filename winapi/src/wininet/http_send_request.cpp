// HttpSendRequestA: the caller's headers and body become a transfer of the request; it
// returns once the final response's headers are in. Without INTERNET_FLAG_NO_AUTO_REDIRECT
// redirects are followed here, WinINet's way: a 303 (and a 301 or 302 after a POST) goes on
// as a GET without body; https never leads on to http, nor a location to another scheme; the
// credentials, Authorization and Cookie headers stay with the origin they were given for.

#include <memory>

#include "winerror.h"
#include "wininet/ascii_text.h"
#include "wininet/curl_calls.h"
#include "wininet/http_transfer.h"
#include "wininet/internet_objects.h"
#include "wininet/request_text.h"

using namespace winapi;
using namespace winapi::wininet;

// Inside the layer's namespace, so that the calls reach the lazily bound libcurl functions.
namespace winapi::wininet {
namespace {

constexpr int max_auto_redirects = 10;

bool names_header(std::string_view line, std::string_view name) {
  return line.size() > name.size() && equal_nocase(line.substr(0, name.size()), name) &&
         (line[name.size()] == ':' || line[name.size()] == ';');
}

bool has_header(const std::vector<std::string>& lines, std::string_view name) {
  for (const std::string& line : lines)
    if (names_header(line, name)) return true;
  return false;
}

void drop_header(std::vector<std::string>& lines, std::string_view name) {
  std::erase_if(lines, [&](const std::string& line) { return names_header(line, name); });
}

// The caller's header text as header lines; false when a line is not a header. The body's
// length and framing are the layer's to state, so the caller's are left out.
bool parse_headers(std::string_view text, std::vector<std::string>& lines) {
  while (!text.empty()) {
    size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || !is_token(line.substr(0, colon))) return false;
    std::string_view name = line.substr(0, colon);
    std::string_view value = trim_blanks(line.substr(colon + 1));
    if (value.find('\0') != std::string_view::npos) return false;
    if (equal_nocase(name, "Content-Length") || equal_nocase(name, "Transfer-Encoding")) continue;
    // libcurl drops a header written "Name:"; "Name;" sends it empty.
    lines.push_back(value.empty() ? std::string(name) + ";" : std::string(name) + ": " + std::string(value));
  }
  return true;
}

// What WinINet adds, and what libcurl would add on its own and WinINet does not.
void add_request_headers(const http_request& r, transfer_spec& spec) {
  if (!has_header(spec.headers, "Accept")) spec.headers.push_back(r.accept.empty() ? "Accept:" : "Accept: " + r.accept);
  if ((r.flags & INTERNET_FLAG_PRAGMA_NOCACHE) && !has_header(spec.headers, "Pragma"))
    spec.headers.push_back("Pragma: no-cache");
  if (r.http10 && (r.flags & INTERNET_FLAG_KEEP_CONNECTION) && !has_header(spec.headers, "Connection"))
    spec.headers.push_back("Connection: Keep-Alive");
  if (!has_header(spec.headers, "Expect")) spec.headers.push_back("Expect:");
  if (spec.send_body && !has_header(spec.headers, "Content-Type")) spec.headers.push_back("Content-Type:");
}

std::string origin_of(bool secure, const std::string& host, unsigned port, const std::string& proxy) {
  return (secure ? "https://" : "http://") + host + ":" + std::to_string(port) + " " + proxy;
}

DWORD first_transfer(const http_request& r, std::string_view header_text, LPVOID optional, DWORD optional_length,
                     transfer_spec& spec) {
  const internet_connection& c = *r.connection;
  const internet_session& s = *c.session;
  std::string host = url_host(c.host);
  if (host.empty()) return ERROR_INTERNET_INVALID_URL;
  bool secure = r.is_secure();
  unsigned port = c.port != INTERNET_INVALID_PORT_NUMBER ? c.port
                  : secure                                ? INTERNET_DEFAULT_HTTPS_PORT
                                                          : INTERNET_DEFAULT_HTTP_PORT;
  spec.url = (secure ? "https://" : "http://") + host + ":" + std::to_string(port) + r.target;
  spec.verb = r.verb;
  spec.http10 = r.http10;
  spec.agent = s.agent;
  spec.referrer = r.referrer;
  if (!parse_headers(header_text, spec.headers)) return ERROR_HTTP_INVALID_HEADER;
  if (optional && optional_length) spec.body.assign(static_cast<const char*>(optional), optional_length);
  spec.send_body = !spec.body.empty() || r.verb == "POST" || r.verb == "PUT";
  add_request_headers(r, spec);
  spec.user_name = c.user_name;
  spec.password = c.password;
  spec.proxy = s.proxies.proxy_for(secure, c.host);
  spec.connect_timeout_ms = r.connect_timeout_ms;
  spec.decoding = r.http_decoding;
  spec.ignore_unknown_ca = (r.security_flags & SECURITY_FLAG_IGNORE_UNKNOWN_CA) != 0;
  spec.origin = origin_of(secure, host, port, spec.proxy);
  return ERROR_SUCCESS;
}

struct url_parts {
  std::string url, scheme, host;
  unsigned port = 0;
};

// location resolved against base (base itself when location is empty), without its fragment;
// false when it is not an http or https URL.
bool resolve_location(const std::string& base, std::string_view location, url_parts& out) {
  if (!curl_loaded()) return false;
  std::unique_ptr<CURLU, void (*)(CURLU*)> u(curl_url(), curl_url_cleanup);
  std::string encoded = percent_encode_unsafe(location);
  if (!u || curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      (!encoded.empty() && curl_url_set(u.get(), CURLUPART_URL, encoded.c_str(), 0) != CURLUE_OK) ||
      curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0) != CURLUE_OK)
    return false;
  auto get = [&](CURLUPart part, unsigned flags, std::string& text) {
    char* value = nullptr;
    if (curl_url_get(u.get(), part, &value, flags) != CURLUE_OK) return false;
    text = value;
    curl_free(value);
    return true;
  };
  std::string port;
  if (!get(CURLUPART_SCHEME, 0, out.scheme) || !get(CURLUPART_HOST, 0, out.host) ||
      !get(CURLUPART_PORT, CURLU_DEFAULT_PORT, port) || !get(CURLUPART_URL, 0, out.url))
    return false;
  out.port = unsigned(std::stoul(port));
  return out.scheme == "http" || out.scheme == "https";
}

bool is_redirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The transfer that follows a redirect, or false when it is not followed.
bool next_transfer(const transfer_spec& last, int status, std::string_view location, const proxy_choice& proxies,
                   transfer_spec& next) {
  url_parts from, to;
  if (!resolve_location(last.url, "", from) || !resolve_location(last.url, location, to)) return false;
  if (from.scheme == "https" && to.scheme == "http") return false;
  next = last;
  next.url = to.url;
  bool to_get = status == 303 || ((status == 301 || status == 302) && last.verb == "POST");
  if (to_get) {
    if (next.verb != "HEAD") next.verb = "GET";
    next.send_body = false;
    next.body.clear();
    drop_header(next.headers, "Content-Type");
  }
  if (from.scheme != to.scheme || !equal_nocase(from.host, to.host) || from.port != to.port) {
    drop_header(next.headers, "Authorization");
    drop_header(next.headers, "Cookie");
    next.user_name.clear();
    next.password.clear();
  }
  bool secure = to.scheme == "https";
  std::string bare_host = to.host.size() > 1 && to.host.front() == '[' ? to.host.substr(1, to.host.size() - 2) : to.host;
  next.proxy = proxies.proxy_for(secure, bare_host);
  next.origin = origin_of(secure, to.host, to.port, next.proxy);
  return true;
}

}  // namespace
}  // namespace winapi::wininet

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headers_length, LPVOID optional,
                      DWORD optional_length) {
  auto r = find_handle_of<http_request>(request);
  if (!r) return FALSE;
  std::lock_guard<std::mutex> guard(r->call_lock);
  if (r->is_closed()) return fail(ERROR_INTERNET_OPERATION_CANCELLED, FALSE);
  std::string_view header_text;
  if (headers) header_text = headers_length == DWORD(-1) ? std::string_view(headers) : std::string_view(headers, headers_length);
  transfer_spec spec;
  if (DWORD error = first_transfer(*r, header_text, optional, optional_length, spec)) return fail(error, FALSE);

  auto t = std::make_shared<http_transfer>(std::move(spec), *r);
  r->set_transfer(t);
  if (DWORD error = t->send()) return fail(error, FALSE);
  for (int followed = 0; !(r->flags & INTERNET_FLAG_NO_AUTO_REDIRECT) && followed < max_auto_redirects; ++followed) {
    std::string_view location;
    int status = t->headers().status();
    transfer_spec next;
    if (!is_redirect(status) || !t->headers().find("Location", 0, location) || location.empty() ||
        !next_transfer(t->spec(), status, location, r->connection->session->proxies, next))
      break;
    t = std::make_shared<http_transfer>(std::move(next), *r);
    r->set_transfer(t);
    if (DWORD error = t->send()) return fail(error, FALSE);
  }
  return TRUE;
}
