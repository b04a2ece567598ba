// The loaders' calls on a request, over the request record.
#include "html/net/request_calls.h"

#include <cstdio>

#include "html/net/http_text.h"
#include "html/view/view.h"
#include "tool/os/locale.h"
#include "tool/os/os_version.h"

namespace http {

namespace {

void append_url_encoded(tool::string& out, tool::wchars text) {
  out += tool::url::escape_component(text);
}

tool::string encode_parameters(const html::request& r) {
  tool::string out;
  for (size_t i = 0; i < r.parameters.length(); ++i) {
    if (i) out += '&';
    append_url_encoded(out, r.parameters[i].first);
    out += '=';
    append_url_encoded(out, r.parameters[i].second);
  }
  return out;
}

// "*" matches any run of characters.
bool wildcard_match(tool::chars text, tool::chars pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern.first() == '*') {
    for (size_t i = 0; i <= text.length; ++i)
      if (wildcard_match(text.sub(i), pattern.sub(1))) return true;
    return false;
  }
  return !text.empty() && text.first() == pattern.first() && wildcard_match(text.sub(1), pattern.sub(1));
}

bool kind_takes(int32_t kind, tool::chars type) {
  auto any = [type](std::initializer_list<const char*> patterns) {
    for (const char* p : patterns)
      if (wildcard_match(type, p)) return true;
    return false;
  };
  switch (kind) {
    case html::request::document_data:
    case html::request::style_sheet_data:
      return any({"text/*", "application/x-zip-compressed", "application/zip", "application/xhtml+xml"});
    case html::request::image_data:
      return any({"image/*"});
    case html::request::cursor_data:
      return any({"image/*", "application/*"});
    case html::request::script_data:
      return any({"text/*", "application/json", "application/*script"});
    default:
      return true;
  }
}

void end_request_with(html::request& r, int32_t status, bool ok) {
  r.status = status;
  r.ok = ok;
  r.done.exchange(1);
}

}  // namespace

bool accept_content_type(html::request& r, tool::chars text) {
  r.content_type = text;
  int64_t semicolon = text.index_of(';');
  tool::chars type = trim_header_text(semicolon < 0 ? text : text.head(size_t(semicolon)));
  tool::chars parameter = semicolon < 0 ? tool::chars() : trim_header_text(text.sub(size_t(semicolon) + 1));
  if (wildcard_match(parameter, "charset=*")) r.charset = parameter.sub(size_t(parameter.index_of('=')) + 1);
  return type.empty() || kind_takes(r.kind, type);
}

tool::string user_agent() {
  static const tool::string text = [] {
    tool::ustring language, country;
    tool::get_current_language(language, country);
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "Trovex.JS/%s (%s;%s;%s)", "5.0.3.15", "Windows", tool::get_os_name(),
                  tool::string::construct_from_wide(language).c_str());
    return tool::string(buffer);
  }();
  return text;
}

tool::url request_target(const html::request& r) {
  tool::url target(r.get_effective_url());
  if (r.method == "GET" && !r.parameters.is_empty()) {
    if (!target.query.is_empty()) target.query += '&';
    target.query += encode_parameters(r);
  }
  return target;
}

void prepare_for_send(html::request& r) {
  r.request_headers.set(tool::string("Accept-Encoding"), tool::string("gzip, deflate"));
  if (r.method == "GET") return;
  if (!r.request_headers.exists(tool::string("Content-Type")))
    r.request_headers.set(tool::string("Content-Type"), r.content_type.is_empty()
                                                            ? tool::string("application/x-www-form-urlencoded;charset=utf-8")
                                                            : r.content_type);
  r.content_type.clear();
  if (r.data.is_empty()) {
    tool::string body = encode_parameters(r);
    r.data.assign(tool::bytes(reinterpret_cast<const uint8_t*>(body.c_str()), body.length()));
  }
}

bool compose_headers(html::request& r, tool::string& out) {
  auto breaks_block = [](tool::chars text) {
    for (char c : text)
      if (c == '\r' || c == '\n' || c == '\0') return true;
    return false;
  };
  out.clear();
  for (const auto& h : r.request_headers.items()) {
    if (h.key.is_empty() || breaks_block(h.key) || breaks_block(h.val)) {
      fail(r, ERROR_HTTP_INVALID_HEADER);
      return false;
    }
    out += h.key;
    out += ": ";
    out += h.val;
    out += "\r\n";
  }
  return true;
}

void remove_request_header(html::request& r, tool::chars name) {
  if (!r.request_headers.exists(tool::string(name))) return;
  tool::dictionary<tool::string, tool::string> kept;
  for (const auto& h : r.request_headers.items())
    if (!(h.key == name)) kept.set(h.key, h.val);
  r.request_headers = std::move(kept);
}

void append_data(html::request& r, tool::bytes data) { r.data.append(data); }

void finish(html::request& r, int32_t status) { end_request_with(r, status, status >= 200 && status < 300); }

void finish_decoded(html::request& r, int32_t status) { finish(r, status); }

void fail(html::request& r, int32_t code) { end_request_with(r, code, false); }

// A request made without a view is wanted by whoever holds it.
bool is_wanted(const html::request& r) { return !r.notify_view.get_proxy() || r.notify_view; }

}  // namespace http
