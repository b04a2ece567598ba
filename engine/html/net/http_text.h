// Small text helpers of the HTTP and WebSocket readers: header names compare without regard
// to ASCII case, and values lose the blanks around them.
#pragma once

#include "tool/text/slice.h"
#include "tool/url/url.h"

namespace http {

inline char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

inline bool same_header_name(tool::chars a, tool::chars b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

inline bool is_header_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

inline tool::chars trim_header_text(tool::chars s) {
  while (s.length && is_header_blank(s.first())) s = s.sub(1);
  while (s.length && is_header_blank(s.last())) s.length--;
  return s;
}

// The target of a request line: the path and query, without a fragment.
inline tool::string request_line_target(const tool::url& u) {
  tool::string target = u.path_and_query();
  int64_t hash = target.to_slice().index_of('#');
  return hash < 0 ? target : tool::string(target.to_slice().head(size_t(hash)));
}

}  // namespace http
