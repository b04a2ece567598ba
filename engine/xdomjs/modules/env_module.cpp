// The export table of "@env": 13 functions and three strings, the system's name among them,
// taken once when the table is built.
#include "xdomjs/modules/env_module.h"

#include <iterator>

#include "tool/os/os_version.h"
#include "tool/startup.h"
#include "xdomjs/modules/env_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs::env {
namespace {

// Keeps one export table in a start-up slot and registers a native module over it in each context.
// The table must be built before a context registers. Registration only declares the export names;
// the engine calls init_env_module later, when the module is set up, to fill in the values from
// the same table, so the slot must still be built then.
constexpr uint8_t string_flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE;

struct export_table {
  // The size must equal the number of entries: both list calls use std::size, so a spare,
  // zero-filled slot would be passed on as an export.
  JSCFunctionListEntry entries[16] = {
      entry::method("language", 0, guarded<language>),
      entry::method("country", 0, guarded<country>),
      entry::method("userName", 0, guarded<user_name>),
      entry::method("machineName", 0, guarded<machine_name>),
      entry::method("domainName", 0, guarded<domain_name>),
      entry::string_property("OS", tool::get_os_name(), string_flags),
      entry::string_property("PLATFORM", "Windows", string_flags),
      entry::string_property("DEVICE", "desktop", string_flags),
      entry::method("launch", 2, guarded<launch>),
      entry::method("exec", 1, guarded<exec>),
      entry::method("home", 1, guarded<home>),
      entry::method("homeURL", 1, guarded<home_url>),
      entry::method("path", 2, guarded<path>),
      entry::method("pathURL", 2, guarded<path_url>),
      entry::method("variable", 2, guarded<variable>),
      entry::method("arguments", 0, guarded<arguments>),
  };
};

constinit tool::startup::slot<export_table> exports_slot;

int init_env_module(JSContext* ctx, JSModuleDef* m) {
  const export_table& t = exports_slot.get();
  return JS_SetModuleExportList(ctx, m, t.entries, int(std::size(t.entries)));
}

}  // namespace

void build_env_exports() { exports_slot.build(); }
void release_env_exports() { exports_slot.release(); }

void register_env_module(JSContext* ctx) {
  // Without a table the context simply gets no such module, and no error is raised here.
  if (!exports_slot.is_built()) return;
  const export_table& t = exports_slot.get();
  if (JSModuleDef* m = JS_NewCModule(ctx, "@env", init_env_module))
    JS_AddModuleExportList(ctx, m, t.entries, int(std::size(t.entries)));
}

}  // namespace qjs::env
