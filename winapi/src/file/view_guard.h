// Keeps mapped views from killing the process when their file shrinks under them (another
// process may truncate it; POSIX then raises SIGBUS on the pages past the new end): a fault
// inside a guarded view replaces the view from the faulting page on with zero pages, so the
// read completes with zeros. Faults elsewhere go to the handler that was there before.
#pragma once

#include <cstddef>

namespace winapi {

// False when the table of guarded views is full.
bool guard_view(void* base, size_t length);
void unguard_view(void* base);

}  // namespace winapi
