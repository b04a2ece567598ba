// The script classes "Event" and "CustomEvent" (one constructor under two names) with the
// static "keyState": the script view of native events, and events that scripts make to send.
#pragma once

#include "quickjs.h"

namespace qjs {

void register_event(JSContext* ctx);

}  // namespace qjs
