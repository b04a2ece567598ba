// The functions of the debug module "@debug" (the table is in debug_module.cpp).
#pragma once

#include "quickjs.h"
#include "xdomjs/runtime/hvalue.h"

namespace qjs {
class context;
}

namespace qjs::debug {

using function = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// debug_handlers.cpp: console and resource handlers, the container's number.
// The calling context; throws om::type_error "no script context" without one.
context& context_of_call(JSContext* ctx);
// Takes over v; throws exec_exception, the error pending, for the exception marker.
hvalue adopt_checked(JSValue v);
function ignore_unhandled_exceptions, set_console_output_handler, set_resource_arrival_handler, container_id;

// debug_elements.cpp: elements by identifier, their children, parent, highlight and style.
function get_element_by_uid, get_uid_of_element, element_nodes, node_parent, highlight_element, highlighted_element,
    get_style_rules_of_element;

// debug_stepping.cpp: the breakpoint handler, the breakpoints and the line hook.
function set_breakpoint_handler, set_breakpoints;

// debug_inspection.cpp: values, console arguments and stack frames as plain data.
function object_kind, sublimated_value, sublimated_value_elements, sublimated_print, frame_variables,
    call_stack_at;

}  // namespace qjs::debug
