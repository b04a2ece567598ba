// The handle table: 16,384 slots under one lock. A handle is bit 63, a sequence number in bits
// 62 to 18, the kind in bits 17 to 14 and the slot index in bits 13 to 0. The table holds no
// reference of its own; the first host reference holds one, and object references are dropped
// only after the lock is left, since a dying object comes back to unregister.
#include "api/handle_registry.h"

#include <uv.h>
#include <windows.h>

#include <cstring>

#include "tool/startup.h"

namespace trovex {

struct handle_registry::slot {
  uint64_t handle;
  tool::resource* object;
  uint64_t reserved[2];
  uint32_t reserved_word;
  uint64_t host_references;
  uv_thread_t owner;
};

namespace {

constexpr uint64_t top_bit = uint64_t(1) << 63;
constexpr uint64_t index_mask = handle_registry::slot_count - 1;
constexpr uint64_t sequence_mask = (uint64_t(1) << 45) - 1;

constinit tool::startup::slot<handle_registry> process_table;

void unregister_dying(uint64_t word) {
  if (process_table.is_built()) process_table.get().unregister(word);
}

}  // namespace

handle_registry::~handle_registry() {
  if (slots_) VirtualFree(slots_, 0, MEM_RELEASE);
}

handle_registry& handle_registry::instance() { return process_table.get(); }
bool handle_registry::has_instance() { return process_table.is_built(); }

void handle_registry::allocate() {
  tool::auto_lock guard(lock_);
  if (initialised_ && !shutting_down_) return;
  if (!slots_) {
    // Zeroed pages from the system, each mapped when a slot on it is first used, rather than
    // the whole table cleared at start-up.
    slots_ = static_cast<slot*>(VirtualAlloc(nullptr, slot_count * sizeof(slot), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!slots_) return;
  } else {
    std::memset(static_cast<void*>(slots_), 0, slot_count * sizeof(slot));
  }
  next_search_ = 0;
  live_ = 0;
  initialised_ = true;
  shutting_down_ = full_ = sweeping_ = false;
}

handle_registry::slot* handle_registry::find(uint64_t handle, bool for_sweep) {
  if (!initialised_ || !slots_ || handle == 0) return nullptr;
  slot& s = slots_[handle & index_mask];
  if (s.handle != handle) return nullptr;
  if (shutting_down_ && !for_sweep) return nullptr;
  return &s;
}

uint64_t handle_registry::take_slot(tool::resource* object, uint32_t kind) {
  if (!initialised_ || !slots_ || full_ || shutting_down_) return 0;
  if (next_search_ >= slot_count) next_search_ = 0;
  size_t index = next_search_;
  if (slots_[index].handle != 0) {
    size_t scanned = 0;
    while (scanned < slot_count && slots_[index].handle != 0) {
      index = (index + 1) & index_mask;
      ++scanned;
    }
    if (scanned == slot_count) {
      full_ = true;
      return 0;
    }
  }
  next_search_ = index + 1;
  slot& s = slots_[index];
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  sequence_ = (sequence_ + 1) & sequence_mask;
  s.handle = top_bit | (sequence_ << 18) | handle_kind_bits(kind) | uint64_t(index);
  s.object = object;
  s.owner = uv_thread_self();
  ++live_;
  return s.handle;
}

uint64_t handle_registry::register_object(tool::resource* object, uint32_t kind) {
  tool::auto_lock guard(lock_);
  return take_slot(object, kind);
}

tool::resource* handle_registry::lookup(uint64_t handle) {
  tool::auto_lock guard(lock_);
  slot* s = find(handle, false);
  return s ? s->object : nullptr;
}

tool::handle<tool::resource> handle_registry::resolve(uint64_t handle) {
  tool::resource* found = nullptr;
  {
    tool::auto_lock guard(lock_);
    slot* s = find(handle, false);
    if (!s || !s->object->try_add_ref()) return nullptr;
    found = s->object;
  }
  return tool::handle<tool::resource>::adopt(found);
}

uint64_t handle_registry::handle_of(tool::resource* object, tool::handle_word& word, uint32_t kind) {
  tool::auto_lock guard(lock_);
  uint64_t cached = word.get_handle_word();
  if (cached && find(cached, false)) return cached;
  uint64_t made = take_slot(object, kind);
  if (made) word.set_handle_word(made);
  return made;
}

bool handle_registry::add_ref(uint64_t handle) {
  tool::auto_lock guard(lock_);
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
    tool::auto_lock guard(lock_);
    slot* s = find(handle, false);
    if (!s || s->host_references == 0) return false;
    if (--s->host_references == 0) let_go = s->object;
  }
  if (let_go) let_go->release();
  return true;
}

bool handle_registry::unregister(uint64_t handle) {
  tool::auto_lock guard(lock_);
  slot* s = sweeping_ ? find(handle, true) : find(handle, false);
  if (!s || (!sweeping_ && s->host_references != 0)) return false;
  std::memset(static_cast<void*>(s), 0, sizeof *s);
  --live_;
  next_search_ = size_t(handle & index_mask);
  full_ = false;
  return true;
}

bool handle_registry::force_release_entry(uint64_t handle, bool for_sweep) {
  tool::resource* let_go = nullptr;
  {
    tool::auto_lock guard(lock_);
    slot* s = find(handle, for_sweep);
    if (!s) return true;
    if (s->host_references != 0) let_go = s->object;
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    --live_;
    next_search_ = size_t(handle & index_mask);
    full_ = false;
  }
  if (let_go) let_go->release();
  return true;
}

bool handle_registry::force_release(uint64_t handle) { return force_release_entry(handle, false); }

bool handle_registry::shutdown_sweep() {
  {
    tool::auto_lock guard(lock_);
    if (!initialised_ || shutting_down_) return false;
    shutting_down_ = sweeping_ = true;
  }
  for (size_t i = 0; i < slot_count; ++i) {
    uint64_t handle;
    {
      tool::auto_lock guard(lock_);
      if (!shutting_down_) return false;  // the table was opened again meanwhile
      handle = slots_[i].handle;
    }
    if (handle) force_release_entry(handle, true);
  }
  tool::auto_lock guard(lock_);
  sweeping_ = false;
  return true;
}

bool handle_registry::is_full() {
  tool::auto_lock guard(lock_);
  return full_;
}

bool handle_registry::is_shutting_down() {
  tool::auto_lock guard(lock_);
  return shutting_down_;
}

size_t handle_registry::live_count() {
  tool::auto_lock guard(lock_);
  return live_;
}

void build_handle_registry() {
  process_table.build();
  tool::handle_word::set_unregister(unregister_dying);
}

void release_handle_registry() {
  tool::handle_word::set_unregister(nullptr);
  process_table.release();
}

}  // namespace trovex
