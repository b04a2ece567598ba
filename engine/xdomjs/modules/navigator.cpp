// Every context gets its own object over the process's state. Setting "userAgent" changes the
// text every later request of the process sends: a remote document may not (one page would
// speak for every other), and a text with control characters is refused, the old one staying.
#include "xdomjs/modules/navigator.h"

#include <iterator>

#include "html/markup/user_agent.h"
#include "tool/os/locale.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace navigator_members {
namespace {

JSValue cookie_enabled(JSContext*, JSValueConst) { return JS_TRUE; }
JSValue unsupported(JSContext*, JSValueConst) { return JS_NULL; }

JSValue language(JSContext* ctx, JSValueConst) {
  tool::ustring language, country;
  tool::get_current_language(language, country);
  return wstring_to_js(ctx, language.to_slice());
}

JSValue user_agent(JSContext* ctx, JSValueConst) {
  tool::string text = html::user_agent();
  return JS_NewStringLen(ctx, text.c_str(), text.length());
}

JSValue set_user_agent(JSContext* ctx, JSValueConst, JSValueConst value) {
  if (!xcontext(ctx).is_feature_enabled(html::script_feature::processes))
    throw om::type_error("setting the user agent is not allowed");
  js_utf8 text(ctx, value);
  if (!html::set_user_agent(text.get())) throw om::type_error("the user agent cannot hold control characters");
  return JS_UNDEFINED;
}

const JSCFunctionListEntry navigator_entries[] = {
    entry::getter("cookieEnabled", cookie_enabled),
    entry::getter("credentials", unsupported),
    entry::getter("geolocation", unsupported),
    entry::getter("language", guarded_getter<language>),
    entry::getter_setter("userAgent", guarded_getter<user_agent>, guarded_setter<set_user_agent>),
    entry::string_property("platform", "Windows", JS_PROP_CONFIGURABLE),
    entry::string_property("vendor", "Trovex.JS", JS_PROP_CONFIGURABLE),
};

}  // namespace
}  // namespace navigator_members

void register_navigator(JSContext* ctx) {
  JSValue navigator = JS_NewObject(ctx);
  if (JS_IsException(navigator)) return;
  using navigator_members::navigator_entries;
  JS_SetPropertyFunctionList(ctx, navigator, navigator_entries, int(std::size(navigator_entries)));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_DefinePropertyValueStr(ctx, global.get(), "navigator", navigator, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
