// Two opens conflict when either one asks for an access that the other does not share.
#include "file/share_modes.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/last_error.h"
#include "fileapi.h"
#include "winerror.h"

namespace winapi {

// Device and inode identify the file, so opens through different paths or hard links still meet.
struct share_record {
  dev_t device;
  ino_t inode;
  DWORD access;
  DWORD share_mode;
};

namespace {

struct open_registry {
  std::mutex lock;
  std::vector<share_record*> records;
};

open_registry& opens() {
  static open_registry* instance = new open_registry;  // outlives static destruction: handles may close late
  return *instance;
}

// Both directions count. If the held open shares only reading, a new open for GENERIC_WRITE is
// denied even when it shares everything itself.
bool denies(const share_record& held, DWORD access, DWORD share_mode) {
  auto refused = [](DWORD wanted, DWORD shared) {
    return ((wanted & GENERIC_READ) && !(shared & FILE_SHARE_READ)) ||
           ((wanted & GENERIC_WRITE) && !(shared & FILE_SHARE_WRITE));
  };
  return refused(access, held.share_mode) || refused(held.access, share_mode);
}

// Runs when the last copy of the pointer goes. The record is found by address, since two opens may
// hold equal values, and it must be in the list, as erasing the end iterator is undefined.
void leave_share(share_record* record) {
  open_registry& r = opens();
  {
    std::lock_guard<std::mutex> guard(r.lock);
    r.records.erase(std::find(r.records.begin(), r.records.end(), record));
  }
  delete record;
}

}  // namespace

std::shared_ptr<share_record> enter_share(dev_t device, ino_t inode, DWORD access, DWORD share_mode) {
  open_registry& r = opens();
  // One lock covers the check and the insertion; otherwise two conflicting opens could both pass
  // before either was recorded.
  std::lock_guard<std::mutex> guard(r.lock);
  for (const share_record* held : r.records)
    if (held->device == device && held->inode == inode && denies(*held, access, share_mode))
      return fail(ERROR_SHARING_VIOLATION, std::shared_ptr<share_record>());
  auto* record = new share_record{device, inode, access, share_mode};
  r.records.push_back(record);
  return std::shared_ptr<share_record>(record, leave_share);
}

}  // namespace winapi
