// The hook chains: WH_GETMESSAGE, WH_MSGFILTER and WH_SYSMSGFILTER, per thread or for all.
#pragma once

#include "winuser.h"

namespace winapi::user {

// Calls the newest hook of the kind that applies to the calling thread (the hooks pass on
// with CallNextHookEx); 0 when there is none.
LRESULT call_hooks(int kind, int code, WPARAM wparam, LPARAM lparam);

}  // namespace winapi::user
