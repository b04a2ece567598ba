// The children that libuv's spawn started (uv_process_wrap.cpp).
#pragma once

#include <uv.h>

namespace winapi {

// The process handle is closing: a child that still runs goes on, as on Windows, and is waited
// for apart, so that it leaves no zombie when it ends; it still ends with the program.
void let_go_of_spawned(const uv_process_t* process);

}  // namespace winapi
