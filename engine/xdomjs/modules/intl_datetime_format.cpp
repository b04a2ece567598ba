// Intl.DateTimeFormat: a date's date and time parts in a locale's words, each in the style the
// constructor was given (none given: that part is left out), through the system's formats; and
// a month as markup (intl_month_view.cpp).
#include "tool/resource.h"
#include "tool/time/date_format.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Keeps the locale and both styles as text read once, at construction, so changing the options
// object afterwards has no effect. The prototype methods fetch this state from their receiver:
// format uses all three texts, monthView only the locale.
struct x_datetime_format : tool::resource {
  tool::ustring locale;
  tool::ustring date_style;  // empty: not given
  tool::ustring time_style;
};

resource_class datetime_format_class{
    .class_name = "DateTimeFormat", .constructor_name = "DateTimeFormat", .property = "DateTimeFormat"};

JSValue construct_datetime_format(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  tool::handle<x_datetime_format> f(new x_datetime_format);
  // Options count only as the second argument: an object passed first is not read for styles, and
  // the locale then falls back to the view's.
  JSValueConst locale = arg_at(argc, argv, 0), options = arg_at(argc, argv, 1);
  f->locale = locale_argument(ctx, locale);
  if (JS_IsObject(options)) {
    xcontext x(ctx);
    f->date_style = x.get_wstring_prop(options, "dateStyle", u"");
    f->time_style = x.get_wstring_prop(options, "timeStyle", u"");
  }
  return new_resource_object(ctx, datetime_format_class, f.ptr(), new_target);
}

tool::ustring formatted_date_time(const tool::date_time& t, const tool::ustring& locale, const x_datetime_format* f) {
  tool::ustring text;
  if (!f) return text;
  if (!f->date_style.is_empty()) text = tool::locale_format_date(locale, t, f->date_style);
  if (!f->time_style.is_empty()) {
    // The space goes in only after a date text: both styles give date, space, time, while a time
    // style alone starts with the time.
    if (!text.is_empty()) text.append(u' ');
    text.append(tool::locale_format_time(locale, t, f->time_style));
  }
  return text;
}

JSValue format_date(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  double ms;
  if (!JS_GetDateValue(arg_at(argc, argv, 0), &ms)) throw om::type_error("Date expected");
  auto* f = static_cast<x_datetime_format*>(resource_of(self, datetime_format_class));
  tool::date_time t;
  // NaN or a moment out of range ends here as a text, not as an exception; t holds a usable moment
  // only on success.
  if (!time_value_to_date_time(ms, t)) return wstring_to_js(ctx, invalid_date_text);
  return wstring_to_js(ctx, formatted_date_time(t, f ? f->locale : view_system_locale(ctx), f));
}

// The receiver need not be a DateTimeFormat: without one the view's system locale is used, as the
// styles play no part here.
JSValue month_view(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  auto* f = static_cast<x_datetime_format*>(resource_of(self, datetime_format_class));
  return date_format_month_view(ctx, f ? f->locale : view_system_locale(ctx), argc, argv);
}

const intl_members datetime_format_members("DateTimeFormat", "format", 1, guarded<format_date>, "monthView", 3,
                                           guarded<month_view>);

}  // namespace

// The constructor kind stays at its default, so a call without new throws, whereas Collator can be
// called either way.
void register_intl_datetime_format(JSContext* ctx, JSValueConst intl) {
  register_intl_class(ctx, intl, datetime_format_class, datetime_format_members, guarded<construct_datetime_format>);
}

}  // namespace qjs
