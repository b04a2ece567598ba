// The locale's language and country, the user's logon name, the machine's NetBIOS and DNS names
// and the application's argument list; an empty answer where the system gives none.
#include <sysinfoapi.h>

#include "gool/application.h"
#include "tool/os/locale.h"
#include "tool/os/os_info.h"
#include "xdomjs/modules/env_exports.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::env {
namespace {

// Answers scripts with names taken from the system and the application, read afresh on each call.
// Every function converts its result to a script string, except arguments, which goes through
// to_js_string_array.
constexpr DWORD user_name_buffer = 1023;

JSValue locale_part(JSContext* ctx, bool want_country) {
  tool::ustring language, country;
  tool::get_current_language(language, country);
  return wstring_to_js(ctx, (want_country ? country : language).to_slice());
}

}  // namespace

JSValue language(JSContext* ctx, JSValueConst, int, JSValueConst*) { return locale_part(ctx, false); }

JSValue country(JSContext* ctx, JSValueConst, int, JSValueConst*) { return locale_part(ctx, true); }

JSValue user_name(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  char16_t name[user_name_buffer] = {};
  // The size goes in as the buffer's capacity in characters. If the call fails, the buffer is
  // ignored and an empty text is returned.
  DWORD size = user_name_buffer;
  return wstring_to_js(ctx, GetUserNameW(name, &size) ? tool::wchars(name) : tool::wchars());
}

JSValue machine_name(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  return wstring_to_js(ctx, tool::get_computer_name(false).to_slice());
}

JSValue domain_name(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  return wstring_to_js(ctx, tool::get_computer_name(true).to_slice());
}

JSValue arguments(JSContext* ctx, JSValueConst, int, JSValueConst*) {
  gool::application* app = gool::application::current();
  // With no current application the script still gets an array, of length zero, so it can loop
  // without a check.
  return to_js_string_array(ctx, app ? app->get_arguments() : tool::slice<tool::ustring>());
}

JSValue to_js_string_array(JSContext* ctx, tool::slice<tool::ustring> strings) {
  JSValue array = JS_NewArray(ctx);
  if (JS_IsException(array)) return array;
  for (uint32_t i = 0; i < strings.length; ++i)
    if (JS_SetPropertyUint32(ctx, array, i, wstring_to_js(ctx, strings[i].to_slice())) < 0) {
      // Setting an element consumes the new string even on failure, so only the array is left to
      // free; the exception stays pending for the caller.
      JS_FreeValue(ctx, array);
      return JS_EXCEPTION;
    }
  return array;
}

}  // namespace qjs::env
