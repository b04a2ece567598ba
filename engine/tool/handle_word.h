// An object's entry in the engine interface's handle table: the handle word the object caches
// once a host has asked for its handle, and the hook that removes the entry when it dies.
#pragma once

#include <atomic>
#include <cstdint>

namespace tool {

class handle_word {
public:
  // Set by the engine interface: removes an entry when its object dies.
  using unregister_function = void (*)(uint64_t word);
  static void set_unregister(unregister_function f);

  // 0 until the object gets a handle.
  uint64_t get_handle_word() const { return word_.load(std::memory_order_acquire); }
  void set_handle_word(uint64_t w) { word_.store(w, std::memory_order_release); }
  // Removes the entry, when there is one.
  void drop_handle_word();

protected:
  handle_word() = default;
  handle_word(const handle_word&) {}  // a copy is a new object: no handle yet
  handle_word& operator=(const handle_word&) { return *this; }
  ~handle_word() { drop_handle_word(); }

private:
  std::atomic<uint64_t> word_{0};
};

}  // namespace tool
