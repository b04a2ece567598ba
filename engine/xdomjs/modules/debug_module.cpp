// The export table of "@debug". No default export.
#include "xdomjs/modules/debug_module.h"

#include "xdomjs/modules/debug_exports.h"
#include "xdomjs/modules/native_module_exports.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"

namespace qjs::debug {
namespace {

struct export_table {
  JSCFunctionListEntry entries[20] = {
      // The misspelt name is the older one; both have no effect.
      entry::method("setUnhandledExeceptionHandler", 1, ignore_unhandled_exceptions),
      entry::method("setUnhandledExceptionHandler", 1, ignore_unhandled_exceptions),
      entry::method("setConsoleOutputHandler", 1, guarded<set_console_output_handler>),
      entry::method("setResourceArrivalHandler", 1, guarded<set_resource_arrival_handler>),
      entry::method("setBreakpointHandler", 2, guarded<set_breakpoint_handler>),
      entry::method("setBreakpoints", 1, guarded<set_breakpoints>),
      entry::method("getElementByUID", 1, guarded<get_element_by_uid>),
      entry::method("elementNodes", 1, guarded<element_nodes>),
      entry::method("nodeParent", 1, guarded<node_parent>),
      entry::method("getUIDofElement", 1, guarded<get_uid_of_element>),
      entry::method("highlightElement", 1, guarded<highlight_element>),
      entry::method("highlightedElement", 0, guarded<highlighted_element>),
      entry::method("getStyleRulesOfElement", 1, guarded<get_style_rules_of_element>),
      entry::method("containerId", 0, guarded<container_id>),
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
