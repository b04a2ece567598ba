// Lengths, identifiers and text of "@trovex": device pixels of the context's view, unique
// identifiers (those with a time stamp ordered across the process's threads), text in named
// encodings, and the search for characters of a bidirectional class.
#include <cstdio>
#include <mutex>

#include "html/css/pixels.h"
#include "html/view/view.h"
#include "tool/os/os_info.h"
#include "tool/text/encodings.h"
#include "tool/time/date_time.h"
#include "tool/unicode/uchar_class.h"
#include "tool/unicode/utf16.h"
#include "tool/value/value.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/trovex_exports.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::trovex_export {
namespace {

constexpr float dips_per_inch = 96.0f;

// Later stamps are never smaller, within one tick too: the last one given out plus 1.
int64_t next_time_stamp() {
  static std::mutex lock;
  static int64_t last = 0;
  int64_t now = tool::date_time::now_utc().ticks;
  std::lock_guard<std::mutex> guard(lock);
  last = now > last ? now : last + 1;
  return last;
}

tool::string encoding_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  tool::string name = text_arg(ctx, argc, argv, 1);
  return name.is_empty() ? tool::string("utf-8") : name;
}

// The start index as the argument gives it; 0 when it is missing or does not convert.
int32_t start_arg(JSContext* ctx, int argc, JSValueConst* argv) {
  int32_t start = 0;
  if (argc > 2 && JS_ToInt32(ctx, &start, argv[2]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return 0;
  }
  return start;
}

}  // namespace

JSValue device_pixels(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::view* v = xcontext(ctx).get_view();
  if (!v) throw om::type_error("no view");
  bool vertical = text_arg(ctx, argc, argv, 1) == "height";
  JSValueConst given = arg_at(argc, argv, 0);
  if (JS_IsNumber(given)) {
    double n = 0;
    JS_ToFloat64(ctx, &n, given);
    gool::point dpi = v->get_resolution();
    return JS_NewFloat64(ctx, float(n) * float(vertical ? dpi.y : dpi.x) / dips_per_inch);
  }
  tool::value parsed;
  tool::value::parse_literal(parsed, js_to_wstring(ctx, given).to_slice());
  html::pixels px(v, nullptr);
  bool length = parsed.type() == tool::value::t_length || parsed.type() == tool::value::t_functor;
  if (!length || !px.value.from_value(parsed, html::length::mode_pixels)) throw om::type_error("not a length");
  return JS_NewFloat64(ctx, vertical ? px.height() : px.width());
}

JSValue uuid(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string id = tool::make_unique_id();
  if (!JS_ToBool(ctx, arg_at(argc, argv, 0))) return JS_NewStringLen(ctx, id.c_str(), id.length());
  uint64_t stamp = uint64_t(next_time_stamp());
  char prefix[18];
  std::snprintf(prefix, sizeof prefix, "%08X%08X", unsigned(stamp >> 32), unsigned(stamp & 0xFFFFFFFFu));
  tool::string text(prefix);
  text.append('.');
  text.append(id.to_slice());
  return JS_NewStringLen(ctx, text.c_str(), text.length());
}

JSValue encode(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::ustring text = wide_text_arg(ctx, argc, argv, 0);
  tool::array<uint8_t> out;
  if (!tool::encode_from_wide(text.to_slice(), encoding_arg(ctx, argc, argv).to_slice(), out))
    throw om::type_error("unknown encoding");
  return xcontext(ctx).wrap_bytes(out.to_slice());
}

// The foundation decodes an unknown name as UTF-8; here it is refused.
JSValue decode(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string encoding = encoding_arg(ctx, argc, argv);
  if (tool::code_page_of(encoding.to_slice()) == 0) throw om::type_error("unknown encoding");
  tool::ustring text = tool::decode_to_wide(js_to_bytes(ctx, arg_at(argc, argv, 0)), encoding.to_slice());
  return wstring_to_js(ctx, text.to_slice());
}

// "rtl" is bidirectional class R or AL, "ltr" class L, any other name no character; "not-"
// in front asks for the first character outside the class. A negative start counts as 0.
JSValue unicode(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = text_arg(ctx, argc, argv, 0);
  tool::ustring text = wide_text_arg(ctx, argc, argv, 1);
  int32_t start = start_arg(ctx, argc, argv);
  if (start < 0) start = 0;
  bool negated = name.to_slice().starts_with(tool::chars("not-"));
  tool::chars class_name = negated ? name.to_slice().sub(4) : name.to_slice();
  tool::uchar_masks wanted;
  if (class_name == tool::chars("rtl"))
    wanted = tool::class_masks({tool::uchar_class::bidi_r, tool::uchar_class::bidi_al});
  else if (class_name == tool::chars("ltr"))
    wanted = tool::class_mask(tool::uchar_class::bidi_l);
  if (size_t(start) >= text.length()) return JS_NewInt32(ctx, -1);
  tool::wchars rest = text.to_slice().sub(size_t(start));
  for (int32_t offset = 0; !rest.empty(); ++offset) {
    char32_t c = tool::utf16_next(rest);
    if (tool::char_has_class(c, wanted) != negated) return JS_NewInt32(ctx, offset);
  }
  return JS_NewInt32(ctx, -1);
}

}  // namespace qjs::trovex_export
