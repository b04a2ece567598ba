// RegisterDragDrop and RevokeDragDrop, and finding the target under a point.
#include "ole/drop_targets.h"

#include <mutex>
#include <unordered_map>

namespace winapi::ole {
namespace {

// Keeps one process-wide map from window to registered target, guarded by a single mutex.
// Registering adds an entry and revoking takes it out, while a lookup walks from the window under
// the point up through its parents until one has an entry. The lookup copies the entry out, so its
// caller works with the target after the lock is released.
struct drop_target_table {
  std::mutex lock;
  std::unordered_map<HWND, drop_target_entry> entries;
};

drop_target_table& drop_targets() {
  // Not deleted, so the table stays usable while static destructors run at exit.
  static drop_target_table* t = new drop_target_table;
  return *t;
}

}  // namespace

bool drop_target_at(POINT screen, drop_target_entry& out) {
  for (HWND h = WindowFromPoint(screen); h; h = GetAncestor(h, GA_PARENT)) {
    drop_target_table& t = drop_targets();
    // Held for one map lookup at a time; continue releases it before GetAncestor runs.
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.entries.find(h);
    if (it == t.entries.end()) continue;
    out = it->second;
    return true;
  }
  return false;
}

}  // namespace winapi::ole

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
  if (!target) return E_INVALIDARG;
  if (!IsWindow(hwnd)) return DRAGDROP_E_INVALIDHWND;
  winapi::ole::drop_target_table& t = winapi::ole::drop_targets();
  std::lock_guard<std::mutex> guard(t.lock);
  // Windows destroyed without revoking their registration free their entries here.
  std::erase_if(t.entries, [](const auto& entry) { return !IsWindow(entry.first); });
  if (t.entries.count(hwnd)) return DRAGDROP_E_ALREADYREGISTERED;
  t.entries[hwnd] = winapi::ole::drop_target_entry{com::ref<IDropTarget>(target), hwnd, GetWindowThreadProcessId(hwnd, nullptr)};
  return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
  // Declared before the guard and so destroyed after it: a final Release of the target runs
  // without the lock held.
  com::ref<IDropTarget> released;
  winapi::ole::drop_target_table& t = winapi::ole::drop_targets();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(hwnd);
  if (it == t.entries.end()) return DRAGDROP_E_NOTREGISTERED;
  released = std::move(it->second.target);
  t.entries.erase(it);
  return S_OK;
}
