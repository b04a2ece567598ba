// A count of pending faults per kind, taken without a lock: tests inject them on the thread
// that then writes, and a count never goes below zero.
#include "file/file_faults.h"

#include <atomic>

namespace winapi {
namespace {

std::atomic<unsigned> pending_file_faults[2];

}  // namespace

void inject_file_fault(file_fault fault) { ++pending_file_faults[unsigned(fault)]; }

bool take_file_fault(file_fault fault) {
  std::atomic<unsigned>& pending = pending_file_faults[unsigned(fault)];
  for (unsigned n = pending.load(); n > 0;)
    if (pending.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

}  // namespace winapi
