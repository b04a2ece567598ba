// DateTimeFormat's monthView(year, month, options): the markup of one month for scripts that
// build their own calendars. The options object gives today, the first day of the week, the
// weekday names' length, which parts show, and functions giving each day its classes and
// content; an exception thrown by one of them ends the call with that exception.
#include "html/behaviors/month_view.h"
#include "xdomjs/modules/intl.h"
#include "xdomjs/modules/locale_values.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

namespace {

int32_t int_argument(JSContext* ctx, JSValueConst v) {
  int32_t n = 0;
  if (JS_ToInt32(ctx, &n, v) == 0) return n;
  JS_FreeValue(ctx, JS_GetException(ctx));
  throw om::type_error("int expected");
}

int32_t flag_option(JSContext* ctx, JSValueConst options, const char* name) {
  hvalue v = xcontext(ctx).get_prop(options, name);
  if (v.is_empty()) return html::behavior::month_view_options::unset_flag;
  return JS_ToBool(ctx, v.get()) > 0 ? 1 : 0;
}

// Calls the function with (day, month from 0, year) and this null; its result as text. False,
// the exception pending, when it threw.
html::behavior::month_view_day_text day_text_of(JSContext* ctx, const hvalue& fn) {
  return [ctx, fn](int32_t day, int32_t month, int32_t year, tool::string& out) {
    JSValue args[3] = {JS_NewInt32(ctx, day), JS_NewInt32(ctx, month - 1), JS_NewInt32(ctx, year)};
    hvalue result = hvalue::adopt(JS_Call(ctx, fn.get(), JS_NULL, 3, args));
    xcontext(ctx).request_job_pump();
    if (JS_IsException(result.get())) return false;
    out = js_to_string(ctx, result.get());
    return true;
  };
}

// "today": the date's local year, month and day.
void read_today(JSContext* ctx, JSValueConst options, html::behavior::month_view_options& o) {
  hvalue today = xcontext(ctx).get_prop(options, "today");
  double ms;
  tool::date_time t;
  if (today.is_empty() || !JS_GetDateValue(today.get(), &ms) || !time_value_to_date_time(ms, t)) return;
  t.to_local();
  tool::date_time::parts p = t.to_parts();
  o.today_year = p.year;
  o.today_month = p.month;
  o.today_day = p.day;
}

void read_month_view_options(JSContext* ctx, JSValueConst options, html::behavior::month_view_options& o) {
  xcontext x(ctx);
  read_today(ctx, options, o);
  for (auto [name, field] : {std::pair{"dayClass", &o.day_class}, std::pair{"dayContent", &o.day_content}}) {
    hvalue fn = x.get_prop(options, name);
    if (!fn.is_empty() && JS_IsFunction(ctx, fn.get())) *field = day_text_of(ctx, fn);
  }
  o.first_day_of_week = x.get_int_prop(options, "firstDayOfWeek");
  o.day_name_length = x.get_int_prop(options, "dayOfWeekLength");
  o.show_week_days = flag_option(ctx, options, "showWeekDays");
  o.show_month = flag_option(ctx, options, "showMonth");
  o.show_year = flag_option(ctx, options, "showYear");
}

}  // namespace

JSValue date_format_month_view(JSContext* ctx, const tool::ustring& locale, int argc, JSValueConst* argv) {
  html::behavior::month_view_options o;
  o.year = int_argument(ctx, arg_at(argc, argv, 0));
  int32_t month = int_argument(ctx, arg_at(argc, argv, 1));
  // Counted from 0 by scripts; the last int32 is a month no moment reaches either way.
  o.month = month == INT32_MAX ? month : month + 1;
  o.locale = locale;
  JSValueConst options = arg_at(argc, argv, 2);
  if (JS_IsObject(options)) read_month_view_options(ctx, options, o);
  tool::string markup;
  if (!html::behavior::build_month_view(markup, xcontext(ctx).get_document(), o)) return JS_EXCEPTION;
  return JS_NewStringLen(ctx, markup.c_str(), markup.length());
}

}  // namespace qjs
