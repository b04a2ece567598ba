/*
 * Checks that a text is a chain of identifiers joined by dots and follows such a chain, property
 * by property, from a root value. The check runs before the walk, so the walk meets no empty
 * segment, and a text that fails it gives undefined without any property being read.
 */
#include "xdomjs/dotted_name.h"

#include <string>

#include "tool/text/ascii.h"

namespace qjs {

namespace {

bool starts_identifier(char c) { return tool::ascii::is_letter(c) || c == '_' || c == '$'; }
bool continues_identifier(char c) { return starts_identifier(c) || tool::ascii::is_digit(c); }

}  // namespace

// at_start is true where a segment must begin, so an empty text, "a..b" and "a." all fail.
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
  return !at_start;
}

JSValue resolve_dotted_name(JSContext* ctx, JSValueConst root, tool::chars name) {
  if (!is_dotted_name(name)) return JS_UNDEFINED;
  JSValue at = JS_DupValue(ctx, root);
  size_t from = 0;
  // The step past the dot ends the loop: for "a.bc" from goes 0, 2, 5, and 5 exceeds the length 4.
  while (from <= name.length) {
    size_t dot = from;
    while (dot < name.length && name[dot] != '.') ++dot;
    // A value midway that is not an object ends the walk with undefined, not an exception; an
    // exception from a getter is passed on.
    if (!JS_IsObject(at)) {
      JS_FreeValue(ctx, at);
      return JS_UNDEFINED;
    }
    std::string segment(name.start + from, dot - from);
    JSValue next = JS_GetPropertyStr(ctx, at, segment.c_str());
    JS_FreeValue(ctx, at);
    if (JS_IsException(next)) return next;
    at = next;
    from = dot + 1;
  }
  return at;
}

}  // namespace qjs
