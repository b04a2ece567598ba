// What listener registrations of elements and windows read from their arguments: the options,
// the refusal of a value that is no handler, and whether a listener holds a given handler.
#pragma once

#include <cstdint>

#include "html/view/subscription.h"
#include "quickjs.h"

namespace qjs {

// The packed options of html::add_subscriptions.
constexpr uint64_t capture_option = 0x1, once_option = 0x100, passive_option = 0x10000;

// A boolean is the capture flag; an object names its flags ("once", "capture", "passive");
// anything else means none. A throwing getter throws exec_exception.
uint64_t listener_options(JSContext* ctx, JSValueConst v);
// om::type_error "%s is not an event handler" with the handler's text, and the rest of the message.
[[noreturn]] void refuse_handler(JSContext* ctx, JSValueConst handler, const char* rest);
// Whether the listener was registered with this very object.
bool same_handler(const html::subscription& s, JSValueConst handler);

}  // namespace qjs
