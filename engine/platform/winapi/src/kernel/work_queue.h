// The layer's worker: one thread that runs queued work in the order it came, started by the
// first work and ending when the queue runs dry, so that no thread waits idle. The system
// fonts are read there, and the program's work items run there too.
#pragma once

#include <functional>

namespace winapi::kernel {

// Queues the work; false when there was no thread to run it (the caller then does it itself).
bool queue_work(std::function<void()> work);

}  // namespace winapi::kernel
