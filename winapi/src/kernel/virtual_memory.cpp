// VirtualAlloc and VirtualFree over anonymous mappings. Releasing takes no size, so the size of
// every live block is remembered by its base address; other addresses are refused.
#include <sys/mman.h>

#include <mutex>
#include <unordered_map>

#include "base/last_error.h"
#include "memoryapi.h"
#include "winerror.h"

namespace {

struct virtual_blocks {
  std::mutex lock;
  std::unordered_map<void*, size_t> sizes;
};

virtual_blocks& virtual_block_table() {
  static virtual_blocks* instance = new virtual_blocks;  // blocks may be released during static destruction
  return *instance;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocation_type, DWORD protect) {
  if (address || !size || allocation_type != (MEM_COMMIT | MEM_RESERVE) || protect != PAGE_READWRITE)
    return winapi::fail(ERROR_INVALID_PARAMETER, nullptr);
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return winapi::fail(ERROR_NOT_ENOUGH_MEMORY, nullptr);
  virtual_blocks& b = virtual_block_table();
  std::lock_guard<std::mutex> guard(b.lock);
  b.sizes[block] = size;
  return block;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD free_type) {
  if (size || free_type != MEM_RELEASE) return winapi::fail(ERROR_INVALID_PARAMETER, FALSE);
  virtual_blocks& b = virtual_block_table();
  size_t bytes;
  {
    std::lock_guard<std::mutex> guard(b.lock);
    auto found = b.sizes.find(address);
    if (found == b.sizes.end()) return winapi::fail(ERROR_INVALID_ADDRESS, FALSE);
    bytes = found->second;
    b.sizes.erase(found);
  }
  munmap(address, bytes);
  return TRUE;
}
