// Batches of window moves: each batch keeps its SetWindowPos calls until it ends, then makes
// them in the order they were given. Batches are numbered handles in one process-wide table.
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "base/last_error.h"
#include "winerror.h"
#include "winuser.h"

namespace {

struct deferred_move {
  HWND hwnd, insert_after;
  int x, y, cx, cy;
  UINT flags;
};

struct deferred_batches {
  std::mutex lock;
  std::map<uintptr_t, std::vector<deferred_move>> open;
  uintptr_t next = 1;
};

deferred_batches& deferred_table() {
  static deferred_batches* t = new deferred_batches();
  return *t;
}

uintptr_t deferred_key(HDWP batch) { return reinterpret_cast<uintptr_t>(batch); }

}  // namespace

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return winapi::fail(ERROR_INVALID_PARAMETER, HDWP(nullptr));
  deferred_batches& t = deferred_table();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t key = t.next++;
  t.open[key].reserve(size_t(count));
  return reinterpret_cast<HDWP>(key);
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  bool window = IsWindow(hwnd) != FALSE;
  deferred_batches& t = deferred_table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.open.find(deferred_key(batch));
  if (found == t.open.end()) return winapi::fail(ERROR_INVALID_HANDLE, HDWP(nullptr));
  if (!window) {
    t.open.erase(found);
    return winapi::fail(ERROR_INVALID_WINDOW_HANDLE, HDWP(nullptr));
  }
  found->second.push_back({hwnd, insert_after, x, y, cx, cy, flags});
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  std::vector<deferred_move> moves;
  {
    deferred_batches& t = deferred_table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto found = t.open.find(deferred_key(batch));
    if (found == t.open.end()) return winapi::fail(ERROR_INVALID_HANDLE, FALSE);
    moves = std::move(found->second);
    t.open.erase(found);
  }
  // The moves run outside the lock: their messages may start batches of their own.
  BOOL all = TRUE;
  for (const deferred_move& m : moves)
    if (!SetWindowPos(m.hwnd, m.insert_after, m.x, m.y, m.cx, m.cy, m.flags)) all = FALSE;
  return all;
}
