/*
 * Turns a name declared in a style into a script value and calls it. The global path is tried
 * first, and a module is loaded only when that gives nothing and a URL is present. Failures leave
 * as C++ exceptions, so the callers wrap these steps in run_reported, which reports the error and
 * ends the step.
 */
#include "xdomjs/runtime/style_declared.h"

#include <cstdio>
#include <string>

#include "html/dom/document.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/style_name_resolver.h"

namespace qjs {
namespace {

std::string missing_export_message(const char* format, const tool::string& name, const tool::string& url) {
  // Measures first, then prints. The second call's terminator lands on the string's own, hence
  // size() + 1; a negative length gives an empty text.
  int length = std::snprintf(nullptr, 0, format, name.c_str(), url.c_str());
  std::string text(size_t(length > 0 ? length : 0), '\0');
  std::snprintf(text.data(), text.size() + 1, format, name.c_str(), url.c_str());
  return text;
}

}  // namespace

context* class_context_of(html::element* e) {
  html::document* d = e->get_owner_document();
  return d && d->script_classes_allowed ? context_of(d) : nullptr;
}

JSValue held_script_object(JSContext* ctx, html::element* e) { return stored_object(ctx, e->script()); }

hvalue resolve_declared(context& c, const tool::string& name, const tool::string& url, const char* missing_format,
                        bool tolerate_unloaded) {
  JSContext* ctx = c.engine_context();
  hvalue found = resolve_style_name(ctx, name.to_slice());
  // A global is returned whatever its type, so callers check that it is a function; only a
  // module's export is checked here.
  if (!found.is_empty() || url.is_empty()) return found;
  hvalue module = c.load_module_url(url.to_slice());
  if (!module.is_object()) {
    if (tolerate_unloaded) return hvalue();
    throw om::type_error(missing_export_message(missing_format, name, url));
  }
  hvalue exported = hvalue::adopt(JS_GetPropertyStr(ctx, module.get(), name.c_str()));
  if (JS_IsException(exported.get())) throw exec_exception();
  if (!exported.is_function(ctx)) throw om::type_error(missing_export_message(missing_format, name, url));
  return exported;
}

hvalue call_or_throw(context& c, JSValueConst fn, JSValueConst self, int argc, JSValueConst* argv) {
  hvalue result = hvalue::adopt(JS_Call(c.engine_context(), fn, self, argc, argv));
  // Asked for before the exception test, so that jobs queued by a function that then threw still
  // get their pump.
  c.request_job_pump();
  if (JS_IsException(result.get())) throw exec_exception();
  return result;
}

}  // namespace qjs
