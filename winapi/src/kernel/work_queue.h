// The layer's worker: one thread that runs queued work in the order it came, started by the
// first work and then waiting for more (a program's start queues several pieces, and making a
// thread for each, or waiting for the last one's end, would cost the thread that queues them).
// The system fonts are read there, and the program's work items run there too.
#pragma once

#include <functional>

namespace winapi::kernel {

// Queues the work; false when there was no thread to run it (the caller then does it itself).
bool queue_work(std::function<void()> work);

}  // namespace winapi::kernel
