// The export table of "@path": two string constants and nine functions, the same eleven on the
// "default" object.
#include "xdomjs/modules/path_module.h"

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

constexpr char module_name[] = "@path";
using path_module = native_module<export_table, module_name, true>;

}  // namespace

void build_path_exports() { path_module::build(); }
void release_path_exports() { path_module::release(); }
void register_path_module(JSContext* ctx) { path_module::declare(ctx); }

}  // namespace qjs::path
