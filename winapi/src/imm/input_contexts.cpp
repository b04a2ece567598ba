// The context table. Handles are numbers: a context outlives nothing it names, and a handle of
// a context that is gone reads as unknown.
#include "imm/input_contexts.h"

#include <map>
#include <mutex>

namespace winapi::imm {

namespace {

struct context_table {
  std::mutex lock;
  std::map<uintptr_t, input_context> contexts;
  std::map<HWND, uintptr_t> defaults;
  // Windows whose context was taken away.
  std::map<HWND, bool> detached;
  uintptr_t next = 0x1000;
};

context_table& table() {
  static context_table t;
  return t;
}

// Under the lock.
uintptr_t default_of(context_table& t, HWND hwnd) {
  auto [at, fresh] = t.defaults.try_emplace(hwnd, 0);
  if (fresh) {
    at->second = t.next++;
    t.contexts[at->second].window = hwnd;
  }
  return at->second;
}

}  // namespace

HIMC context_of(HWND hwnd) {
  if (!hwnd) return nullptr;
  context_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (t.detached[hwnd]) return nullptr;
  return reinterpret_cast<HIMC>(default_of(t, hwnd));
}

void associate(HWND hwnd, bool default_context) {
  context_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.detached[hwnd] = !default_context;
}

bool with_context(HIMC context, const std::function<void(input_context&)>& f) {
  context_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto at = t.contexts.find(reinterpret_cast<uintptr_t>(context));
  if (at == t.contexts.end()) return false;
  f(at->second);
  return true;
}

bool with_window_context(HWND hwnd, const std::function<void(input_context&)>& f) {
  if (!hwnd) return false;
  context_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  f(t.contexts[default_of(t, hwnd)]);
  return true;
}

}  // namespace winapi::imm
