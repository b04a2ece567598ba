// The Range members over character marks: putting named marks on the characters between the
// ends (which style sheets then style as ::mark(name)), taking them off, reading them, and
// growing the range to a marked run. The ends go to the walks in document order.
#include <algorithm>

#include "html/layout/char_mark_ranges.h"
#include "xdomjs/dom/range_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::range_member {
namespace {

// Only 254 names ever have ids and a character holds 8 of them, so a longer list is read no
// further: a script's huge "length" must not walk billions of holes.
constexpr uint32_t mark_names_read = 256;

// A string is one name, an array its items; any other value is `refusal` thrown, or no names.
tool::array<tool::string> mark_names_arg(JSContext* ctx, JSValueConst v, const char* refusal) {
  tool::array<tool::string> out;
  if (JS_IsString(v)) {
    out.push(js_to_string(ctx, v));
  } else if (JS_IsArray(ctx, v) > 0) {
    hvalue length = hvalue::adopt(JS_GetPropertyStr(ctx, v, "length"));
    int32_t count = 0;
    if (JS_IsException(length.get()) || JS_ToInt32(ctx, &count, length.get()) < 0) throw om::type_error("int expected");
    for (uint32_t i = 0; i < std::min(uint32_t(std::max(count, 0)), mark_names_read); ++i)
      out.push(js_to_string(ctx, hvalue::adopt(JS_GetPropertyUint32(ctx, v, i)).get()));
  } else if (refusal) {
    throw om::type_error(refusal);
  }
  return out;
}

// Both ends live, earlier first; false when either is not.
bool ordered_live_ends(const range& r, html::bookmark& first, html::bookmark& last) {
  if (!is_live_position(r.start) || !is_live_position(r.end)) return false;
  bool reversed = r.end < r.start;
  first = reversed ? r.end : r.start;
  last = reversed ? r.start : r.end;
  return true;
}

template <class Walk>
JSValue change_marks(JSContext* ctx, JSValueConst self, JSValueConst names_value, const char* refusal, Walk walk) {
  html::view* v = xcontext(ctx).get_view();
  if (!v) return JS_FALSE;
  tool::array<tool::string> names = mark_names_arg(ctx, names_value, refusal);
  range* r = range_of(self);
  html::bookmark first, last;
  if (!r || !ordered_live_ends(*r, first, last)) return JS_FALSE;
  return JS_NewBool(ctx, walk(v, first, last, names.to_slice()) > 0);
}

}  // namespace

JSValue apply_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return change_marks(ctx, self, arg_at(argc, argv, 0), "Array expected",
                      [](html::view* v, const html::bookmark& a, const html::bookmark& b, tool::slice<tool::string> names) {
                        return html::apply_marks_to_range(v, a, b, names, false);
                      });
}

JSValue clear_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return change_marks(ctx, self, arg_at(argc, argv, 0), nullptr,
                      [](html::view* v, const html::bookmark& a, const html::bookmark& b, tool::slice<tool::string> names) {
                        return html::clear_marks_from_range(v, a, b, names);
                      });
}

JSValue marks(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  range* r = range_of(self);
  html::bookmark first, last;
  html::char_mark_t set = r && ordered_live_ends(*r, first, last) ? html::marks_of_range(first, last) : 0;
  JSValue out = JS_NewArray(ctx);
  if (JS_IsException(out)) return out;
  uint32_t i = 0;
  for (const tool::string& name : html::marks_to_names(set))
    JS_SetPropertyUint32(ctx, out, i++, JS_NewStringLen(ctx, name.c_str(), name.length()));
  return out;
}

JSValue set_to_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::string name = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  range* r = range_of(self);
  tool::ustring text;
  if (!r || !is_live_position(r->start)) return JS_NewString(ctx, "");
  html::bookmark start = r->start, end = r->end;
  if (!start.set_to_mark(end, text, name.to_slice())) return JS_NewString(ctx, "");
  r->start = start;
  r->end = end;
  return wstring_to_js(ctx, text.to_slice());
}

}  // namespace qjs::range_member
