// The default locales and the time-value conversion of the locale functions and Intl classes.
#include "xdomjs/modules/locale_values.h"

#include <cmath>

#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Script times count milliseconds from 1970, moments count ticks from 1601, 10,000 to the
// millisecond. The bounds below are worked out once through the calendar code; each conversion
// then shifts by the epoch and checks the result against the range.
constexpr double ms_per_tick = 1.0 / 10'000;

// The start of the day in milliseconds since 1601.
double ms_since_1601(int year, int month, int day) {
  tool::date_time::parts p;
  p.year = year;
  p.month = month;
  p.day = day;
  tool::date_time t;
  tool::date_time::from_parts(p, t);
  return double(t.ticks) * ms_per_tick;
}

struct time_value_range {
  double epoch;  // 1970-01-01 in milliseconds since 1601
  double end;    // the end of the last year a moment holds, in the same
};

const time_value_range& time_values() {
  // Adding a day's 86,400,000 ms to the start of 31 December makes the end exclusive: it is the
  // first millisecond of the next year.
  static const time_value_range r{ms_since_1601(1970, 1, 1),
                                  ms_since_1601(tool::date_time::max_year, 12, 31) + 86'400'000.0};
  return r;
}

}  // namespace

tool::ustring document_locale(JSContext* ctx) {
  html::document* d = xcontext(ctx).get_document();
  return d ? d->get_lang() : tool::ustring();
}

tool::ustring view_system_locale(JSContext* ctx) {
  html::view* v = xcontext(ctx).get_view();
  return v ? v->get_system_locale() : tool::ustring();
}

// An empty string is still a string and is kept as given; an array of locale names is not one, so
// it gets the view's locale.
tool::ustring locale_argument(JSContext* ctx, JSValueConst v) {
  return JS_IsString(v) ? js_to_wstring(ctx, v) : view_system_locale(ctx);
}

// The count keeps its default of 2, so the unfilled third entry is not passed on at registration.
intl_members::intl_members(const char* tag, const char* method, uint8_t length, JSCFunction* f)
    : entries{entry::string_property("[Symbol.toStringTag]", tag, JS_PROP_CONFIGURABLE), entry::method(method, length, f)} {}

intl_members::intl_members(const char* tag, const char* method, uint8_t length, JSCFunction* f, const char* second,
                           uint8_t second_length, JSCFunction* g)
    : entries{entry::string_property("[Symbol.toStringTag]", tag, JS_PROP_CONFIGURABLE), entry::method(method, length, f),
              entry::method(second, second_length, g)},
      count(3) {}

void register_intl_class(JSContext* ctx, JSValueConst intl, resource_class& c, const intl_members& members,
                         JSCFunction* constructor, JSCFunctionEnum kind) {
  register_resource_class(ctx, intl, c, std::span<const JSCFunctionListEntry>(members.entries, members.count), constructor, kind);
}

// For ms 0, since_1601 is 11,644,473,600,000 and the ticks are 116,444,736,000,000,000. An ms of
// -11,644,473,600,000 gives 0 and still passes; one less fails.
bool time_value_to_date_time(double ms, tool::date_time& out) {
  const time_value_range& r = time_values();
  // NaN would slip through both comparisons below and reach the integer cast, which is undefined
  // for it.
  if (!std::isfinite(ms)) return false;
  double since_1601 = ms + r.epoch;
  if (since_1601 < 0 || since_1601 >= r.end) return false;
  out = tool::date_time{int64_t(since_1601 * 10'000), 0};
  return true;
}

double receiver_number(JSContext* ctx, JSValueConst self) {
  double d;
  if (JS_ToFloat64(ctx, &d, self) == 0) return d;
  // The engine's pending exception is taken and freed first, so that only the type error thrown
  // next is reported. An invalid Date does not come here: it converts to NaN.
  JS_FreeValue(ctx, JS_GetException(ctx));
  throw om::type_error("number expected");
}

hvalue global_prototype(JSContext* ctx, const char* constructor) {
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue c = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), constructor));
  return hvalue::adopt(JS_GetPropertyStr(ctx, c.get(), "prototype"));
}

}  // namespace qjs
