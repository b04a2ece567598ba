// Handles are small counted numbers, not addresses, so a stale or invented handle is found
// missing instead of being followed. Objects are held shared: a caller that found one keeps
// it alive while another thread destroys the handle.
#include "cursors/icon_handles.h"

#include <mutex>
#include <unordered_map>

#include "base/last_error.h"
#include "winerror.h"

namespace winapi {
namespace {

struct icon_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<icon_object>> objects;
  uintptr_t next = 0x10000;
};

icon_table& live_icons() {
  static icon_table* t = new icon_table;  // outlives every static that holds a handle
  return *t;
}

}  // namespace

const icon_image& icon_object::picture_at_step(UINT step) const {
  const auto& a = animation;
  return a.frames[a.sequence.empty() ? 0 : a.sequence[step % a.sequence.size()]];
}

HICON add_icon(std::shared_ptr<icon_object> icon) {
  icon_table& t = live_icons();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t id = t.next;
  t.next += 4;
  t.objects.emplace(id, std::move(icon));
  return reinterpret_cast<HICON>(id);
}

std::shared_ptr<const icon_object> find_icon(HICON handle) {
  icon_table& t = live_icons();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return fail(ERROR_INVALID_CURSOR_HANDLE, nullptr);
  return it->second;
}

bool remove_icon(HICON handle) {
  icon_table& t = live_icons();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (it == t.objects.end()) return fail(ERROR_INVALID_CURSOR_HANDLE, false);
  if (!it->second->shared) t.objects.erase(it);
  return true;
}

}  // namespace winapi
