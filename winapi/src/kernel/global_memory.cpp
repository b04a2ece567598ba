// Global memory over the C heap. Every block is listed by its handle: moveable blocks get a
// number of the table's (never an address, and never handed out twice), fixed blocks are
// their own address. Data arriving from other programs comes in such blocks, so every
// function checks its handle against the list before it touches the bytes.
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "base/last_error.h"
#include "winbase.h"
#include "winerror.h"

namespace winapi {
namespace {

struct global_block {
  void* bytes = nullptr;
  size_t size = 0;
  unsigned locks = 0;
  bool fixed = false;
};

struct global_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, global_block> blocks;
  // Moveable handles are odd numbers far below any heap address.
  uintptr_t next = 0x1001;
};

global_table& globals() {
  static global_table* t = new global_table;
  return *t;
}

// Larger requests fail as Windows fails them: not enough memory.
constexpr size_t largest_global_block = size_t(1) << 34;

}  // namespace
}  // namespace winapi

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  using namespace winapi;
  if (bytes > largest_global_block) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
  void* memory = std::calloc(bytes ? bytes : 1, 1);
  if (!memory) return fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL(nullptr));
  global_table& t = globals();
  std::lock_guard<std::mutex> guard(t.lock);
  bool fixed = !(flags & GMEM_MOVEABLE);
  uintptr_t handle = fixed ? reinterpret_cast<uintptr_t>(memory) : t.next;
  if (!fixed) t.next += 2;
  t.blocks[handle] = global_block{memory, bytes, 0, fixed};
  return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID GlobalLock(HGLOBAL memory) {
  using namespace winapi;
  global_table& t = globals();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(reinterpret_cast<uintptr_t>(memory));
  if (it == t.blocks.end()) return fail(ERROR_INVALID_HANDLE, LPVOID(nullptr));
  if (!it->second.fixed) ++it->second.locks;
  return it->second.bytes;
}

BOOL GlobalUnlock(HGLOBAL memory) {
  using namespace winapi;
  global_table& t = globals();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(reinterpret_cast<uintptr_t>(memory));
  if (it == t.blocks.end()) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (it->second.locks > 0 && --it->second.locks > 0) return TRUE;
  set_last_error(ERROR_SUCCESS);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL memory) {
  using namespace winapi;
  global_table& t = globals();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(reinterpret_cast<uintptr_t>(memory));
  if (it == t.blocks.end()) return fail(ERROR_INVALID_HANDLE, SIZE_T(0));
  return it->second.size;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
  using namespace winapi;
  void* bytes;
  {
    global_table& t = globals();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.blocks.find(reinterpret_cast<uintptr_t>(memory));
    if (it == t.blocks.end()) return fail(ERROR_INVALID_HANDLE, memory);
    bytes = it->second.bytes;
    t.blocks.erase(it);
  }
  std::free(bytes);
  return nullptr;
}
