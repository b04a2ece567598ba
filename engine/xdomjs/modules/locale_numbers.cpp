// Number.prototype.toLocaleString through the system's number and currency formats: the number
// printed with the asked decimals (6 when none are asked, so that the locale's own count
// stands), then formatted for the named locale or the document's language.
#include <cmath>
#include <cstdio>

#include "tool/format/number_format.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr int default_decimals = 6;
// More decimals than the system formats would only make the printed text longer.
constexpr int most_decimals = 20;

struct number_request {
  bool currency = false;
  tool::number_format_options options;
};

// ToInt32 of a set "maximumFractionDigits"; one that does not convert stays not set.
int fraction_digits(JSContext* ctx, JSValueConst options) {
  hvalue digits = hvalue::adopt(JS_GetPropertyStr(ctx, options, "maximumFractionDigits"));
  if (JS_IsException(digits.get())) throw exec_exception();
  if (JS_IsUndefined(digits.get()) || JS_IsNull(digits.get())) return -1;
  int32_t n;
  if (JS_ToInt32(ctx, &n, digits.get()) == 0) return n;
  JS_FreeValue(ctx, JS_GetException(ctx));
  return -1;
}

number_request read_number_request(JSContext* ctx, JSValueConst options) {
  number_request r;
  xcontext x(ctx);
  r.currency = x.get_wstring_prop(options, "style", u"") == tool::wchars(u"currency");
  r.options.precision = fraction_digits(ctx, options);
  r.options.currency_symbol = x.get_wstring_prop(options, "currency", u"");
  return r;
}

tool::ustring printed(double n, int precision) {
  int decimals = precision < 0 ? default_decimals : precision > most_decimals ? most_decimals : precision;
  char buffer[400];  // the largest double has 309 digits before the point
  int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, n);
  char16_t wide[sizeof buffer];
  for (int i = 0; i < length; ++i) wide[i] = char16_t(buffer[i]);
  return tool::ustring(wide, size_t(length));
}

JSValue number_to_locale_string(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  double n = receiver_number(ctx, self);
  // NaN and the infinities have no digits to format: their script texts stand.
  if (!std::isfinite(n)) return JS_ToString(ctx, JS_NewFloat64(ctx, n));
  tool::ustring locale = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  bool with_options = argc > 1 && JS_IsObject(argv[1]);
  number_request r = with_options ? read_number_request(ctx, argv[1]) : number_request();
  if (locale.is_empty()) locale = document_locale(ctx);
  tool::ustring text = printed(n, r.options.precision);
  const tool::number_format_options* options = with_options ? &r.options : nullptr;
  tool::ustring out = r.currency ? tool::locale_format_currency(locale, text, options)
                                 : tool::locale_format_number(locale, text, options);
  return wstring_to_js(ctx, out);
}

}  // namespace

void replace_number_locale_function(JSContext* ctx) {
  hvalue proto = global_prototype(ctx, "Number");
  JS_SetPropertyStr(ctx, proto.get(), "toLocaleString",
                    JS_NewCFunction2(ctx, guarded<number_to_locale_string>, "toLocaleString", 0, JS_CFUNC_generic, 0));
}

}  // namespace qjs
