// The hook through which dying objects leave the engine interface's handle table.
#include "tool/handle_word.h"

namespace tool {

namespace {
std::atomic<handle_word::unregister_function> unregister_entry{nullptr};
}  // namespace

void handle_word::set_unregister(unregister_function f) { unregister_entry = f; }

void handle_word::drop_handle_word() {
  if (uint64_t w = word_.exchange(0, std::memory_order_acq_rel))
    if (unregister_function f = unregister_entry.load()) f(w);
}

}  // namespace tool
