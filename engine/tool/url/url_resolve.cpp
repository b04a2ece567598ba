// Resolving a reference against a base URL and removing dot segments from a path. A reference
// that names its own authority takes only the scheme from the base (RFC 3986, 5.2.2); otherwise
// it takes the base's authority and, unless rooted, the base's folder.
#include "tool/containers/array.h"
#include "tool/url/url.h"

namespace tool {

void url::make_absolute(const url& base) {
  if (is_absolute()) return;
  if (!scheme.is_empty() && scheme != base.scheme) return;
  scheme = base.scheme;
  if (has_authority) {
    default_port = scheme_port(scheme);
    if (port == 0) port = default_port;
    normalize_path();
    return;
  }
  has_authority = base.has_authority;
  if (!base.is_absolute() || !base.has_authority) return;
  default_port = base.default_port;
  port = base.port;
  host = base.host;
  user = base.user;
  password = base.password;
  if (path.is_empty())
    path = base.dir();  // neither the base's file name nor its query is kept
  else if (path[0] != '/')
    path = base.dir() + path.to_slice();
  normalize_path();
}

string url::resolve(chars base, chars reference) {
  url b(base);
  url target(reference);
  target.make_absolute(b);
  return target.compose();
}

// Empty segments and "." go; ".." takes the segment kept before it, or nothing at the start.
void url::normalize_path() {
  if (path.is_empty()) return;
  chars p = path;
  bool rooted = p[0] == '/';
  bool trailing = p.length >= 2 && p.last() == '/';
  array<chars> kept;
  while (!p.empty()) {
    int64_t slash = p.index_of('/');
    chars segment = slash < 0 ? p : p.head(size_t(slash));
    p.prune(slash < 0 ? p.length : size_t(slash) + 1);
    if (segment == chars("..")) {
      if (!kept.is_empty()) kept.pop();
    } else if (!segment.empty() && !(segment == chars("."))) {
      kept.push(segment);
    }
  }
  string out;
  if (rooted) out += '/';
  for (size_t i = 0; i < kept.length(); ++i) {
    if (i) out += '/';
    out += kept[i];
  }
  if (trailing && !kept.is_empty()) out += '/';
  path = out;
}

}  // namespace tool
