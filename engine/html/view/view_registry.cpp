// The views registry and the walks over it.
#include "html/view/view_registry.h"

#include "tool/async/dispatch.h"
#include "tool/containers/hash_table.h"
#include "tool/lock.h"
#include "tool/startup.h"
#include "html/view/view.h"

namespace html {

namespace {

struct view_registry {
  tool::mutex lock;
  tool::hash_table<uint64_t, tool::handle<view>> views{32};
};

constinit tool::startup::slot<view_registry> registry_object;

uint64_t registry_key(HWND hwnd) { return uint64_t(reinterpret_cast<uintptr_t>(hwnd)); }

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
  registry_object.build();
  tool::async::set_wake_hook(&view::wake_last_root_view);
}

void release_view_registry() {
  tool::async::set_wake_hook(nullptr);
  registry_object.release();
}

void attach_hwnd(view* v, HWND hwnd) {
  tool::handle<view> previous;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  tool::handle<view>& slot = r.views(registry_key(hwnd));
  previous = std::move(slot);
  slot = v;
}

void detach_hwnd(HWND hwnd) {
  tool::handle<view> removed;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  uint64_t key = registry_key(hwnd);
  int64_t index = r.views.get_index(key);
  if (index < 0) return;
  removed = r.views[size_t(index)];
  r.views.remove(key);
}

tool::array<tool::handle<view>> registered_views() {
  tool::array<tool::handle<view>> snapshot;
  if (!registry_object.is_built()) return snapshot;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  for (const tool::handle<view>& v : r.views.values()) snapshot.push(v);
  return snapshot;
}

tool::handle<view> view::from_hwnd(HWND hwnd) {
  tool::handle<view> found;
  view_registry& r = registry_object.get();
  tool::auto_lock guard(r.lock);
  r.views.find(registry_key(hwnd), found);
  return found;
}

void view::wake_last_root_view() {
  tool::handle<view> last;
  if (!registry_object.is_built()) return;
  {
    view_registry& r = registry_object.get();
    tool::auto_lock guard(r.lock);
    if (r.views.size() == 0) return;
    last = r.views.values()[r.views.size() - 1];
  }
  while (view* parent = last->get_parent_view()) last = parent;
  last->schedule_idle_locked();
}

void destroy_child_views(view* v) { destroy_children(v, false); }
void destroy_unpinned_child_views(view* v) { destroy_children(v, true); }

}  // namespace html
