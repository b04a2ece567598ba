// The bodies of the script context's global functions and getters that this runtime gives
// (the tables are in context_globals.cpp).
#pragma once

#include "quickjs.h"

namespace qjs::global_function {

using method = JSValue(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
using getter = JSValue(JSContext* ctx, JSValueConst self);

// global_functions.cpp
getter global_object, document, device_pixel_ratio;
method scroll_to, load_script, load_script_module, test;
// eval_module.cpp
method eval_module;
// listener_globals.cpp
method add_event_listener, remove_event_listener, dispatch_event;
// timer_globals.cpp
method set_timeout, post, clear_timeout, set_interval, clear_interval, request_animation_frame, cancel_animation_frame;

}  // namespace qjs::global_function
