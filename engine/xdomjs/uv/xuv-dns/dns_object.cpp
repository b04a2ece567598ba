/*
 * Builds the object that carries getaddrinfo and the flag constants, then hands it to the module
 * as one export.
 */
#include "xdomjs/uv/xuv-dns/dns_object.h"

#include "xdomjs/uv/script_values.h"

namespace qjs {

int uv_dns_register(JSContext* ctx, JSModuleDef* m) {
  JSValue dns = JS_NewObject(ctx);
  if (JS_IsException(dns)) return -1;
  JSValue resolve = JS_NewCFunction(ctx, uv::dns_getaddrinfo, "getaddrinfo", 2);
  bool made = JS_DefinePropertyValueStr(ctx, dns, "getaddrinfo", resolve, JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE) >= 0;
  // After a first failure made stays false, so the remaining rows create nothing while the
  // exception is pending.
  for (const uv::resolution_flag& f : uv::resolution_flags())
    made = made && JS_DefinePropertyValueStr(ctx, dns, f.name, JS_NewInt32(ctx, f.script), JS_PROP_CONFIGURABLE) >= 0;
  if (!made) {
    JS_FreeValue(ctx, dns);
    return -1;
  }
  return JS_SetModuleExport(ctx, m, "dns", dns);
}

}  // namespace qjs
