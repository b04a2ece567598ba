// Scheme rules of loading. The local list is closed: any other scheme counts as remote, so that
// an unknown scheme never gains the rights of a local page.
#include "html/markup/url_origin.h"

namespace html {

namespace {

bool scheme_in(const tool::url& u, std::initializer_list<const char*> schemes) {
  for (const char* s : schemes)
    if (u.scheme == s) return true;
  return false;
}

}  // namespace

bool is_network_url(const tool::url& u) { return scheme_in(u, {"http", "https"}) && !u.host.is_empty(); }

bool is_web_or_mail_address(const tool::url& u) { return is_network_url(u) || u.scheme == "mailto"; }

bool reaches_local_resource(const tool::url& u) { return scheme_in(u, {"", "file", "home", "res", "this"}); }

bool is_remote_url(const tool::url& u) {
  return !reaches_local_resource(u) && !scheme_in(u, {"trovex", "data", "about"});
}

}  // namespace html
