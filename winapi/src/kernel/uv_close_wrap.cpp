// The event-loop library's uv_close, routed here by the linker (--wrap): a named pipe's handle
// gives up its name (libuv removes a bound pipe's socket as it closes it, and its lock goes
// after it), and a process handle lets go of its child.
#include <uv.h>

#include "kernel/spawned_processes.h"
#include "pipes/pipe_ends.h"

extern "C" {
void __real_uv_close(uv_handle_t* handle, uv_close_cb cb);
}

extern "C" void __wrap_uv_close(uv_handle_t* handle, uv_close_cb cb) {
  uv_handle_type type = handle->type;
  if (type == UV_PROCESS) winapi::let_go_of_spawned(reinterpret_cast<uv_process_t*>(handle));
  __real_uv_close(handle, cb);
  if (type == UV_NAMED_PIPE) winapi::pipes::forget_end(handle);
}
