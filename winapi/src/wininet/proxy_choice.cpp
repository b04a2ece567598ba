// Proxy lists in their two syntaxes. Proxies are always spoken to in plain HTTP, as WinINet
// does (https goes through a CONNECT tunnel); a "https://" before a list entry's server names
// the scheme the entry serves for, not how the proxy is reached.
#include "wininet/proxy_choice.h"

#include <cstdlib>

#include "wininet/ascii_text.h"

namespace winapi::wininet {
namespace {

// Reduces two sources of proxy settings to one form: a proxy URL for http, one for https, and a
// bypass list. from_environment reads variables whose bypass entries are domain names; set_lists
// parses the caller's lists and turns on glob_patterns_, which makes bypasses use wildcard
// matching instead. proxy_for then picks the URL by scheme and returns an empty string for a
// direct connection. Bypass entries are stored in lower case and the host is lowered before
// comparing, so case does not matter.
bool is_list_separator(char c, std::string_view separators) { return separators.find(c) != std::string_view::npos; }

// The results are views into text, which must outlive them. Runs of separators give no empty
// entries: "a;; b" split at ";" and " " yields "a" and "b".
std::vector<std::string_view> split_list(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_list_separator(text[at], separators)) ++at;
    size_t end = at;
    while (end < text.size() && !is_list_separator(text[end], separators)) ++end;
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_nocase(text.substr(0, prefix.size()), prefix);
}

// "host", "host:port", "[v6]:port", with a trailing "/" allowed.
bool is_server(std::string_view server) {
  if (!server.empty() && server.back() == '/') server.remove_suffix(1);
  if (server.empty()) return false;
  for (char c : server) {
    // A slash left inside the name, an "@" or a "=" fails here, so an entry with a path or
    // credentials is refused.
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == '_' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

std::string server_url(std::string_view server) {
  if (!server.empty() && server.back() == '/') server.remove_suffix(1);
  return "http://" + std::string(server);
}

// An environment proxy is a URL, or a server without its scheme.
std::string environment_proxy(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::string_view text(value);
  // One blank or control character anywhere makes the whole variable count as unset; it is not
  // trimmed.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return {};
  if (text.find("://") == std::string_view::npos) return "http://" + std::string(text);
  return std::string(text);
}

// On a mismatch the latest "*" takes in one more character and matching resumes just behind it, so
// no recursion is needed. For "*.test" and "a.b.test" the star first takes "a", fails at "b"
// against "t", and grows until it holds "a.b".
bool glob_match(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool domain_match(std::string_view entry, std::string_view host) {
  if (entry == "*" || entry == host) return true;
  return host.size() > entry.size() && host.substr(host.size() - entry.size()) == entry &&
         host[host.size() - entry.size() - 1] == '.';
}

}  // namespace

proxy_choice proxy_choice::from_environment() {
  proxy_choice p;
  p.http_ = environment_proxy("http_proxy");
  p.https_ = environment_proxy("https_proxy");
  if (const char* no_proxy = std::getenv("no_proxy"))
    for (std::string_view entry : split_list(no_proxy, ", \t")) {
      while (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
      // With leading dots removed, ".example.com" and "example.com" mean the same; an entry of
      // dots alone is dropped.
      if (!entry.empty()) p.bypass_.push_back(ascii_lower(entry));
    }
  return p;
}

bool proxy_choice::set_lists(std::string_view proxies, std::string_view bypass) {
  std::string any;
  for (std::string_view entry : split_list(proxies, "; \t\r\n")) {
    std::string_view scheme;
    size_t equals = entry.find('=');
    if (equals != std::string_view::npos) {
      scheme = entry.substr(0, equals);
      entry.remove_prefix(equals + 1);
    }
    for (std::string_view prefix : {"http://", "https://"})
      if (starts_with_nocase(entry, prefix)) entry.remove_prefix(prefix.size());
    if (!is_server(entry)) return false;
    std::string url = server_url(entry);
    std::string which = ascii_lower(scheme);
    // An entry for some other scheme, such as "ftp=", must still name a valid server but is then
    // ignored. A later entry for the same scheme replaces an earlier one.
    if (which.empty())
      any = url;
    else if (which == "http")
      http_ = url;
    else if (which == "https")
      https_ = url;
  }
  if (http_.empty()) http_ = any;
  if (https_.empty()) https_ = any;
  glob_patterns_ = true;
  for (std::string_view entry : split_list(bypass, "; \t\r\n")) {
    if (ascii_lower(entry) == "<local>")
      bypass_local_ = true;
    else
      bypass_.push_back(ascii_lower(entry));
  }
  return true;
}

bool proxy_choice::bypasses(std::string_view host) const {
  std::string name = ascii_lower(host);
  // "<local>" covers names without a dot; the colon test keeps IPv6 addresses such as "::1" from
  // counting as local names.
  if (bypass_local_ && name.find('.') == std::string::npos && name.find(':') == std::string::npos) return true;
  for (const std::string& entry : bypass_)
    if (glob_patterns_ ? glob_match(entry, name) : domain_match(entry, name)) return true;
  return false;
}

std::string proxy_choice::proxy_for(bool secure, std::string_view host) const {
  const std::string& proxy = secure ? https_ : http_;
  if (proxy.empty() || bypasses(host)) return {};
  return proxy;
}

}  // namespace winapi::wininet
