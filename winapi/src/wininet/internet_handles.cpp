// The handle table: a map from never-reused handle values to objects, each with its parent,
// under one lock. Closing collects a handle's descendants first and closes the objects
// outside the lock.
#include "wininet/internet_handles.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "winerror.h"

namespace winapi::wininet {
namespace {

struct handle_entry {
  std::shared_ptr<internet_object> object;
  uintptr_t parent;
};

struct handle_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, handle_entry> entries;
  uintptr_t next = 0x10000;  // far from small integers, which callers may mistake for handles
};

handle_table& handles_table() {
  static handle_table* t = new handle_table;  // handles may be closed during process exit
  return *t;
}

uintptr_t value_of(HINTERNET handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HINTERNET add_handle(std::shared_ptr<internet_object> object, HINTERNET parent) {
  handle_table& t = handles_table();
  std::lock_guard<std::mutex> guard(t.lock);
  uintptr_t value = t.next;
  t.next += 4;
  t.entries.emplace(value, handle_entry{std::move(object), value_of(parent)});
  return reinterpret_cast<HINTERNET>(value);
}

std::shared_ptr<internet_object> find_handle(HINTERNET handle) {
  handle_table& t = handles_table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find(value_of(handle));
  if (it == t.entries.end()) return fail(ERROR_INVALID_HANDLE, std::shared_ptr<internet_object>());
  return it->second.object;
}

bool close_handle(HINTERNET handle) {
  std::vector<std::shared_ptr<internet_object>> closing;
  {
    handle_table& t = handles_table();
    std::lock_guard<std::mutex> guard(t.lock);
    std::vector<uintptr_t> values{value_of(handle)};
    if (!t.entries.count(values[0])) return fail(ERROR_INVALID_HANDLE, false);
    // The tree is shallow (internet, connection, request): a scan per level is enough.
    for (size_t at = 0; at < values.size(); ++at)
      for (auto& [value, entry] : t.entries)
        if (entry.parent == values[at]) values.push_back(value);
    for (uintptr_t value : values) {
      auto it = t.entries.find(value);
      closing.push_back(std::move(it->second.object));
      t.entries.erase(it);
    }
  }
  for (auto& object : closing) object->close();
  return true;
}

}  // namespace winapi::wininet
