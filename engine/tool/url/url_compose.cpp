// Composing URL text from the record: the full URL, its origin and the target of a request
// line. Path, query and anchor are written as stored; only the user information is encoded.
#include "tool/text/int_text.h"
#include "tool/url/url.h"

namespace tool {

namespace {

void append_scheme(string& out, const url& u) {
  if (u.scheme.is_empty()) return;
  out += u.scheme;
  out += ':';
}

// A host with ':' (IPv6) gets its brackets back so that the port stays readable. The port is
// written whenever it differs from the scheme's default, including for schemes without one.
void append_host_and_port(string& out, const url& u) {
  bool brackets = u.host.to_slice().contains(':');
  if (brackets) out += '[';
  out += u.host;
  if (brackets) out += ']';
  if (u.port != u.default_port) {
    out += ':';
    out += int_text<char>(u.port);
  }
}

void append_authority(string& out, const url& u) {
  if ((!u.host.is_empty() && u.port != 0) || u.has_authority) out += chars("//");
  if (!u.user.is_empty() || !u.password.is_empty()) {
    out += url::escape(u.user);
    out += ':';
    out += url::escape(u.password);
    out += '@';
  }
  append_host_and_port(out, u);
}

}  // namespace

string url::compose(bool path_only, bool without_anchor) const {
  string out;
  if (!path_only) {
    if (is_absolute()) {
      append_scheme(out, *this);
      append_authority(out, *this);
      if (!host.is_empty() && !path.to_slice().starts_with(chars("/"))) out += '/';
    } else if (is_local()) {
      out += chars("file://");
    } else {
      append_scheme(out, *this);
    }
  }
  out += path;
  if (!query.is_empty()) {
    out += '?';
    out += query;
  }
  if (!without_anchor && !anchor.is_empty()) {
    out += '#';
    out += anchor;
  }
  return out;
}

string url::origin() const {
  string out;
  if (!host.is_empty() && port != 0) {
    append_scheme(out, *this);
    out += chars("//");
    append_host_and_port(out, *this);
  } else if (is_local()) {
    out += chars("file://");
  } else {
    append_scheme(out, *this);
  }
  return out;
}

string url::host_and_port() const {
  string out;
  append_host_and_port(out, *this);
  return out;
}

string url::path_and_query() const {
  if (query.is_empty()) return path;
  string out = path;
  out += '?';
  out += query;
  return out;
}

}  // namespace tool
