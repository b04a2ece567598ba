// tool::memory_blob: counted byte storage shared by its holders, the pixel store of bitmaps
// and the kept file bytes of images. tool::ext_blob is the same view over memory that someone
// else owns (a video frame buffer): holders copy it before they write.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/resource.h"

namespace tool {

class memory_blob : public resource {
public:
  memory_blob() = default;
  // The words' bytes, 4 per word in memory order.
  explicit memory_blob(slice<uint32_t> words) { bytes_.append(reinterpret_cast<const uint8_t*>(words.start), words.length * 4); }

  virtual uint8_t* data() { return bytes_.data(); }
  virtual size_t size() const { return bytes_.length(); }
  // False for memory owned elsewhere.
  virtual bool owns_memory() const { return true; }

  array<uint8_t>& storage() { return bytes_; }

private:
  array<uint8_t> bytes_;
};

class ext_blob : public memory_blob {
public:
  ext_blob(uint8_t* memory, size_t count) : memory_(memory), count_(count) {}
  uint8_t* data() override { return memory_; }
  size_t size() const override { return count_; }
  bool owns_memory() const override { return false; }

private:
  uint8_t* memory_;
  size_t count_;
};

}  // namespace tool
