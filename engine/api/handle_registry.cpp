// The handle table: blocks of 16,384 slots under one lock, made as the table grows. A handle is
// bit 63, the slot's block in bits 62 to 53, a sequence number in bits 52 to 18, the kind in
// bits 17 to 14 and the slot in its block in bits 13 to 0. Registration takes the slot freed
// last, else the next slot never used, so it costs the same however full the table is. The
// table holds no reference of its own; the first host reference holds one, and object
// references are dropped only after the lock is left, since a dying object comes back to
// unregister.
//
// Every change happens under the lock, but a slot's handle, the block pointers and the
// shutting-down flag are atomic, so that an object's cached handle can be confirmed without it:
// slots never move and a handle value is issued once, so a slot that still holds the cached
// value, read after the flag was found clear, held it at that moment with the table open, as
// the same test under the lock would have found.
#include "api/handle_registry.h"

#include <uv.h>
#include <windows.h>

#include <mutex>

namespace trovex {

struct handle_registry::slot {
  std::atomic<uint64_t> handle;
  tool::resource* object;
  uint64_t reserved[2];
  // While the slot is free: the index + 1 of the slot freed before it (0 for none).
  uint32_t next_free;
  uint64_t host_references;
  uv_thread_t owner;
};

namespace {

constexpr uint64_t top_bit = uint64_t(1) << 63;
constexpr unsigned block_shift = 53;
constexpr uint64_t in_block_mask = handle_registry::block_slots - 1;
constexpr uint64_t block_mask = handle_registry::most_blocks - 1;
constexpr uint64_t sequence_mask = (uint64_t(1) << (block_shift - 18)) - 1;
static_assert(handle_registry::most_slots <= UINT32_MAX, "free links are 32-bit");

size_t block_of(uint64_t handle) { return size_t((handle >> block_shift) & block_mask); }

size_t index_of(uint64_t handle) {
  return block_of(handle) * handle_registry::block_slots + size_t(handle & in_block_mask);
}

uint64_t index_bits(size_t index) {
  return (uint64_t(index / handle_registry::block_slots) << block_shift) | (uint64_t(index) & in_block_mask);
}

void unregister_dying(uint64_t word) {
  if (handle_registry::has_instance()) handle_registry::instance().unregister(word);
}

}  // namespace

handle_registry::~handle_registry() {
  for (size_t b = 0; b < blocks_made_; ++b) VirtualFree(blocks_[b].load(), 0, MEM_RELEASE);
}

void handle_registry::allocate() {
  std::lock_guard guard(lock_);
  if (initialised_ && !shutting_down_) return;
  // A table opened again keeps its blocks, its used slots cleared (the sweep freed the live
  // ones); a new one starts with one block. The flag opens the table only once they are clear.
  if (!blocks_made_ && !make_block()) return;
  for (size_t i = 0; i < used_; ++i) clear_slot(slot_at(i));
  used_ = first_free_ = live_ = 0;
  initialised_ = true;
  full_ = sweeping_ = false;
  shutting_down_ = false;
}

bool handle_registry::make_block() {
  if (blocks_made_ == most_blocks) return false;
  // Zeroed pages from the system, each mapped when a slot on it is first used.
  void* block = VirtualAlloc(nullptr, block_slots * sizeof(slot), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!block) return false;
  blocks_[blocks_made_++].store(static_cast<slot*>(block), std::memory_order_release);
  return true;
}

handle_registry::slot& handle_registry::slot_at(size_t index) const {
  return blocks_[index / block_slots].load(std::memory_order_relaxed)[index % block_slots];
}

void handle_registry::clear_slot(slot& s) {
  s.handle = 0;
  s.object = nullptr;
  s.reserved[0] = s.reserved[1] = 0;
  s.next_free = 0;
  s.host_references = 0;
  s.owner = uv_thread_t();
}

handle_registry::slot* handle_registry::holding(uint64_t handle) const {
  // Slots past the used ones, and those of a table opened again, are clear.
  slot* block = handle ? blocks_[block_of(handle)].load(std::memory_order_acquire) : nullptr;
  slot* s = block ? &block[handle & in_block_mask] : nullptr;
  return s && s->handle == handle ? s : nullptr;
}

bool handle_registry::still_issued(uint64_t handle) const { return !shutting_down_ && holding(handle); }

bool handle_registry::take_unused(size_t& index) {
  if (used_ >= limit_) return false;
  if (used_ == blocks_made_ * block_slots && !make_block()) return false;
  index = used_++;
  return true;
}

handle_registry::slot* handle_registry::find(uint64_t handle, bool for_sweep) {
  if (shutting_down_ && !for_sweep) return nullptr;
  return holding(handle);
}

uint64_t handle_registry::take_slot(tool::resource* object, uint32_t kind) {
  if (!initialised_ || full_ || shutting_down_) return 0;
  size_t index = 0;
  if (first_free_) {
    index = first_free_ - 1;
    first_free_ = slot_at(index).next_free;
  } else if (!take_unused(index)) {
    full_ = true;
    return 0;
  }
  slot& s = slot_at(index);
  clear_slot(s);
  sequence_ = (sequence_ + 1) & sequence_mask;
  s.object = object;
  s.owner = uv_thread_self();
  uint64_t made = top_bit | (sequence_ << 18) | handle_kind_bits(kind) | index_bits(index);
  s.handle = made;
  ++live_;
  return made;
}

void handle_registry::free_slot(slot& s, uint64_t handle) {
  clear_slot(s);
  s.next_free = uint32_t(first_free_);
  first_free_ = index_of(handle) + 1;
  --live_;
  full_ = false;
}

uint64_t handle_registry::register_object(tool::resource* object, uint32_t kind) {
  std::lock_guard guard(lock_);
  return take_slot(object, kind);
}

tool::resource* handle_registry::lookup(uint64_t handle) {
  std::lock_guard guard(lock_);
  slot* s = find(handle, false);
  return s ? s->object : nullptr;
}

tool::handle<tool::resource> handle_registry::resolve(uint64_t handle) {
  tool::resource* found = nullptr;
  {
    std::lock_guard guard(lock_);
    slot* s = find(handle, false);
    if (!s || !s->object->try_add_ref()) return nullptr;
    found = s->object;
  }
  return tool::handle<tool::resource>::adopt(found);
}

uint64_t handle_registry::handle_of(tool::resource* object, tool::handle_word& word, uint32_t kind) {
  // Most requests are for an object that has its handle already.
  if (uint64_t cached = word.get_handle_word(); cached && still_issued(cached)) return cached;
  return register_cached(object, word, kind);
}

uint64_t handle_registry::register_cached(tool::resource* object, tool::handle_word& word, uint32_t kind) {
  std::lock_guard guard(lock_);
  uint64_t cached = word.get_handle_word();
  if (cached && find(cached, false)) return cached;
  uint64_t made = take_slot(object, kind);
  if (made) word.set_handle_word(made);
  return made;
}

bool handle_registry::add_ref(uint64_t handle) {
  std::lock_guard guard(lock_);
  slot* s = find(handle, false);
  if (!s) return false;
  // The first host reference holds the object, unless it is already dying.
  if (s->host_references == 0 && !s->object->try_add_ref()) return false;
  ++s->host_references;
  return true;
}

bool handle_registry::release(uint64_t handle) {
  tool::resource* let_go = nullptr;
  {
    std::lock_guard guard(lock_);
    slot* s = find(handle, false);
    if (!s || s->host_references == 0) return false;
    if (--s->host_references == 0) let_go = s->object;
  }
  if (let_go) let_go->release();
  return true;
}

bool handle_registry::unregister(uint64_t handle) {
  std::lock_guard guard(lock_);
  slot* s = sweeping_ ? find(handle, true) : find(handle, false);
  if (!s || (!sweeping_ && s->host_references != 0)) return false;
  free_slot(*s, handle);
  return true;
}

bool handle_registry::force_release_entry(uint64_t handle, bool for_sweep) {
  tool::resource* let_go = nullptr;
  {
    std::lock_guard guard(lock_);
    slot* s = find(handle, for_sweep);
    if (!s) return true;
    if (s->host_references != 0) let_go = s->object;
    free_slot(*s, handle);
  }
  if (let_go) let_go->release();
  return true;
}

bool handle_registry::force_release(uint64_t handle) { return force_release_entry(handle, false); }

bool handle_registry::shutdown_sweep() {
  {
    std::lock_guard guard(lock_);
    if (!initialised_ || shutting_down_) return false;
    shutting_down_ = sweeping_ = true;
  }
  for (size_t i = 0;; ++i) {
    uint64_t handle;
    {
      std::lock_guard guard(lock_);
      if (!shutting_down_) return false;  // the table was opened again meanwhile
      if (i >= used_) break;
      handle = slot_at(i).handle;
    }
    if (handle) force_release_entry(handle, true);
  }
  std::lock_guard guard(lock_);
  sweeping_ = false;
  return true;
}

bool handle_registry::is_full() {
  std::lock_guard guard(lock_);
  return full_;
}

bool handle_registry::is_shutting_down() {
  std::lock_guard guard(lock_);
  return shutting_down_;
}

size_t handle_registry::live_count() {
  std::lock_guard guard(lock_);
  return live_;
}

void handle_registry::set_slot_limit(size_t most) {
  std::lock_guard guard(lock_);
  limit_ = most < most_slots ? most : most_slots;
  full_ = false;
}

void build_handle_registry() {
  handle_registry::process_table_.build();
  tool::handle_word::set_unregister(unregister_dying);
}

void release_handle_registry() {
  tool::handle_word::set_unregister(nullptr);
  handle_registry::process_table_.release();
}

}  // namespace trovex
