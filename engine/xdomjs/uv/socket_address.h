// Socket addresses as script objects: {family, ip, port} for IPv4 and {family, ip, port,
// flowinfo, scopeId} for IPv6, the family in script numbering (2 and 23).
#pragma once

#include <sys/socket.h>

#include "quickjs.h"
#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {

// Fills the storage, cleared first, from the object's "ip" (IPv4 text, else IPv6 text) and
// "port"; 0, or -1 with an exception pending: a conversion's, or the system error of
// UV_EAFNOSUPPORT for text that is neither.
int obj_to_sockaddr(JSContext* ctx, JSValueConst obj, sockaddr_storage* address);
// The object for an IPv4 or IPv6 address; undefined for another family, the exception marker
// when it cannot be made.
JSValue sockaddr_to_obj(JSContext* ctx, const sockaddr* address);

// The object of the address that read(address, &size) gives (a socket's own or its peer's,
// as libuv reads them); the system error raised for a failure.
template <class Read>
JSValue socket_name_object(JSContext* ctx, Read read) {
  sockaddr_storage address{};
  int size = sizeof address;
  auto* a = reinterpret_cast<sockaddr*>(&address);
  if (int failure = read(a, &size)) return throw_errno(ctx, failure);
  return sockaddr_to_obj(ctx, a);
}

}  // namespace qjs::uv
