// SetWindowsHookExW, UnhookWindowsHookEx, CallNextHookEx and CallMsgFilterW. The chains are
// snapshots taken at each call, so a hook may unhook itself (or others) while it runs.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "base/last_error.h"
#include "message/hooks.h"
#include "processthreadsapi.h"
#include "winerror.h"

namespace winapi::user {
namespace {

struct hook {
  HHOOK handle;
  int kind;
  HOOKPROC proc;
  DWORD thread_id;  // 0: every thread
};

struct hook_table {
  std::mutex lock;
  std::vector<hook> hooks;  // newest last
  uintptr_t next = 0x20010;
  // Lets every message retrieval skip the chains while no hook is set.
  std::atomic<size_t> count{0};
};

// Allocated on first use and never deleted, so calls made while static objects are destroyed still
// find the table.
hook_table& hooks() {
  static hook_table* t = new hook_table;
  return *t;
}

// The chain of a kind for the calling thread, newest first.
std::vector<hook> chain(int kind) {
  DWORD me = GetCurrentThreadId();
  hook_table& t = hooks();
  std::lock_guard<std::mutex> guard(t.lock);
  std::vector<hook> out;
  for (auto it = t.hooks.rbegin(); it != t.hooks.rend(); ++it)
    if (it->kind == kind && (it->thread_id == 0 || it->thread_id == me)) out.push_back(*it);
  return out;
}

// 0 means an unknown handle; it can't clash with a real kind, as SetWindowsHookExW accepts only
// nonzero ones.
int kind_of(HHOOK handle) {
  hook_table& t = hooks();
  std::lock_guard<std::mutex> guard(t.lock);
  for (const hook& h : t.hooks)
    if (h.handle == handle) return h.kind;
  return 0;
}

}  // namespace

LRESULT call_hooks(int kind, int code, WPARAM wparam, LPARAM lparam) {
  // A relaxed read is enough for this shortcut, because chain() reads the hooks themselves under
  // the lock.
  if (hooks().count.load(std::memory_order_relaxed) == 0) return 0;
  std::vector<hook> c = chain(kind);
  // The lock is already released here; the mutex isn't recursive, so a procedure that sets or
  // removes hooks would otherwise deadlock.
  return c.empty() ? 0 : c.front().proc(code, wparam, lparam);
}

}  // namespace winapi::user

using namespace winapi::user;

HHOOK SetWindowsHookExW(int kind, HOOKPROC proc, HINSTANCE, DWORD thread_id) {
  if (kind != WH_GETMESSAGE && kind != WH_MSGFILTER && kind != WH_SYSMSGFILTER)
    return winapi::fail(ERROR_INVALID_HOOK_FILTER, HHOOK(nullptr));
  if (!proc) return winapi::fail(ERROR_INVALID_FILTER_PROC, HHOOK(nullptr));
  if (kind == WH_SYSMSGFILTER && thread_id) return winapi::fail(ERROR_GLOBAL_ONLY_HOOK, HHOOK(nullptr));
  hook_table& t = hooks();
  std::lock_guard<std::mutex> guard(t.lock);
  HHOOK handle = reinterpret_cast<HHOOK>(t.next);
  // Handles only count up, 0x20010 then 0x20012, so a removed hook's handle doesn't come to name a
  // later one.
  t.next += 2;
  t.hooks.push_back({handle, kind, proc, thread_id});
  t.count.store(t.hooks.size());
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK handle) {
  hook_table& t = hooks();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = std::find_if(t.hooks.begin(), t.hooks.end(), [&](const hook& h) { return h.handle == handle; });
  if (it == t.hooks.end()) return winapi::fail(ERROR_INVALID_HOOK_HANDLE, FALSE);
  t.hooks.erase(it);
  t.count.store(t.hooks.size());
  return TRUE;
}

// Rebuilds the chain and finds the caller's place by handle. With A, B and C set in that order for
// one kind and thread, the chain is C, B, A: C's handle calls B, and A's gives 0. A handle already
// unhooked also gives 0, which ends the chain there.
LRESULT CallNextHookEx(HHOOK handle, int code, WPARAM wparam, LPARAM lparam) {
  int kind = kind_of(handle);
  if (!kind) return 0;
  std::vector<hook> c = chain(kind);
  auto it = std::find_if(c.begin(), c.end(), [&](const hook& h) { return h.handle == handle; });
  // The increment runs only once the handle is found; the second test then catches the oldest
  // hook, which has no successor.
  if (it == c.end() || ++it == c.end()) return 0;
  return it->proc(code, wparam, lparam);
}

BOOL CallMsgFilterW(LPMSG msg, int code) {
  if (!msg) return FALSE;
  LPARAM l = reinterpret_cast<LPARAM>(msg);
  // A nonzero answer from the system-wide filter settles it, and the WH_MSGFILTER hooks aren't
  // asked.
  if (call_hooks(WH_SYSMSGFILTER, code, 0, l)) return TRUE;
  return call_hooks(WH_MSGFILTER, code, 0, l) ? TRUE : FALSE;
}
