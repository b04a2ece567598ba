// getaddrinfo: the hints from the options (family and flags in script numbering), the request
// on the thread's loop, and the result array built on the script thread from the list, each
// entry with an address in order.
#include <netdb.h>

#include <string>

#include "xdomjs/uv/object_properties.h"
#include "xdomjs/uv/script_values.h"
#include "xdomjs/uv/script_text.h"
#include "xdomjs/uv/socket_address.h"
#include "xdomjs/uv/xuv-dns/dns_object.h"
#include "xdomjs/uv/xuv-streams/stream_requests.h"
#include "tool/async/dispatch.h"

namespace qjs {

class uv_getaddrinfo_request final : public uv_stream_request<uv_getaddrinfo_t> {
public:
  explicit uv_getaddrinfo_request(JSContext* ctx) : uv_stream_request(ctx) {}
  // Settles the promise with the result or the system error of a failure, lets go of the list
  // and frees the request.
  void resolved(int status, addrinfo* list);
};

namespace uv {
namespace {

bool resolution_text_option(JSContext* ctx, JSValueConst options, const char* name, std::string& text, bool& given) {
  JSValue v = JS_GetPropertyStr(ctx, options, name);
  if (JS_IsException(v)) return false;
  given = !JS_IsUndefined(v);
  bool ok = !given || whole_text(ctx, v, text);
  JS_FreeValue(ctx, v);
  return ok;
}

// An integer hint, converted into `hint` when given; false with the exception pending.
bool resolution_int_option(JSContext* ctx, JSValueConst options, const char* name, int& hint) {
  JSValue v = JS_GetPropertyStr(ctx, options, name);
  if (JS_IsException(v)) return false;
  int32_t n = 0;
  bool ok = JS_IsUndefined(v) || JS_ToInt32(ctx, &n, v) == 0;
  if (ok && !JS_IsUndefined(v)) hint = n;
  JS_FreeValue(ctx, v);
  return ok;
}

struct resolution_hints {
  addrinfo hints{};
  std::string service;
  bool has_service = false;
};

bool read_resolution_hints(JSContext* ctx, JSValueConst options, resolution_hints& h) {
  if (!JS_IsObject(options)) return true;
  int family = script_af_unspec, flags = 0;
  if (!resolution_int_option(ctx, options, "family", family) || !resolution_int_option(ctx, options, "socktype", h.hints.ai_socktype) ||
      !resolution_int_option(ctx, options, "protocol", h.hints.ai_protocol) || !resolution_int_option(ctx, options, "flags", flags) ||
      !resolution_text_option(ctx, options, "service", h.service, h.has_service))
    return false;
  h.hints.ai_family = native_family(family);
  h.hints.ai_flags = native_resolution_flags(flags);
  return true;
}

JSValue resolution_entry(JSContext* ctx, const addrinfo& a) {
  JSValue entry = JS_NewObjectProto(ctx, JS_NULL);
  if (JS_IsException(entry)) return entry;
  if (define_property(ctx, entry, "addr", sockaddr_to_obj(ctx, a.ai_addr)) &&
      define_property(ctx, entry, "socktype", JS_NewInt32(ctx, a.ai_socktype)) &&
      define_property(ctx, entry, "protocol", JS_NewInt32(ctx, a.ai_protocol)) &&
      define_property(ctx, entry, "canonname", a.ai_canonname ? JS_NewString(ctx, a.ai_canonname) : JS_UNDEFINED))
    return entry;
  JS_FreeValue(ctx, entry);
  return JS_EXCEPTION;
}

// The result array; the exception marker when it cannot be made.
JSValue resolution_result(JSContext* ctx, const addrinfo* list) {
  JSValue result = JS_NewArray(ctx);
  uint32_t index = 0;
  for (const addrinfo* a = list; a && !JS_IsException(result); a = a->ai_next) {
    if (!a->ai_addr) continue;
    JSValue entry = resolution_entry(ctx, *a);
    if (JS_IsException(entry) || JS_DefinePropertyValueUint32(ctx, result, index++, entry, JS_PROP_C_W_E) < 0) {
      JS_FreeValue(ctx, result);
      result = JS_EXCEPTION;
    }
  }
  return result;
}

void resolution_done(uv_getaddrinfo_t* req, int status, addrinfo* list) {
  static_cast<uv_getaddrinfo_request*>(uv_getaddrinfo_request::of(req))->resolved(status, list);
}

}  // namespace

JSValue dns_getaddrinfo(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  std::string name;
  resolution_hints h;
  if (!whole_text(ctx, argc > 0 ? argv[0] : JS_UNDEFINED, name) || !read_resolution_hints(ctx, argc > 1 ? argv[1] : JS_UNDEFINED, h))
    return JS_EXCEPTION;
  return start_request(ctx, new uv_getaddrinfo_request(ctx), [&](uv_getaddrinfo_request* r) {
    return uv_getaddrinfo(tool::async::current_loop(), &r->req, resolution_done, name.c_str(),
                          h.has_service ? h.service.c_str() : nullptr, &h.hints);
  });
}

}  // namespace uv

void uv_getaddrinfo_request::resolved(int status, addrinfo* list) {
  if (JSContext* ctx = engine_context(); ctx && !JS_IsUndefined(promise.promise)) {
    JSValue result = status ? uv::new_error(ctx, status) : uv::resolution_result(ctx, list);
    bool failed = status || JS_IsException(result);
    uv::settle_promise(ctx, promise, failed, JS_IsException(result) ? JS_GetException(ctx) : result);
  }
  uv_freeaddrinfo(list);
  delete this;
}

}  // namespace qjs
