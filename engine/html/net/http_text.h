// Small text helpers of the HTTP and WebSocket readers: header names compare without regard
// to ASCII case, and values lose the blanks around them.
#pragma once

#include "tool/text/ascii.h"
#include "tool/text/slice.h"
#include "tool/url/url.h"

namespace http {

inline bool same_header_name(tool::chars a, tool::chars b) {
  if (a.length != b.length) return false;
  for (size_t i = 0; i < a.length; ++i)
    if (tool::ascii::to_lower(a[i]) != tool::ascii::to_lower(b[i])) return false;
  return true;
}

inline tool::chars trim_header_text(tool::chars s) {
  while (s.length && tool::ascii::is_space(s.first())) s = s.sub(1);
  while (s.length && tool::ascii::is_space(s.last())) s.length--;
  return s;
}

// The target of a request line: the path and query, without a fragment.
inline tool::string request_line_target(const tool::url& u) {
  tool::string target = u.path_and_query();
  int64_t hash = target.to_slice().index_of('#');
  return hash < 0 ? target : tool::string(target.to_slice().head(size_t(hash)));
}

}  // namespace http
