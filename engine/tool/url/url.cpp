// The URL record itself: clearing, the default-port table, the two predicates and the parts of
// the path.
#include "tool/url/url.h"

#include <initializer_list>

namespace tool {

namespace {

struct scheme_default {
  const char* scheme;
  int32_t port;
};

// The -1 of "data" meets the port < 0 test in is_absolute; a scheme not listed, such as "file",
// gets 0 from scheme_port.
constexpr scheme_default default_ports[] = {
    {"ftp", 21}, {"gopher", 70}, {"http", 80}, {"https", 443}, {"socks", 1080}, {"svn", 3690}, {"data", -1},
};

chars file_name_of(chars path) {
  int64_t slash = path.last_index_of('/');
  return slash < 0 ? path : path.sub(size_t(slash) + 1);
}

}  // namespace

void url::clear() {
  for (string* part : {&href, &scheme, &host, &path, &anchor, &query, &user, &password}) part->clear();
  has_authority = false;
  port = default_port = 0;
}

int32_t url::scheme_port(chars scheme) {
  for (const scheme_default& d : default_ports)
    if (scheme == chars(d.scheme)) return d.port;
  return 0;
}

bool url::is_absolute() const {
  // A "file" URL needs a path but no host; for "http" a scheme without a host is not enough.
  return (scheme == "file" && !path.is_empty()) || scheme == "data" || port < 0 ||
         (!scheme.is_empty() && !host.is_empty());
}

bool url::is_local() const { return !path.is_empty() && (scheme.is_empty() || scheme == "file"); }

string url::dir() const {
  int64_t slash = path.to_slice().last_index_of('/');
  // A slash at 0 counts like none: "/a.htm" gives an empty result, "/x/a.htm" gives "/x/".
  if (slash <= 0) return string();
  return string(path.to_slice().head(size_t(slash) + 1));
}

string url::filename() const { return string(file_name_of(path)); }

// Cutting to the file name first keeps the dot of a folder, as in "/v1.2/readme", from being
// taken.
string url::extension() const { return string(file_name_of(path).after_last('.')); }

}  // namespace tool
