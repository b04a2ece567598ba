// The guarded views live in a fixed table of atomic slots, so that the signal handler can
// search it without locks or allocation.
#include "file/view_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace winapi {
namespace {

constexpr size_t slot_count = 4096;
constexpr uintptr_t claimed = 1;  // a slot being filled in

struct slot {
  std::atomic<uintptr_t> base{0};
  std::atomic<size_t> length{0};
};
slot slots[slot_count];
struct sigaction previous;
uintptr_t page_size;

// Hands a fault that is not ours to the handler installed before.
void pass_on(int signal, siginfo_t* info, void* context) {
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(signal, info, context);
  } else if (previous.sa_handler != SIG_IGN && previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal);
  } else {
    sigaction(SIGBUS, &previous, nullptr);  // the fault repeats and takes the default action
  }
}

void on_bus_error(int signal, siginfo_t* info, void* context) {
  uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (slot& s : slots) {
    uintptr_t base = s.base.load(std::memory_order_acquire);
    size_t length = s.length.load(std::memory_order_acquire);
    if (base <= claimed || address < base || address - base >= length) continue;
    uintptr_t page = address & ~(page_size - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), base + length - page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) return;
    break;
  }
  pass_on(signal, info, context);
}

void install_handler() {
  page_size = uintptr_t(sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = on_bus_error;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previous);
}

}  // namespace

bool guard_view(void* base, size_t length) {
  static std::once_flag installed;
  std::call_once(installed, install_handler);
  for (slot& s : slots) {
    uintptr_t expected = 0;
    if (!s.base.compare_exchange_strong(expected, claimed, std::memory_order_acq_rel)) continue;
    s.length.store(length, std::memory_order_release);
    s.base.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
    return true;
  }
  return false;
}

void unguard_view(void* base) {
  for (slot& s : slots)
    if (s.base.load(std::memory_order_acquire) == reinterpret_cast<uintptr_t>(base)) {
      s.base.store(0, std::memory_order_release);
      return;
    }
}

}  // namespace winapi
