// Date.prototype.toLocaleString, toLocaleDateString and toLocaleTimeString through the system's
// date and time formats: long or short forms, or a picture, in local time or UTC, for the named
// locale or the document's language. A time value the formats cannot hold is "Invalid Date".
#include "tool/time/date_time.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// The magic of each function: the parts it writes (1 date, 2 time, 3 both).
enum date_parts : int { date_only = 1, time_only = 2, date_and_time = 3 };

struct date_request {
  tool::ustring locale;
  bool utc = false;
  bool long_form = true;
  tool::ustring picture;
};

bool is_short_style(const tool::ustring& style) {
  return style == tool::wchars(u"medium") || style == tool::wchars(u"short");
}

// The styles a function reads: toLocaleString either, the others their own.
bool short_form(xcontext& x, JSValueConst options, int parts) {
  bool short_date = parts != time_only && is_short_style(x.get_wstring_prop(options, "dateStyle", u""));
  bool short_time = parts != date_only && is_short_style(x.get_wstring_prop(options, "timeStyle", u""));
  return short_date || short_time;
}

date_request read_date_request(JSContext* ctx, int argc, JSValueConst* argv, int parts) {
  date_request r;
  JSValueConst options = arg_at(argc, argv, 0);
  if (JS_IsString(options)) {
    r.locale = js_to_wstring(ctx, options);
    options = arg_at(argc, argv, 1);
  }
  if (JS_IsObject(options)) {
    xcontext x(ctx);
    r.utc = x.get_wstring_prop(options, "timeZone", u"") == tool::wchars(u"UTC");
    r.picture = x.get_wstring_prop(options, "format", u"");
    if (r.picture.is_empty()) r.long_form = !short_form(x, options, parts);
  }
  if (r.locale.is_empty()) r.locale = document_locale(ctx);
  return r;
}

tool::ustring formatted_date(const tool::date_time& t, const date_request& r, int parts) {
  if (r.picture.is_empty()) return t.format_locale(r.long_form, parts, r.locale);
  return parts == time_only ? t.format_time_picture(r.picture, r.locale) : t.format_date_picture(r.picture, r.locale);
}

JSValue date_to_locale_text(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, int parts) {
  double ms = receiver_number(ctx, self);
  date_request r = read_date_request(ctx, argc, argv, parts);
  tool::date_time t;
  if (!time_value_to_date_time(ms, t)) return wstring_to_js(ctx, invalid_date_text);
  if (!r.utc) t.to_local();
  return wstring_to_js(ctx, formatted_date(t, r, parts));
}

JSValue date_function(JSContext* ctx, const char* name, int parts) {
  return JS_NewCFunctionMagic(ctx, guarded_magic<date_to_locale_text>, name, 0, JS_CFUNC_generic_magic, parts);
}

}  // namespace

void replace_date_locale_functions(JSContext* ctx) {
  hvalue proto = global_prototype(ctx, "Date");
  JS_SetPropertyStr(ctx, proto.get(), "toLocaleString", date_function(ctx, "toLocaleString", date_and_time));
  JS_SetPropertyStr(ctx, proto.get(), "toLocaleDateString", date_function(ctx, "toLocaleDateString", date_only));
  JS_SetPropertyStr(ctx, proto.get(), "toLocaleTimeString", date_function(ctx, "toLocaleTimeString", time_only));
}

}  // namespace qjs
