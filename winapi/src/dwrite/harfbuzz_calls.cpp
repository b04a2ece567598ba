// Binding HarfBuzz: on a thread of its own from the first factory on, while the program goes on
// with work that needs no shaping (its first window, its document); the first text analyzer or
// shaping font waits for it.
#include "dwrite/harfbuzz_calls.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "dwrite/factory.h"

namespace winapi::dwrite {
namespace {

// Constant-initialised, so that a factory made by another file's start-up code finds them.
std::once_flag bind_once, start_once;
bool bound = false;
std::atomic<bool> binding_fails{false};

void bind() {
  std::call_once(bind_once, [] {
    const winapi::loader::lazy_symbol calls[] = {VELKO_HARFBUZZ_CALLS(VELKO_LAZY_ENTRY)};
    bound = !binding_fails.load(std::memory_order_relaxed) &&
            winapi::loader::bind_library(VELKO_HARFBUZZ_LIBRARY, calls, std::size(calls));
  });
}

}  // namespace

// Joined when the program ends, before the exit handlers registered before it ran: nothing of
// the program is left running by then.
struct binder {
  std::thread thread;
  ~binder() {
    if (thread.joinable()) thread.join();
  }
};

void start_binding_harfbuzz() {
  std::call_once(start_once, [] {
    static binder started;
    // With no thread to spare, the first question binds it.
    try {
      started.thread = std::thread(bind);
    } catch (const std::system_error&) {
    }
  });
}

bool harfbuzz_loaded() {
  bind();
  return bound;
}

void fail_harfbuzz_binding(bool on) { binding_fails.store(on, std::memory_order_relaxed); }

}  // namespace winapi::dwrite
