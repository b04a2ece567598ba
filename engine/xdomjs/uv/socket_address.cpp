// Text goes through libuv's own address conversions; an IPv6 text with a zone ("fe80::1%eth0")
// parses with the zone left out, so the scope id stays 0 as the flow information does.
#include "xdomjs/uv/socket_address.h"

#include <netinet/in.h>
#include <uv.h>

#include <cstring>

#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/sys_errors.h"

namespace qjs::uv {
namespace {

// Room for an IPv6 text with a zone name.
constexpr size_t address_text_room = 128;

// The address text of the object's "ip", into the buffer; false with an exception pending.
bool read_ip_text(JSContext* ctx, JSValueConst obj, char (&text)[address_text_room], bool& fits) {
  // Reading the property and converting it can both run script code, so either may fail with that
  // code's exception.
  JSValue ip = JS_GetPropertyStr(ctx, obj, "ip");
  if (JS_IsException(ip)) return false;
  size_t length = 0;
  const char* chars = JS_ToCStringLen(ctx, &length, ip);
  JS_FreeValue(ctx, ip);
  if (!chars) return false;
  // A text with a zero inside, or longer than 127 bytes, is not an exception here: fits turns
  // false, the buffer is left unfilled, and obj_to_sockaddr reports it like any other text that is
  // no address.
  fits = length < sizeof text && std::strlen(chars) == length;
  // The extra byte is the closing zero, which the parser needs.
  if (fits) std::memcpy(text, chars, length + 1);
  JS_FreeCString(ctx, chars);
  return true;
}

// IPv4 is tried first and IPv6 only when that fails, both over the same storage. Just the family,
// port and address are written, so the caller must have cleared the rest.
bool parse_address(const char* text, int port, sockaddr_storage* address) {
  auto* v4 = reinterpret_cast<sockaddr_in*>(address);
  if (uv_inet_pton(AF_INET, text, &v4->sin_addr) == 0) {
    v4->sin_family = AF_INET;
    v4->sin_port = htons(uint16_t(port));
    return true;
  }
  auto* v6 = reinterpret_cast<sockaddr_in6*>(address);
  if (uv_inet_pton(AF_INET6, text, &v6->sin6_addr) == 0) {
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(uint16_t(port));
    return true;
  }
  return false;
}

}  // namespace

// Both properties are converted before the text is judged, so a failing port conversion wins over
// a bad address. A missing port converts from undefined to 0.
int obj_to_sockaddr(JSContext* ctx, JSValueConst obj, sockaddr_storage* address) {
  char text[address_text_room];
  bool fits = false;
  if (!read_ip_text(ctx, obj, text, fits)) return -1;
  JSValue port_value = JS_GetPropertyStr(ctx, obj, "port");
  int32_t port = 0;
  int converted = JS_ToInt32(ctx, &port, port_value);
  JS_FreeValue(ctx, port_value);
  if (converted < 0) return -1;
  // Cleared only after the conversions, so a failure in them leaves the caller's storage as it
  // was.
  std::memset(address, 0, sizeof *address);
  if (fits && parse_address(text, port, address)) return 0;
  throw_errno(ctx, UV_EAFNOSUPPORT);
  return -1;
}

// The family decides which of the two views of the address may be read; other families return
// before anything is allocated.
JSValue sockaddr_to_obj(JSContext* ctx, const sockaddr* address) {
  char text[address_text_room] = {};
  int family = address->sa_family;
  if (family != AF_INET && family != AF_INET6) return JS_UNDEFINED;
  const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
  const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
  bool six = family == AF_INET6;
  if (six)
    uv_ip6_name(v6, text, sizeof text);
  else
    uv_ip4_name(v4, text, sizeof text);
  JSValue obj = JS_NewObject(ctx);
  if (JS_IsException(obj)) return obj;
  // The chain stops at the first failure, and the half-made object is then freed below instead of
  // being returned.
  bool made = define_property(ctx, obj, "family", JS_NewInt32(ctx, script_family(family))) &&
              define_property(ctx, obj, "ip", JS_NewString(ctx, text)) &&
              define_property(ctx, obj, "port", JS_NewInt32(ctx, ntohs(six ? v6->sin6_port : v4->sin_port)));
  // The flow information is kept in network byte order and has to be swapped; the scope id is
  // already in host order.
  if (made && six)
    made = define_property(ctx, obj, "flowinfo", JS_NewInt32(ctx, int32_t(ntohl(v6->sin6_flowinfo)))) &&
           define_property(ctx, obj, "scopeId", JS_NewInt32(ctx, int32_t(v6->sin6_scope_id)));
  if (made) return obj;
  JS_FreeValue(ctx, obj);
  return JS_EXCEPTION;
}

}  // namespace qjs::uv
