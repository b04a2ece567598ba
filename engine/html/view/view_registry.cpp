// The views registry and the walks over it.
#include "html/view/view_registry.h"

#include <atomic>

#include "tool/async/dispatch.h"
#include "tool/containers/hash_table.h"
#include "tool/lock.h"
#include "tool/startup.h"
#include "html/view/view.h"

namespace html {

namespace {

// The lock guards the table. Its handles are strong, so a registered view lives at least until its
// entry is replaced or removed, or the registry is released.
struct view_registry {
  tool::mutex lock;
  tool::hash_table<uint64_t, tool::handle<view>> views{32};
};

constinit tool::startup::slot<view_registry> registry_object;

// Counts the registry's changes; a thread's memo of the view it last found for itself holds
// while the count is the one it was found at.
std::atomic<uint64_t> registry_changes{1};
// Holds a plain pointer, not a reference, so it may be used only while its count equals
// registry_changes. That counter starts at 1 and this one at 0, so a fresh memo matches nothing.
struct calling_thread_memo {
  HWND hwnd = nullptr;
  view* found = nullptr;
  uint64_t changes = 0;
};
thread_local calling_thread_memo memo;

void note_change() { registry_changes.fetch_add(1, std::memory_order_release); }

uint64_t registry_key(HWND hwnd) { return uint64_t(reinterpret_cast<uintptr_t>(hwnd)); }

// Walks a snapshot, so windows destroyed on the way may change the registry without disturbing the
// loop. The handle on the parent keeps it alive until the last child has been dealt with.
void destroy_children(view* parent, bool unpinned_only) {
  tool::handle<view> keep(parent);
  for (const tool::handle<view>& v : registered_views()) {
    if (v.ptr() == parent || v->get_parent_view() != parent) continue;
    if (unpinned_only && v->is_detached_from_owner()) continue;
    v->destroy_window();
  }
}

}  // namespace

void build_view_registry() {
  note_change();
  registry_object.build();
  tool::async::set_wake_hook(&view::wake_last_root_view);
}

void release_view_registry() {
  // The hook reads the registry, so it is unset before the registry goes.
  tool::async::set_wake_hook(nullptr);
  note_change();
  registry_object.release();
}

void attach_hwnd(view* v, HWND hwnd) {
  // Declared before the guard and so destroyed after it: if this was the last reference to the
  // replaced view, its destructor runs with the lock already released.
  tool::handle<view> previous;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  tool::handle<view>& slot = r.views(registry_key(hwnd));
  previous = std::move(slot);
  slot = v;
  note_change();
}

void detach_hwnd(HWND hwnd) {
  // Outlives the guard, as in attach_hwnd, so the view is let go outside the lock.
  tool::handle<view> removed;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  uint64_t key = registry_key(hwnd);
  int64_t index = r.views.get_index(key);
  if (index < 0) return;
  removed = r.views[size_t(index)];
  r.views.remove(key);
  note_change();
}

tool::array<tool::handle<view>> registered_views() {
  tool::array<tool::handle<view>> snapshot;
  if (!registry_object.is_built()) return snapshot;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  for (const tool::handle<view>& v : r.views.values()) snapshot.push(v);
  return snapshot;
}

tool::array<tool::handle<view>> calling_thread_views() {
  tool::array<tool::handle<view>> own;
  if (!registry_object.is_built()) return own;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  for (const tool::handle<view>& v : r.views.values())
    if (v->is_ui_thread()) own.push(v);
  return own;
}

tool::handle<view> view::from_hwnd(HWND hwnd) {
  tool::handle<view> found;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  r.views.find(registry_key(hwnd), found);
  return found;
}

view* view_on_calling_thread(HWND hwnd) {
  if (!hwnd) return nullptr;
  // Read before the lookup: if the registry changes in between, the memo is stored with the older
  // count and the next call looks up again.
  uint64_t now = registry_changes.load(std::memory_order_acquire);
  if (memo.hwnd == hwnd && memo.changes == now) return memo.found;
  tool::handle<view> found = view::from_hwnd(hwnd);
  // Failures are not remembered, so asking for another thread's handle takes the lock each time.
  if (!found || !found->is_ui_thread()) return nullptr;
  memo = {hwnd, found.ptr(), now};
  return found.ptr();
}

void view::wake_last_root_view() {
  tool::handle<view> last;
  if (!registry_object.is_built()) return;
  {
    view_registry& r = registry_object.get();
    tool::auto_lock guard(r.lock);
    // An empty table would make the index below wrap around.
    if (r.views.size() == 0) return;
    last = r.views.values()[r.views.size() - 1];
  }
  while (view* parent = last->get_parent_view()) last = parent;
  // Called once the lock is released, on the topmost parent of the last view in the table.
  last->schedule_idle_locked();
}

void destroy_child_views(view* v) { destroy_children(v, false); }
void destroy_unpinned_child_views(view* v) { destroy_children(v, true); }

}  // namespace html
