// Intl.NumberFormat: decimal or currency numbers in a locale's own form, through the system's
// number and currency formats with no overrides, read once per object. Strings pass through
// unchanged.
#include <charconv>
#include <cmath>
#include <optional>

#include "tool/format/number_format.h"
#include "tool/resource.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// The locale's decimal or currency form, read when the object is made.
struct x_number_format : tool::resource {
  x_number_format(const tool::ustring& locale, bool currency) : form(locale, nullptr, currency) {}
  tool::locale_number_form form;
};

resource_class number_format_class{
    .class_name = "NumberFormat", .constructor_name = "NumberFormat", .property = "NumberFormat"};

JSValue construct_number_format(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  JSValueConst options = arg_at(argc, argv, 1);
  tool::ustring locale = locale_argument(ctx, arg_at(argc, argv, 0));
  bool currency = JS_IsObject(options) && xcontext(ctx).get_wstring_prop(options, "style", u"") == tool::wchars(u"currency");
  tool::handle<x_number_format> f(new x_number_format(locale, currency));
  return new_resource_object(ctx, number_format_class, f.ptr(), new_target);
}

// The script text of a number between 1e-6 and 1e21 without the engine's conversion, which
// tries precisions one by one: the shortest digits that read back as the number, in fixed
// notation, are the script's text there. Other values convert as the script does.
tool::ustring script_text(JSContext* ctx, JSValueConst value) {
  double n;
  if (!JS_IsNumber(value) || JS_ToFloat64(ctx, &n, value) != 0) return js_to_wstring(ctx, value);
  double size = std::fabs(n);
  if (!(size >= 1e-6 && size < 1e21)) return js_to_wstring(ctx, value);
  char digits[64];
  std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, n, std::chars_format::fixed);
  char16_t wide[sizeof digits];
  size_t length = size_t(r.ptr - digits);
  for (size_t i = 0; i < length; ++i) wide[i] = char16_t(digits[i]);
  return tool::ustring(wide, length);
}

JSValue format_number(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst value = arg_at(argc, argv, 0);
  if (JS_IsString(value)) return JS_DupValue(ctx, value);
  auto* f = static_cast<x_number_format*>(resource_of(self, number_format_class));
  std::optional<tool::locale_number_form> system_form;
  const tool::locale_number_form& form = f ? f->form : system_form.emplace(view_system_locale(ctx), nullptr, false);
  return wstring_to_js(ctx, form.format(script_text(ctx, value)));
}

const intl_members number_format_members("NumberFormat", "format", 1, guarded<format_number>);

}  // namespace

void register_intl_number_format(JSContext* ctx, JSValueConst intl) {
  register_intl_class(ctx, intl, number_format_class, number_format_members, guarded<construct_number_format>);
}

}  // namespace qjs
