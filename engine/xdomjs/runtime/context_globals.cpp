// The global tables. Entries whose bodies belong to classes not built yet (image bitmaps)
// join the tables with them.
#include "xdomjs/runtime/context_globals.h"

#include <iterator>

#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/computed_style.h"
#include "html/dom/document.h"
#include "xdomjs/modules/console.h"
#include "xdomjs/modules/fetch_function.h"
#include "xdomjs/modules/formatted_text.h"
#include "xdomjs/modules/url_object.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_functions.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/standalone_application.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/image_bitmap.h"

namespace qjs {
namespace {

using namespace global_function;

const JSCFunctionListEntry document_globals[] = {
    entry::method("setTimeout", 2, guarded<set_timeout>),
    entry::method("post", 1, guarded<post>),
    entry::method("clearTimeout", 1, guarded<clear_timeout>),
    entry::method("setInterval", 2, guarded<set_interval>),
    entry::method("clearInterval", 1, guarded<clear_interval>),
    entry::method("requestAnimationFrame", 1, guarded<request_animation_frame>),
    entry::method("cancelAnimationFrame", 1, guarded<cancel_animation_frame>),
    entry::method("fetch", 2, guarded<fetch_function>),
    entry::getter("window", guarded_getter<global_object>, JS_PROP_C_W_E),
    entry::getter("document", guarded_getter<document>, JS_PROP_C_W_E),
    entry::getter("devicePixelRatio", guarded_getter<device_pixel_ratio>, JS_PROP_C_W_E),
    entry::getter("self", guarded_getter<global_object>, JS_PROP_C_W_E),
    entry::method("scrollTo", 2, guarded<scroll_to>),
    entry::method("getComputedStyle", 2, get_computed_style),
    entry::method("printf", 2, printf_function),
    entry::method("scanf", 2, scanf_function),
    entry::method("addEventListener", 3, guarded<add_event_listener>),
    entry::method("removeEventListener", 3, guarded<remove_event_listener>),
    entry::method("dispatchEvent", 3, guarded<dispatch_event>),
    entry::method("evalModule", 2, guarded<eval_module>),
    entry::method("loadScript", 1, guarded<load_script>),
    entry::method("loadScriptModule", 1, guarded<load_script_module>),
    entry::method("createImageBitmap", 6, guarded<create_image_bitmap>),
    entry::method("test", 1, guarded<test>),
};

const JSCFunctionListEntry standalone_globals[] = {
    entry::getter("devicePixelRatio", guarded_getter<device_pixel_ratio>, JS_PROP_C_W_E),
    entry::method("printf", 2, printf_function),
    entry::method("scanf", 2, scanf_function),
    entry::method("evalModule", 2, guarded<eval_module>),
    entry::method("loadScript", 1, guarded<load_script>),
    entry::method("loadScriptModule", 1, guarded<load_script_module>),
};

// A URL object holding a copy of the document's URL; null when there is none to make.
JSValue location_object(JSContext* ctx) {
  html::document* d = xcontext(ctx).get_document();
  if (!d) return JS_NULL;
  tool::handle<xurl> u(new xurl(d->get_url()));
  JSValue obj = url_to_js(ctx, u.ptr());
  if (!JS_IsException(obj)) return obj;
  JS_FreeValue(ctx, JS_GetException(ctx));
  return JS_NULL;
}

// Every runtime global, converted from a copy, as an ordinary assignment.
void copy_runtime_globals(JSContext* ctx, JSValueConst global) {
  runtime& r = runtime::current();
  for (size_t i = 0; i < r.globals.size(); ++i)
    JS_SetProperty(ctx, global, uint32_t(r.globals.key_at(int64_t(i))), value_to_js(ctx, r.globals.value_at(int64_t(i))));
}

}  // namespace

void install_context_globals(JSContext* ctx, context_kind kind) {
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  if (kind == context_kind::document) JS_SetPropertyStr(ctx, global.get(), "location", location_object(ctx));
  JS_SetPropertyStr(ctx, global.get(), "console", new_console_object(ctx));
  if (kind == context_kind::document) {
    JS_SetPropertyStr(ctx, global.get(), "data", JS_NewObject(ctx));
    JS_SetPropertyFunctionList(ctx, global.get(), document_globals, int(std::size(document_globals)));
  } else {
    JS_SetPropertyFunctionList(ctx, global.get(), standalone_globals, int(std::size(standalone_globals)));
    JS_SetPropertyStr(ctx, global.get(), "application", new_application_object(ctx));
  }
  JS_InitJSXFunction(ctx);
  copy_runtime_globals(ctx, global.get());
}

}  // namespace qjs
