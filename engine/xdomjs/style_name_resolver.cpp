/*
 * Finds the script value that a dotted name such as "theme.button" leads to. The syntax is checked
 * before anything is read; then each link is read from the value of the one before. A malformed
 * name, a throwing read, a non-object midway or an undefined end gives the empty holder.
 */
#include "xdomjs/style_name_resolver.h"

namespace qjs {
namespace {

bool is_identifier_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool is_identifier_part(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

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

bool is_identifier_path(tool::chars name) {
  // True where a link must begin, so "", ".a", "a..b" and "a." are all refused.
  bool at_start = true;
  for (size_t i = 0; i < name.length; ++i) {
    char c = name[i];
    if (c == '.' && !at_start) {
      at_start = true;
    } else if (at_start ? is_identifier_start(c) : is_identifier_part(c)) {
      at_start = false;
    } else {
      return false;
    }
  }
  return !at_start;
}

hvalue resolve_style_name(JSContext* ctx, tool::chars name) {
  if (!is_identifier_path(name)) return hvalue();
  hvalue at;
  size_t start = 0;
  // Running to i == length closes the last link too: "a.bc" reads "a" at i = 1 and "bc" at i = 4.
  for (size_t i = 0; i <= name.length; ++i) {
    if (i < name.length && name[i] != '.') continue;
    // An empty holder means the global scope to read_link, so only the first link, where start is
    // 0, may be read without an object.
    if (start != 0 && !at.is_object()) return hvalue();
    at = read_link(ctx, at, name.sub(start, i - start));
    if (at.is_empty()) return at;
    start = i + 1;
  }
  return JS_IsUndefined(at.get()) ? hvalue() : at;
}

}  // namespace qjs
