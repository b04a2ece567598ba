// The export table of "@trovex": 24 functions and the three version strings.
#include "xdomjs/runtime/trovex_module.h"

#include <iterator>

#include "tool/engine_version.h"
#include "tool/startup.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/quickjs_version.h"
#include "xdomjs/runtime/trovex_exports.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace trovex_export {
namespace {

// The writable flag is left out: the version strings are constants to scripts.
constexpr uint8_t constant_flags = JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE;

struct export_table {
  // The bound must equal the number of initialisers, here 24 functions and 3 strings. Both module
  // calls take their count from it, so an entry added or removed has to change it too; a bound set
  // too high would pass them zeroed entries with no name.
  JSCFunctionListEntry entries[27] = {
      entry::method("$", 1, guarded<select_first>),
      entry::method("$$", 1, guarded<select_all>),
      entry::method("on", 3, guarded<on>),
      entry::method("off", 1, guarded<off>),
      entry::method("once", 4, guarded<once>),
      entry::method("onGlobalEvent", 2, guarded<on_global_event>),
      entry::method("offGlobalEvent", 1, guarded<off_global_event>),
      entry::method("devicePixels", 2, guarded<device_pixels>),
      entry::method("uuid", 1, guarded<uuid>),
      entry::method("loadLibrary", 1, guarded<load_library>),
      entry::method("encode", 2, guarded<encode>),
      entry::method("decode", 2, guarded<decode>),
      entry::method("unicode", 3, guarded<unicode>),
      entry::method("compress", 2, guarded<compress>),
      entry::method("decompress", 2, guarded<decompress>),
      entry::method("md5", 1, guarded<md5>),
      entry::method("sha1", 1, guarded<sha1>),
      entry::method("crc32", 1, guarded<crc32>),
      entry::method("toBase64", 1, guarded<to_base64>),
      entry::method("fromBase64", 1, guarded<from_base64>),
      entry::method("compileFile", 2, guarded<compile_file>),
      entry::method("import", 1, guarded<import_module>),
      entry::method("parseValue", 1, guarded<parse_value>),
      entry::method("setModuleUrlResolver", 1, guarded<set_module_url_resolver>),
      entry::string_property("VERSION", tool::engine_version_text, constant_flags),
      entry::string_property("REVISION", tool::engine_revision_text, constant_flags),
      // The engine as built, which scripts may test for what it can do.
      entry::string_property("QUICKJS_VERSION", VELKO_QUICKJS_VERSION, constant_flags),
  };
};

constinit tool::startup::slot<export_table> exports_slot;

// QuickJS calls this when the module is first linked in a context, later than its registration, so
// the table must still be built by then. It gives values to the names that register_trovex_module
// declared, and setting a name that was not declared fails.
int init_trovex_module(JSContext* ctx, JSModuleDef* m) {
  const export_table& t = exports_slot.get();
  return JS_SetModuleExportList(ctx, m, t.entries, int(std::size(t.entries)));
}

}  // namespace

}  // namespace trovex_export

void build_trovex_exports() { trovex_export::exports_slot.build(); }
void release_trovex_exports() { trovex_export::exports_slot.release(); }

void register_trovex_module(JSContext* ctx) {
  // Without a built table the context simply gets no "@trovex"; build_trovex_exports has to come
  // first.
  if (!trovex_export::exports_slot.is_built()) return;
  const trovex_export::export_table& t = trovex_export::exports_slot.get();
  // Creating the module yields null on failure. The names are declared right away because imports
  // are resolved against them before the init function supplies their values.
  if (JSModuleDef* m = JS_NewCModule(ctx, "@trovex", trovex_export::init_trovex_module))
    JS_AddModuleExportList(ctx, m, t.entries, int(std::size(t.entries)));
}

}  // namespace qjs
