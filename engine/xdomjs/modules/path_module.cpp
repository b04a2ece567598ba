// The export table of "@path": two string constants and nine functions, the same eleven on the
// "default" object.
#include "xdomjs/modules/path_module.h"

#include "tool/startup.h"
#include "xdomjs/modules/native_module_exports.h"
#include "xdomjs/modules/path_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs::path {
namespace {

struct export_table {
  JSCFunctionListEntry entries[11] = {
      // the name as scripts of the engine have always spelt it
      entry::string_property("delimeter", ";", JS_PROP_CONFIGURABLE),
      entry::string_property("sep", "\\", JS_PROP_CONFIGURABLE),
      entry::method("basename", 2, guarded<basename>),
      entry::method("dirname", 1, guarded<dirname>),
      entry::method("extname", 1, guarded<extname>),
      entry::method("format", 1, guarded<format>),
      entry::method("isAbsolute", 1, guarded<is_absolute>),
      entry::method("join", 1, guarded<join>),
      entry::method("normalize", 1, guarded<normalize>),
      entry::method("parse", 1, guarded<parse>),
      entry::method("relative", 2, guarded<relative>),
  };
};

constinit tool::startup::slot<export_table> exports_slot;

int init_path_module(JSContext* ctx, JSModuleDef* m) {
  return set_native_module_exports(ctx, m, exports_slot.get().entries, true);
}

}  // namespace

void build_path_exports() { exports_slot.build(); }
void release_path_exports() { exports_slot.release(); }

void register_path_module(JSContext* ctx) {
  if (exports_slot.is_built()) declare_native_module(ctx, "@path", init_path_module, exports_slot.get().entries, true);
}

}  // namespace qjs::path
