// The export table of "@url": the global "URL" constructor as the context has it when the module
// is instantiated, and three functions that make URL objects of that class or path strings.
// Text that does not parse is no error: the object keeps whatever parts the parser found.
#include "xdomjs/modules/url_module.h"

#include "xdomjs/modules/native_module_exports.h"
#include "xdomjs/modules/url_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace url_module {
namespace {

JSValue url_class(JSContext* ctx, JSValueConst) {
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  return JS_GetPropertyStr(ctx, global.get(), "URL");
}

// A new URL object over the text; the object holds the record's only reference.
JSValue new_url(JSContext* ctx, tool::chars text) {
  auto* u = new xurl();
  u->assign(text);
  JSValue obj = url_to_js(ctx, u);
  if (JS_IsException(obj)) delete u;
  return obj;
}

JSValue parse(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst text = arg_at(argc, argv, 0);
  if (JS_IsUndefined(text)) return new_url(ctx, tool::chars());
  js_utf8 utf8(ctx, text);
  return new_url(ctx, utf8.get());
}

JSValue file_url_to_path(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst url = arg_at(argc, argv, 0);
  if (JS_IsString(url)) {
    js_utf8 utf8(ctx, url);
    return wstring_to_js(ctx, tool::url::to_file_path_a(utf8.get()).to_slice());
  }
  xurl* u = url_of(url);
  if (!u) throw om::type_error("URL was deleted");
  return wstring_to_js(ctx, tool::url::to_file_path_a(u->href.to_slice()).to_slice());
}

JSValue path_to_file_url(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst path = arg_at(argc, argv, 0);
  tool::ustring text = JS_IsUndefined(path) ? tool::ustring() : js_to_wstring(ctx, path);
  return new_url(ctx, tool::url::file_url_from_path(text.to_slice()).to_slice());
}

struct export_table {
  JSCFunctionListEntry entries[4] = {
      entry::getter("URL", guarded_getter<url_class>),
      entry::method("parse", 3, guarded<parse>),
      entry::method("fileURLToPath", 1, guarded<file_url_to_path>),
      entry::method("pathToFileURL", 1, guarded<path_to_file_url>),
  };
};

constexpr char module_name[] = "@url";
using url_module_exports = native_module<export_table, module_name, false>;

}  // namespace
}  // namespace url_module

void build_url_module_exports() { url_module::url_module_exports::build(); }
void release_url_module_exports() { url_module::url_module_exports::release(); }
void register_url_module(JSContext* ctx) { url_module::url_module_exports::declare(ctx); }

}  // namespace qjs
