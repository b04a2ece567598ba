// The export table of "@debug". No default export.
#include "xdomjs/modules/debug_module.h"

#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/modules/native_module_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs::debug {
namespace {

struct export_table {
  JSCFunctionListEntry entries[6] = {
      entry::method("objectKind", 1, guarded<object_kind>),
      entry::method("sublimatedValue", 2, guarded<sublimated_value>),
      entry::method("sublimatedValueElements", 1, guarded<sublimated_value_elements>),
      entry::method("sublimatedPrint", 1, guarded<sublimated_print>),
      entry::method("frameVariables", 1, guarded<frame_variables>),
      entry::method("callStackAt", 1, guarded<call_stack_at>),
  };
};

constexpr char module_name[] = "@debug";
using debug_module = native_module<export_table, module_name, false>;

}  // namespace

void build_debug_exports() { debug_module::build(); }
void release_debug_exports() { debug_module::release(); }
void register_debug_module(JSContext* ctx) { debug_module::declare(ctx); }

}  // namespace qjs::debug
