// The table of API handles: the 64-bit words by which hosts name engine objects (nodes,
// graphics surfaces, images, paths, text layouts). A handle carries its slot index, its kind
// and a sequence number, so resolving it is one exact compare and a handle kept after its
// object died never resolves, also after its slot was taken again.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "api/handle_table_lock.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/startup.h"

namespace trovex {

enum handle_kind : uint32_t { kind_node = 1, kind_graphics = 2, kind_image = 3, kind_path = 4, kind_text_layout = 5 };

// The handle's kind field, as every entry tests it.
constexpr uint64_t handle_kind_mask = 0x3C000;
constexpr uint64_t handle_kind_bits(uint32_t kind) { return uint64_t(kind & 15) << 14; }
constexpr bool handle_has_kind(uint64_t handle, uint32_t kind) {
  return (handle & handle_kind_mask) == handle_kind_bits(kind);
}

class handle_registry {
public:
  // Slots come in blocks, each made when the table first needs it, so the table grows without
  // moving a slot. A handle names its slot in its block in bits 13 to 0 and its block in bits
  // 62 to 53, so handles of the first block are laid out as ever.
  static constexpr size_t block_slots = 16384;
  static constexpr size_t most_blocks = 1024;
  static constexpr size_t most_slots = block_slots * most_blocks;

  handle_registry() = default;
  handle_registry(const handle_registry&) = delete;
  handle_registry& operator=(const handle_registry&) = delete;
  ~handle_registry();

  // The process's table: built at start-up (its lock), its slots allocated with the
  // application object. Inline, since every entry asks.
  static handle_registry& instance() { return process_table_.get(); }
  static bool has_instance() { return process_table_.is_built(); }

  // Allocates the zeroed slots; a table that a sweep closed opens again, empty. Handles issued
  // before stay stale, since the sequence goes on.
  void allocate();

  // A free slot for the object (not counted); 0 when the table is full or not allocated.
  // ("register" is a keyword of the language.)
  uint64_t register_object(tool::resource* object, uint32_t kind);
  // The object of a live handle, without a reference; null for anything else.
  tool::resource* lookup(uint64_t handle);
  // Host references: the first holds the object, the last lets it go. False for a handle that
  // does not resolve, and for a release without a reference.
  bool add_ref(uint64_t handle);
  bool release(uint64_t handle);
  // Frees the slot of a dying object; false while hosts still hold references through it.
  bool unregister(uint64_t handle);
  // Drops every host reference at once and frees the slot; true.
  bool force_release(uint64_t handle);
  // At the engine's end: force-releases every live entry; after it nothing resolves. False
  // when a sweep had begun already.
  bool shutdown_sweep();

  // Resolves the handle and takes a reference in one step under the lock, refusing an object
  // whose count already reached 0 (one in its destructor).
  tool::handle<tool::resource> resolve(uint64_t handle);
  // The object's handle, registered on the first request and cached in its word; 0 when the
  // table has no room. A cached handle that still names its slot is answered without the lock.
  uint64_t handle_of(tool::resource* object, tool::handle_word& word, uint32_t kind);

  bool is_full();
  bool is_shutting_down();
  size_t live_count();
  // The most live handles the table issues, at most most_slots (the default); tests lower it
  // to fill the table cheaply.
  void set_slot_limit(size_t most);

private:
  struct slot;
  // The slot of a handle that resolves; null otherwise.
  slot* find(uint64_t handle, bool for_sweep);
  slot& slot_at(size_t index) const;
  static void clear_slot(slot& s);
  // The slot the handle names, when it holds it; null for 0 and a block not made.
  slot* holding(uint64_t handle) const;
  // Whether the slot the handle names holds it and the table is not shutting down, read
  // without the lock.
  bool still_issued(uint64_t handle) const;
  // The slow path of handle_of, under the lock: the cached handle once more, else a new one.
  [[gnu::noinline]] uint64_t register_cached(tool::resource* object, tool::handle_word& word, uint32_t kind);
  bool make_block();
  // A slot never used since the table was opened, its block made when it is the first; false
  // when the limit is reached or no block can be made.
  bool take_unused(size_t& index);
  uint64_t take_slot(tool::resource* object, uint32_t kind);
  void free_slot(slot& s, uint64_t handle);
  bool force_release_entry(uint64_t handle, bool for_sweep);

  static tool::startup::slot<handle_registry> process_table_;
  friend void build_handle_registry();
  friend void release_handle_registry();

  handle_table_lock lock_;
  // Written under the lock; read without it by still_issued.
  std::atomic<slot*> blocks_[most_blocks] = {};
  size_t blocks_made_ = 0;
  // Slots below this index have been used since the table was opened; the freed ones among
  // them form a list, the last freed first, which registration takes before any other.
  size_t used_ = 0;
  size_t first_free_ = 0;  // index + 1, 0 for none
  size_t limit_ = most_slots;
  uint64_t sequence_ = 0;
  size_t live_ = 0;
  bool initialised_ = false;
  std::atomic<bool> shutting_down_ = false;
  bool full_ = false;
  bool sweeping_ = false;
};

inline constinit tool::startup::slot<handle_registry> handle_registry::process_table_;

// Start-up registration 29: the process table and its lock, and the hook by which dying
// objects leave it.
void build_handle_registry();
void release_handle_registry();

}  // namespace trovex
