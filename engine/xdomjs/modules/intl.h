// The global "Intl" object with its NumberFormat, DateTimeFormat and Collator classes, and the
// locale forms of numbers and dates that replace the script engine's own.
#pragma once

#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs {

// Once per context: Number.prototype.toLocaleString, the three Date.prototype locale
// functions, and "Intl" on the global object.
void register_intl(JSContext* ctx);

// Each defines its class's constructor on the Intl object.
void register_intl_number_format(JSContext* ctx, JSValueConst intl);
void register_intl_datetime_format(JSContext* ctx, JSValueConst intl);
void register_intl_collator(JSContext* ctx, JSValueConst intl);

// DateTimeFormat's monthView in the formatter's locale (intl_month_view.cpp).
JSValue date_format_month_view(JSContext* ctx, const tool::ustring& locale, int argc, JSValueConst* argv);

// The replacements register_intl assigns (locale_numbers.cpp, locale_dates.cpp).
void replace_number_locale_function(JSContext* ctx);
void replace_date_locale_functions(JSContext* ctx);

}  // namespace qjs
