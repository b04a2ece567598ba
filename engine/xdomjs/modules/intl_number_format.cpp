// Intl.NumberFormat: decimal or currency numbers in a locale's own form, through the system's
// number and currency formats with no overrides. Strings pass through unchanged.
#include "tool/format/number_format.h"
#include "tool/resource.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

struct x_number_format : tool::resource {
  tool::ustring locale;
  int currency = 0;  // 1: currency style, 0: decimal
};

resource_class number_format_class{
    .class_name = "NumberFormat", .constructor_name = "NumberFormat", .property = "NumberFormat"};

JSValue construct_number_format(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  tool::handle<x_number_format> f(new x_number_format);
  JSValueConst locale = arg_at(argc, argv, 0), options = arg_at(argc, argv, 1);
  f->locale = locale_argument(ctx, locale);
  if (JS_IsObject(options))
    f->currency = xcontext(ctx).get_wstring_prop(options, "style", u"") == tool::wchars(u"currency") ? 1 : 0;
  return new_resource_object(ctx, number_format_class, f.ptr(), new_target);
}

JSValue format_number(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst value = arg_at(argc, argv, 0);
  if (JS_IsString(value)) return JS_DupValue(ctx, value);
  auto* f = static_cast<x_number_format*>(resource_of(self, number_format_class));
  tool::ustring locale = f ? f->locale : view_system_locale(ctx);
  tool::ustring text = js_to_wstring(ctx, value);
  bool currency = f && f->currency;
  return wstring_to_js(ctx, currency ? tool::locale_format_currency(locale, text, nullptr)
                                     : tool::locale_format_number(locale, text, nullptr));
}

const intl_members number_format_members("NumberFormat", "format", 1, guarded<format_number>);

}  // namespace

void register_intl_number_format(JSContext* ctx, JSValueConst intl) {
  register_intl_class(ctx, intl, number_format_class, number_format_members, guarded<construct_number_format>);
}

}  // namespace qjs
