// Declaring and filling the modules of start-up export tables.
#include "xdomjs/modules/native_module_exports.h"

namespace qjs {
namespace {

// Fills a module in two steps: declare_native_module announces the export names, and
// set_native_module_exports gives them values when the engine runs the module's initialiser. Both
// steps need the same entries and the same with_default, since the engine refuses a value for a
// name that was not declared.
bool is_accessor(const JSCFunctionListEntry& e) { return e.def_type == JS_DEF_CGETSET; }

int set_accessor_export(JSContext* ctx, JSModuleDef* m, const JSCFunctionListEntry& e) {
  // The getter runs once with undefined as its receiver, so a getter in such a table cannot rely
  // on "this".
  JSValue value = e.u.getset.get.getter(ctx, JS_UNDEFINED);
  if (JS_IsException(value)) return -1;
  return JS_SetModuleExport(ctx, m, e.name, value);
}

int set_default_export(JSContext* ctx, JSModuleDef* m, export_entries entries) {
  JSValue object = JS_NewObject(ctx);
  if (JS_IsException(object)) return -1;
  JS_SetPropertyFunctionList(ctx, object, entries.data(), int(entries.size()));
  return JS_SetModuleExport(ctx, m, "default", object);
}

}  // namespace

bool declare_native_module(JSContext* ctx, const char* name, JSModuleInitFunc* init, export_entries entries,
                           bool with_default) {
  JSModuleDef* m = JS_NewCModule(ctx, name, init);
  if (!m) return false;
  if (JS_AddModuleExportList(ctx, m, entries.data(), int(entries.size())) < 0) return false;
  return !with_default || JS_AddModuleExport(ctx, m, "default") == 0;
}

int set_native_module_exports(JSContext* ctx, JSModuleDef* m, export_entries entries, bool with_default) {
  for (const JSCFunctionListEntry& e : entries) {
    // Entries go one at a time so that accessors can be taken out of the engine's list call.
    int result = is_accessor(e) ? set_accessor_export(ctx, m, e) : JS_SetModuleExportList(ctx, m, &e, 1);
    if (result < 0) return -1;
  }
  return with_default ? set_default_export(ctx, m, entries) : 0;
}

}  // namespace qjs
