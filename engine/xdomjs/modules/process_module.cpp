// The export table of "@process": five accessors and "cwd". The named exports of the accessors
// are their values at instantiation; "default" reads them again at every access.
#include "xdomjs/modules/process_module.h"

#include "tool/startup.h"
#include "xdomjs/modules/native_module_exports.h"
#include "xdomjs/modules/process_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs::process {
namespace {

struct export_table {
  JSCFunctionListEntry entries[6] = {
      entry::getter("title", guarded_getter<title>),
      entry::getter("browser", guarded_getter<browser>),
      entry::getter("env", guarded_getter<env>),
      entry::getter("argv", guarded_getter<argv>),
      entry::getter("pid", guarded_getter<pid>),
      entry::method("cwd", 0, guarded<cwd>),
  };
};

constinit tool::startup::slot<export_table> exports_slot;

int init_process_module(JSContext* ctx, JSModuleDef* m) {
  return set_native_module_exports(ctx, m, exports_slot.get().entries, true);
}

}  // namespace

void build_process_exports() { exports_slot.build(); }
void release_process_exports() { exports_slot.release(); }

void register_process_module(JSContext* ctx) {
  if (exports_slot.is_built()) declare_native_module(ctx, "@process", init_process_module, exports_slot.get().entries, true);
}

}  // namespace qjs::process
