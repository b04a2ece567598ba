// Faults of the thread-local slots, for tests.
#pragma once

namespace winapi {

// The next count calls of TlsSetValue fail with ERROR_NOT_ENOUGH_MEMORY; 0 stops that.
void fail_thread_local_stores(unsigned count);

}  // namespace winapi
