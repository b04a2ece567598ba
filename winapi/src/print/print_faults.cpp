// The injected faults, a set of call names under one lock.
#include "print/print_faults.h"

#include <mutex>
#include <set>

namespace winapi::print {
namespace {

// Injecting a fault adds a call name to a multiset, and taking one removes a single entry, so a
// name injected twice fails two calls. Find and erase run under one lock, so two threads cannot
// take the same fault.
struct fault_set {
  std::mutex lock;
  std::multiset<std::string> calls;
};

fault_set& the_faults() {
  static fault_set* f = new fault_set;
  return *f;
}

}  // namespace

void inject_fault(std::string call) {
  fault_set& f = the_faults();
  std::lock_guard<std::mutex> guard(f.lock);
  f.calls.insert(std::move(call));
}

bool take_fault(const char* call) {
  fault_set& f = the_faults();
  std::lock_guard<std::mutex> guard(f.lock);
  auto it = f.calls.find(call);
  if (it == f.calls.end()) return false;
  // Erasing by iterator removes one entry; erasing by name would drop its duplicates too.
  f.calls.erase(it);
  return true;
}

void clear_faults() {
  fault_set& f = the_faults();
  std::lock_guard<std::mutex> guard(f.lock);
  f.calls.clear();
}

}  // namespace winapi::print
