// The query's parameters as a plain object. The query is split at every '&' (an empty part
// counts) and each part at its first '='; name and value are percent-decoded as UTF-8. Members
// are defined rather than assigned, so that a name such as "__proto__" is a member like any
// other and never reaches the object's prototype.
#include "xdomjs/modules/url_object.h"

#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

JSValue decoded_text(JSContext* ctx, tool::chars text) { return wstring_to_js(ctx, tool::url::unescape_w(text)); }

// False when the engine ran out of memory (its error pending).
bool define_parameter(JSContext* ctx, JSValueConst obj, tool::chars part) {
  int64_t equals = part.index_of('=');
  tool::chars name = equals < 0 ? part : part.head(size_t(equals));
  tool::chars value = equals < 0 ? tool::chars() : part.sub(size_t(equals) + 1);
  hvalue key = hvalue::adopt(decoded_text(ctx, name));
  JSAtom atom = JS_IsException(key.get()) ? JS_ATOM_NULL : JS_ValueToAtom(ctx, key.get());
  if (atom == JS_ATOM_NULL) return false;
  int defined = JS_DefinePropertyValue(ctx, obj, atom, decoded_text(ctx, value), JS_PROP_C_W_E);
  JS_FreeAtom(ctx, atom);
  return defined >= 0;
}

}  // namespace

JSValue xurl::search_params(JSContext* ctx) const {
  hvalue obj = hvalue::adopt(JS_NewObject(ctx));
  if (JS_IsException(obj.get())) return JS_EXCEPTION;
  tool::chars rest = query;
  for (bool last = rest.empty(); !last;) {
    int64_t amp = rest.index_of('&');
    last = amp < 0;
    if (!define_parameter(ctx, obj.get(), last ? rest : rest.head(size_t(amp)))) return JS_EXCEPTION;
    if (!last) rest.prune(size_t(amp) + 1);
  }
  return obj.dup(ctx);
}

}  // namespace qjs
