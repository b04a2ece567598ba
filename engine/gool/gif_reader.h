// The read position in a GIF file: little-endian fields and the data sub-blocks that carry
// extensions and image data. Every read checks the remaining length; a sub-block cut off by
// the end of the data moves the position to the end and reads as an error.
#pragma once

#include <cstdint>

#include "tool/codecs/byte_order.h"
#include "tool/text/slice.h"

namespace gool::gif {

class reader {
public:
  explicit reader(tool::bytes data) : data_(data) {}

  bool at_end() const { return pos_ >= data_.length; }
  size_t left() const { return data_.length - pos_; }

  // The next n bytes, or false (nothing consumed) when fewer are left.
  bool take(size_t n, tool::bytes& out) {
    if (n > left()) return false;
    out = data_.sub(pos_, n);
    pos_ += n;
    return true;
  }
  // A byte, or -1 at the end.
  int byte() { return at_end() ? -1 : data_[pos_++]; }
  static uint16_t u16(tool::bytes b, size_t at) { return tool::load_le16(b.start + at); }

  // The next sub-block's bytes: its length, 0 for the terminator, -1 when the data ends
  // before the size byte or inside the block.
  int sub_block(tool::bytes& out) {
    int n = byte();
    if (n <= 0) return n;
    if (!take(size_t(n), out)) {
      pos_ = data_.length;
      return -1;
    }
    return n;
  }
  // Skips sub-blocks up to and including the terminator, or to the end after an error.
  void skip_sub_blocks() {
    tool::bytes ignored;
    while (sub_block(ignored) > 0) {
    }
  }

private:
  tool::bytes data_;
  size_t pos_ = 0;
};

}  // namespace gool::gif
