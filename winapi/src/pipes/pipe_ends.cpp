/*
 * Keeps a table from handle address to pipe end behind one mutex; the address is only a key and is
 * not dereferenced here.
 */
#include "pipes/pipe_ends.h"

#include <mutex>
#include <unordered_map>

#include "pipes/server_lock.h"

namespace winapi::pipes {
namespace {

struct end_table {
  std::mutex lock;
  std::unordered_map<const void*, pipe_end> ends;
};

end_table& pipe_end_table() {
  static auto* table = new end_table;  // closes may come while the program ends
  return *table;
}

}  // namespace

void remember_end(const void* handle, pipe_end end) {
  end_table& t = pipe_end_table();
  std::lock_guard<std::mutex> guard(t.lock);
  t.ends[handle] = std::move(end);
}

bool find_end(const void* handle, pipe_end& end) {
  end_table& t = pipe_end_table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto found = t.ends.find(handle);
  if (found == t.ends.end()) return false;
  end = found->second;
  return true;
}

void forget_end(const void* handle) {
  // The end is moved out first, so that the file calls of unlock_server_name run after the table's
  // mutex is released.
  pipe_end gone;
  {
    end_table& t = pipe_end_table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto found = t.ends.find(handle);
    // A handle without an entry is ignored, so forgetting twice does not close the lock's
    // descriptor twice.
    if (found == t.ends.end()) return;
    gone = std::move(found->second);
    t.ends.erase(found);
  }
  if (gone.server) unlock_server_name(gone.socket_path, gone.lock);
}

}  // namespace winapi::pipes
