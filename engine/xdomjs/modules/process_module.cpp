// The export table of "@process": five accessors and "cwd". The named exports of the accessors
// are their values at instantiation; "default" reads them again at every access.
#include "xdomjs/modules/process_module.h"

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

constexpr char module_name[] = "@process";
using process_module = native_module<export_table, module_name, true>;

}  // namespace

void build_process_exports() { process_module::build(); }
void release_process_exports() { process_module::release(); }
void register_process_module(JSContext* ctx) { process_module::declare(ctx); }

}  // namespace qjs::process
