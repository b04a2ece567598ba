// What the locale functions and the Intl classes share: the locales a context formats in when
// none is named, and script time values as the engine's moments.
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/resource_class_frame.h"
#include "tool/text/string.h"
#include "tool/time/date_time.h"

namespace qjs {

// The text every date formatter gives for a time value it cannot write.
inline constexpr char16_t invalid_date_text[] = u"Invalid Date";

// The language of the context's document ("lang", else the view's); empty without a document.
tool::ustring document_locale(JSContext* ctx);
// The view's system locale; empty (the user's) without a view.
tool::ustring view_system_locale(JSContext* ctx);

// Milliseconds since 1970 in UTC as a moment; false for NaN, infinities and moments before 1601
// or past the last year a moment holds (29000), which the formatters cannot take.
bool time_value_to_date_time(double ms, tool::date_time& out);

// The number a receiver converts to; om::type_error "number expected" when it does not.
double receiver_number(JSContext* ctx, JSValueConst self);

// An Intl constructor's locale: the argument when it is a string, else the view's system locale.
tool::ustring locale_argument(JSContext* ctx, JSValueConst v);

// An Intl class's prototype members: its name as its tag and its one method. The engine reads
// the entries when a property is first used, so each class keeps its own for good.
struct intl_members {
  JSCFunctionListEntry entries[3];
  size_t count = 2;
  intl_members(const char* tag, const char* method, uint8_t length, JSCFunction* f);
  // A second method after the first.
  intl_members(const char* tag, const char* method, uint8_t length, JSCFunction* f, const char* second,
               uint8_t second_length, JSCFunction* g);
};

// Defines an Intl class's constructor on the Intl object.
void register_intl_class(JSContext* ctx, JSValueConst intl, resource_class& c, const intl_members& members,
                         JSCFunction* constructor, JSCFunctionEnum kind = JS_CFUNC_constructor);

// The prototype of the global constructor of that name.
hvalue global_prototype(JSContext* ctx, const char* constructor);

}  // namespace qjs
