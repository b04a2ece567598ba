// HttpOpenRequestA: the request line and the flags of one request, checked here so that a
// verb, target or version that would break the request line fails before anything is sent.
#include "winerror.h"
#include "wininet/internet_objects.h"
#include "wininet/request_text.h"

using namespace winapi;
using namespace winapi::wininet;

namespace {

// The path and query as sent: from "/" on, without a fragment, unsafe bytes encoded.
std::string request_target(LPCSTR object_name) {
  std::string_view name = object_name ? object_name : "";
  name = name.substr(0, name.find('#'));
  std::string target = percent_encode_unsafe(name);
  if (target.empty() || target.front() != '/') target.insert(target.begin(), '/');
  return target;
}

std::string accept_value(LPCSTR* accept_types) {
  std::string value;
  for (LPCSTR* type = accept_types; type && *type; ++type) {
    if (!**type) continue;
    if (!value.empty()) value += ", ";
    value += *type;
  }
  return value;
}

}  // namespace

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR object_name, LPCSTR version,
                           LPCSTR referrer, LPCSTR* accept_types, DWORD flags, DWORD_PTR context) {
  auto parent = find_handle_of<internet_connection>(connection);
  if (!parent) return nullptr;
  auto request = std::make_shared<http_request>();
  request->connection = parent;
  request->verb = verb && *verb ? verb : "GET";
  request->target = request_target(object_name);
  std::string_view version_text = version ? version : "HTTP/1.1";
  request->http10 = version_text == "HTTP/1.0";
  request->referrer = referrer ? referrer : "";
  request->accept = accept_value(accept_types);
  request->flags = flags;
  request->connect_timeout_ms = parent->connect_timeout_ms.load();
  request->http_decoding = parent->http_decoding.load();
  bool known_version = request->http10 || version_text == "HTTP/1.1" || version_text.empty();
  if (!is_token(request->verb) || !known_version || !is_one_line(request->referrer) || !is_one_line(request->accept))
    return fail(ERROR_INVALID_PARAMETER, HINTERNET(nullptr));
  return add_handle(std::move(request), connection);
}
