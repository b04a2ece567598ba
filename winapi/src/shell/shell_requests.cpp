// The bounded record of shell requests.
#include "shell/shell_requests.h"

#include <atomic>
#include <mutex>

namespace winapi {
namespace {

// Keeps the latest 256 requests, oldest first, in a vector under record_lock, and hands readers a
// copy. The launching switch is a separate atomic, read without that lock.
constexpr size_t kept_requests = 256;
std::mutex record_lock;
std::vector<shell_request> recorded;
std::atomic<bool> launching{true};

}  // namespace

void record_shell_request(const shell_request& request) {
  std::lock_guard<std::mutex> guard(record_lock);
  // At the limit the oldest request makes room before the new one is added.
  if (recorded.size() == kept_requests) recorded.erase(recorded.begin());
  recorded.push_back(request);
}

std::vector<shell_request> shell_requests() {
  std::lock_guard<std::mutex> guard(record_lock);
  return recorded;
}

void clear_shell_requests() {
  std::lock_guard<std::mutex> guard(record_lock);
  recorded.clear();
}

bool shell_launching_enabled() { return launching.load(); }
void set_shell_launching(bool enabled) { launching.store(enabled); }

}  // namespace winapi
