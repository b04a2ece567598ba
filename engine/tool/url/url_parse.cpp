// Parsing URL text. The text is cut in steps (scheme, authority, query, anchor) as views into
// href, so that only the fields themselves are copied; the parser never fails and takes drive
// paths ("C:/dir/a.htm") and backslashes as well as URLs.
#include <climits>
#include <utility>

#include "tool/text/text_ops.h"
#include "tool/url/url.h"

namespace tool {

namespace {

// What the parser does after the scheme.
enum class after_scheme { authority, anchor, done };

bool is_scheme_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
         c == '.';
}

// Any character, ':', '/': a drive letter in front of a path.
bool is_drive_path(chars s) { return s.length >= 3 && s[1] == ':' && s[2] == '/'; }

// A port as C's atol reads it (white space, a sign, digits; 0 without digits), held within the
// 32-bit range instead of overflowing.
int32_t leading_number(chars s) {
  while (!s.empty() && (s[0] == ' ' || (s[0] >= '\t' && s[0] <= '\r'))) s.prune(1);
  bool negative = !s.empty() && s[0] == '-';
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) s.prune(1);
  int64_t n = 0;
  for (; !s.empty() && s[0] >= '0' && s[0] <= '9'; s.prune(1))
    if (n <= INT_MAX) n = n * 10 + (s[0] - '0');
  if (n > INT_MAX) n = negative ? int64_t(INT_MAX) + 1 : INT_MAX;
  return int32_t(negative ? -n : n);
}

after_scheme take_scheme(url& u, chars& rest) {
  size_t n = 0;
  while (n < rest.length && is_scheme_char(rest[n])) ++n;
  if (n == 0 || n == rest.length || rest[n] != ':') return after_scheme::authority;
  if (n == 1) {  // a drive letter: the path starts at it
    u.scheme = "file";
    return after_scheme::anchor;
  }
  u.scheme = to_lower(string(rest.head(n)));
  u.port = u.default_port = url::scheme_port(u.scheme);
  rest.prune(n + 1);
  if (u.port >= 0) return after_scheme::authority;
  u.path = rest;  // "data": nothing is split off
  return after_scheme::done;
}

// Where the path of "file://" starts, rest being what follows the "//" inside href: the count
// of further slashes tells a drive path, a path on this machine and a share on a server apart.
chars file_path_start(chars rest) {
  size_t slashes = 0;
  while (slashes < rest.length && rest[slashes] == '/') ++slashes;
  switch (slashes) {
    case 0: return is_drive_path(rest) ? rest : chars(rest.start - 2, rest.length + 2);
    case 1: return is_drive_path(rest.sub(1)) ? rest.sub(1) : chars(rest.start - 1, rest.length + 1);
    case 3: return rest.sub(1);
    default: return rest;
  }
}

void take_user_info(url& u, chars info) {
  int64_t colon = info.index_of(':');
  if (colon >= 0) {
    u.password = url::unescape(info.sub(size_t(colon) + 1));
    info = info.head(size_t(colon));
  }
  u.user = url::unescape(info);
}

// The authority runs to the first '/'; false when no path follows it.
bool take_authority(url& u, chars& rest) {
  int64_t slash = rest.index_of('/');
  chars authority = slash < 0 ? rest : rest.head(size_t(slash));
  if (int64_t at = authority.index_of('@'); at >= 0) {
    take_user_info(u, authority.head(size_t(at)));
    authority.prune(size_t(at) + 1);
  }
  if (!authority.empty() && authority[0] == '[') {
    int64_t close = authority.index_of(']');
    if (close > 0) u.host = authority.sub(1, size_t(close) - 1);
    authority.prune(close > 0 ? size_t(close) + 1 : 1);
  }
  if (int64_t colon = authority.index_of(':'); colon >= 0) {
    u.port = leading_number(authority.sub(size_t(colon) + 1));
    authority = authority.head(size_t(colon));
  }
  if (!authority.empty()) u.host = authority;
  if (slash >= 0) {
    rest.prune(size_t(slash));
    return true;
  }
  if (u.scheme == "http" || u.scheme == "https" || u.scheme == "ftp") u.path = "/";
  return false;
}

// The query runs from the first '?' to the end, so a '#' after it belongs to the query.
void take_query(url& u, chars& rest) {
  int64_t q = rest.index_of('?');
  if (q < 0) return;
  u.query = rest.sub(size_t(q) + 1);
  rest = rest.head(size_t(q));
}

void take_anchor_and_path(url& u, chars rest) {
  if (int64_t hash = rest.index_of('#'); hash >= 0) {
    u.anchor = rest.sub(size_t(hash) + 1);
    rest = rest.head(size_t(hash));
  }
  u.path = rest;
}

void take_query_anchor_and_path(url& u, chars rest) {
  take_query(u, rest);
  take_anchor_and_path(u, rest);
}

// rest: what follows the "//".
void take_after_slashes(url& u, chars rest) {
  if (u.scheme == "file") {  // no query: '?' is part of a file name
    take_anchor_and_path(u, file_path_start(rest));
    return;
  }
  if (take_authority(u, rest)) take_query_anchor_and_path(u, rest);
}

}  // namespace

bool url::parse(chars text) {
  string source(text);  // text may be a view of this record's own fields
  clear();
  href = std::move(source);
  if (href.to_slice().index_of('\\') >= 0) href.replace_char('\\', '/');
  chars rest = href;
  if (rest.starts_with(chars("urn:"))) {  // nothing further is split off
    scheme = "urn";
    path = rest.sub(4);
    return true;
  }
  if (rest.starts_with(chars("url:"))) rest.prune(4);
  switch (take_scheme(*this, rest)) {
    case after_scheme::done: return true;
    case after_scheme::anchor: take_anchor_and_path(*this, rest); break;
    case after_scheme::authority:
      if (rest.starts_with(chars("//"))) {
        has_authority = true;
        take_after_slashes(*this, rest.sub(2));
      } else {
        take_query_anchor_and_path(*this, rest);
      }
      break;
  }
  host = to_lower(std::move(host));
  if (port == 0) port = scheme_port(scheme);
  return true;
}

}  // namespace tool
