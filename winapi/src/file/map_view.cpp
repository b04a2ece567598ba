// MapViewOfFile and UnmapViewOfFile. Each view is registered with its length and keeps its
// file's sharing entry in force until it is unmapped, as a view keeps its mapping alive.
#include <sys/mman.h>

#include <map>
#include <memory>
#include <mutex>

#include "base/last_error.h"
#include "file/file_mapping.h"
#include "file/view_guard.h"
#include "memoryapi.h"
#include "winerror.h"

namespace {

constexpr uint64_t allocation_granularity = 64 * 1024;

// UnmapViewOfFile receives only the base address, so the length for munmap() has to be remembered
// here.
struct view {
  size_t length;
  std::shared_ptr<winapi::share_record> share;
};

struct view_registry {
  std::mutex lock;
  std::map<const void*, view> views;
};

view_registry& views() {
  // The registry is never destroyed, so views can still be unmapped while static objects are being
  // torn down.
  static view_registry* instance = new view_registry;
  return *instance;
}

}  // namespace

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offset_high, DWORD offset_low, SIZE_T bytes) {
  auto* m = winapi::object_of_kind<winapi::file_mapping>(mapping);
  if (!m) return nullptr;
  if (access != FILE_MAP_READ) return winapi::fail(ERROR_INVALID_PARAMETER, LPVOID(nullptr));
  uint64_t offset = uint64_t(offset_high) << 32 | offset_low;
  if (offset % allocation_granularity) return winapi::fail(ERROR_MAPPED_ALIGNMENT, LPVOID(nullptr));
  // The offset is tested first so that the subtraction can't wrap, and comparing with the
  // remainder avoids overflow in offset + bytes. An offset equal to the size is refused, so the
  // length below is never zero.
  if (offset >= m->size() || bytes > m->size() - offset) return winapi::fail(ERROR_ACCESS_DENIED, LPVOID(nullptr));
  // Zero bytes means up to the end: a mapping of 100000 bytes at offset 65536 gives a view of
  // 34464.
  size_t length = bytes ? bytes : size_t(m->size() - offset);

  void* base = mmap(nullptr, length, PROT_READ, MAP_SHARED, m->descriptor(), off_t(offset));
  if (base == MAP_FAILED) {
    winapi::set_last_error_from_errno();
    return nullptr;
  }
  if (!winapi::guard_view(base, length)) {
    munmap(base, length);
    return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, LPVOID(nullptr));
  }
  view_registry& r = views();
  std::lock_guard<std::mutex> guard(r.lock);
  r.views[base] = view{length, m->share()};
  return base;
}

BOOL UnmapViewOfFile(LPCVOID base) {
  view unmapped;
  {
    view_registry& r = views();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.views.find(base);
    if (found == r.views.end()) return winapi::fail(ERROR_INVALID_ADDRESS, FALSE);
    unmapped = std::move(found->second);
    // The entry goes before munmap(), because afterwards another thread may be given the same
    // address and register its own view there. The sharing entry is let go only on return, after
    // the unmapping.
    r.views.erase(found);
  }
  // The guard also ends before the unmapping, or it could cover whatever is mapped at this address
  // next.
  winapi::unguard_view(const_cast<void*>(base));
  munmap(const_cast<void*>(base), unmapped.length);
  return TRUE;
}
