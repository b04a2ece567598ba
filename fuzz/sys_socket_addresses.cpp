// Fuzzes socket addresses of "@sys" from random "ip" text and a port: each gives an IPv4 or
// IPv6 address, whose script object names the same address again, or the system error of
// UV_EAFNOSUPPORT (-4089). Nothing crashes or reads past the text.
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quickjs.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/uv/socket_address.h"

namespace {

JSContext* address_context() {
  static JSContext* ctx = JS_NewContext(qjs::runtime::current().engine);
  return ctx;
}

// The object {ip, port}; the port is the first two bytes.
JSValue address_object(JSContext* ctx, const uint8_t* data, size_t size) {
  JSValue obj = JS_NewObject(ctx);
  int port = size >= 2 ? data[0] | data[1] << 8 : 0;
  size_t skip = size >= 2 ? 2 : size;
  JS_SetPropertyStr(ctx, obj, "ip", JS_NewStringLen(ctx, reinterpret_cast<const char*>(data + skip), size - skip));
  JS_SetPropertyStr(ctx, obj, "port", JS_NewInt32(ctx, port));
  return obj;
}

int errno_of_pending(JSContext* ctx) {
  JSValue error = JS_GetException(ctx);
  JSValue code = JS_GetPropertyStr(ctx, error, "errno");
  int32_t n = 0;
  JS_ToInt32(ctx, &n, code);
  JS_FreeValue(ctx, code);
  JS_FreeValue(ctx, error);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  JSContext* ctx = address_context();
  JSValue obj = address_object(ctx, data, size);
  sockaddr_storage first, second;
  if (qjs::uv::obj_to_sockaddr(ctx, obj, &first) < 0) {
    if (errno_of_pending(ctx) != -4089) std::abort();
  } else {
    JSValue back = qjs::uv::sockaddr_to_obj(ctx, reinterpret_cast<sockaddr*>(&first));
    if (!JS_IsObject(back) || qjs::uv::obj_to_sockaddr(ctx, back, &second) < 0) std::abort();
    size_t compared = first.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
    if (std::memcmp(&first, &second, compared) != 0) std::abort();
    JS_FreeValue(ctx, back);
  }
  JS_FreeValue(ctx, obj);
  return 0;
}
