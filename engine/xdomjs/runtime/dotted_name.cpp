/*
 * Checks a whole name before making any atom, then turns its identifiers into owned atoms. Those
 * are walked from a root by plain property reads. resolve_dotted_name chains the steps for one
 * lookup, while a caller keeping the path interns once, resolves repeatedly and frees it last.
 */
#include "xdomjs/runtime/dotted_name.h"

#include "tool/text/ascii.h"

namespace qjs {

namespace {

bool starts_identifier(char c) { return tool::ascii::is_letter(c) || c == '_' || c == '$'; }
bool continues_identifier(char c) { return starts_identifier(c) || tool::ascii::is_digit(c); }

}  // namespace

bool is_dotted_name(tool::chars name) {
  bool at_start = true;
  for (char c : name) {
    if (c == '.') {
      if (at_start) return false;
      at_start = true;
    } else if (at_start ? starts_identifier(c) : continues_identifier(c)) {
      at_start = false;
    } else {
      return false;
    }
  }
  // Still at a start means an empty name or a trailing dot, as in "a.".
  return !at_start;
}

bool intern_dotted_name(JSContext* ctx, tool::chars name, tool::array<JSAtom>& path) {
  path.clear();
  if (!is_dotted_name(name)) return false;
  size_t from = 0;
  // Runs one past the end to cut the last identifier too: "Math.max" yields 0 to 4, then 5 to 8.
  for (size_t i = 0; i <= name.length; ++i) {
    if (i < name.length && name[i] != '.') continue;
    JSAtom atom = JS_NewAtomLen(ctx, name.start + from, i - from);
    if (atom == JS_ATOM_NULL) {
      JS_FreeValue(ctx, JS_GetException(ctx));
      free_atom_path(JS_GetRuntime(ctx), path);
      return false;
    }
    path.push(atom);
    from = i + 1;
  }
  return true;
}

void free_atom_path(JSRuntime* rt, tool::array<JSAtom>& path) {
  for (JSAtom atom : path) JS_FreeAtomRT(rt, atom);
  path.clear();
}

JSValue resolve_atom_path(JSContext* ctx, JSValueConst root, tool::slice<JSAtom> path) {
  JSValue at = JS_UNDEFINED;
  JSValueConst from = root;
  for (JSAtom atom : path) {
    if (!JS_IsObject(from)) {
      JS_FreeValue(ctx, at);
      return JS_UNDEFINED;
    }
    JSValue next = JS_GetProperty(ctx, from, atom);
    // The parent is released only after the read from it; from merely borrows, so root is never
    // freed.
    JS_FreeValue(ctx, at);
    if (JS_IsException(next)) return next;
    at = from = next;
  }
  return at;
}

JSValue resolve_dotted_name(JSContext* ctx, JSValueConst root, tool::chars name) {
  tool::array<JSAtom> path;
  if (!intern_dotted_name(ctx, name, path)) return JS_UNDEFINED;
  JSValue found = resolve_atom_path(ctx, root, path);
  free_atom_path(JS_GetRuntime(ctx), path);
  return found;
}

}  // namespace qjs
