/*
 * Holds two process-wide function pointers, each set by its own setter, through which event
 * delivery reaches the element bindings; while a pointer is null, dispatch answers false and
 * wrapping gives script null.
 */
#include "xdomjs/script_event_hooks.h"

namespace qjs {
namespace {

script_event_dispatcher installed_dispatcher = nullptr;
event_wrapper installed_wrapper = nullptr;

}  // namespace

bool dispatch_script_event(html::event_target& target, context& c, html::event& e, html::element* at) {
  return installed_dispatcher && installed_dispatcher(target, c, e, at);
}

void set_script_event_dispatcher(script_event_dispatcher dispatch) { installed_dispatcher = dispatch; }

JSValue event_to_js(JSContext* ctx, html::event& e) { return installed_wrapper ? installed_wrapper(ctx, e) : JS_NULL; }

void set_event_wrapper(event_wrapper make) { installed_wrapper = make; }

}  // namespace qjs
