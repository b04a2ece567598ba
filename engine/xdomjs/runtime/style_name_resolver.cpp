#include "xdomjs/runtime/style_name_resolver.h"

#include "xdomjs/runtime/dotted_name.h"

namespace qjs {
namespace {

// Reads one link of the path: the first as a global variable, the others as properties; the
// empty holder, with the error dropped, when the read throws.
hvalue read_link(JSContext* ctx, const hvalue& from, tool::chars link) {
  JSAtom atom = JS_NewAtomLen(ctx, link.start, link.length);
  hvalue v = hvalue::adopt(atom == JS_ATOM_NULL ? JS_EXCEPTION
                           : from.is_empty()    ? JS_GetGlobalVariable(ctx, atom)
                                                : JS_GetProperty(ctx, from.get(), atom));
  JS_FreeAtom(ctx, atom);
  if (!JS_IsException(v.get())) return v;
  JS_FreeValue(ctx, JS_GetException(ctx));
  return hvalue();
}

}  // namespace

hvalue resolve_style_name(JSContext* ctx, tool::chars name) {
  if (!is_dotted_name(name)) return hvalue();
  hvalue at;
  size_t start = 0;
  for (size_t i = 0; i <= name.length; ++i) {
    if (i < name.length && name[i] != '.') continue;
    if (start != 0 && !at.is_object()) return hvalue();
    at = read_link(ctx, at, name.sub(start, i - start));
    if (at.is_empty()) return at;
    start = i + 1;
  }
  return JS_IsUndefined(at.get()) ? hvalue() : at;
}

}  // namespace qjs
