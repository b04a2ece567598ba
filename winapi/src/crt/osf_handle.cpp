// _get_osfhandle: one kernel object per descriptor, made on the first call and handed out again
// while it is registered. The object only names the descriptor; closing the handle leaves the
// descriptor to the run time, and a later call makes a new object.
#include <fcntl.h>

#include <cerrno>
#include <mutex>
#include <unordered_map>

#include "crtio.h"
#include "kernel/kernel_object.h"

namespace winapi {
namespace {

class crt_descriptor final : public kernel_object {
 public:
  explicit crt_descriptor(int fd) : fd_(fd) {}
  int descriptor() const override { return fcntl(fd_, F_GETFD) == -1 ? -1 : fd_; }
  bool names(int fd) const { return fd_ == fd; }

 private:
  int fd_;
};

struct descriptor_handles {
  std::mutex lock;
  std::unordered_map<int, HANDLE> handles;
};

descriptor_handles& crt_handles() {
  static descriptor_handles* table = new descriptor_handles;  // handles may be asked for late
  return *table;
}

}  // namespace
}  // namespace winapi

intptr_t _get_osfhandle(int fd) {
  if (fd < 0 || fcntl(fd, F_GETFD) == -1) {
    errno = EBADF;
    return -1;
  }
  winapi::descriptor_handles& table = winapi::crt_handles();
  std::lock_guard<std::mutex> guard(table.lock);
  HANDLE& handle = table.handles[fd];
  // a closed handle's address may have gone to another object since
  auto* known = handle ? dynamic_cast<winapi::crt_descriptor*>(winapi::object_of(handle)) : nullptr;
  if (!known || !known->names(fd)) handle = winapi::open_handle(new winapi::crt_descriptor(fd));
  return reinterpret_cast<intptr_t>(handle);
}
