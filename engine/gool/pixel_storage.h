// The pixel storage of bitmaps, one block per bitmap. Large blocks that bitmaps free are kept,
// up to a bound, for the next bitmap of the same byte size (animation frames, canvases,
// tiles): memory given back to the system returns as fresh pages, each costing a fault and a
// clear, and that was nine tenths of the time of decoding an animation.
#pragma once

#include <cstddef>

#include "tool/memory_blob.h"

namespace gool::pixel_storage {

// Blocks from this size up are kept, while they total at most `most_kept` bytes.
inline constexpr size_t smallest_kept = size_t(64) << 10;
inline constexpr size_t most_kept = size_t(64) << 20;

enum class start { zeroed, unset };

// Storage of exactly `bytes` bytes, zeroed or left for a caller that writes every byte; null
// when memory runs out.
tool::handle<tool::memory_blob> make(size_t bytes, start how);

// Gives every kept block back to the system (the application does so with its bitmap caches).
void release_reserve();
// The bytes kept for reuse.
size_t reserved_bytes();

}  // namespace gool::pixel_storage
