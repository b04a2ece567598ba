// The derived copies a bitmap keeps: filtered variants in a ring of eight, the mirrored and
// the transposed copy, and its PNG encoding when it came from no file.
#include "gool/bitmap.h"
#include "gool/image_filter.h"

namespace gool {

tool::handle<image> bitmap::get_filtered(image_filter* chain) {
  for (int k = 0, at = filtered_write_; k < filtered_count_; ++k) {
    // Adding 7 modulo 8 steps back one slot, so the search runs from the newest entry to the
    // oldest: with the write position at 2 and eight entries it visits 1, 0, 7 and on down to 2.
    at = (at + 7) % 8;
    if (image_filter::chains_equal(filtered_[at].chain.ptr(), chain)) return filtered_[at].result;
  }
  tool::handle<bitmap> copy(new bitmap(*this));
  tool::handle<bitmap> result(new bitmap(*copy));
  for (const image_filter* f = chain; f; f = f->next.ptr()) f->apply(*result);
  // Once eight entries exist, the write position is at the oldest one, which is replaced here.
  filtered_entry& slot = filtered_[filtered_write_];
  slot.chain = chain;
  slot.result = result;
  filtered_write_ = (filtered_write_ + 1) % 8;
  if (filtered_count_ < 8) ++filtered_count_;
  return result;
}

tool::handle<image> bitmap::get_mirrored() {
  if (!mirrored_) {
    // The copy starts on this bitmap's pixel storage and gets its own at the first write, so
    // mirroring it leaves this bitmap's pixels alone.
    mirrored_ = new bitmap(*this);
    mirrored_->mirror_in_place();
  }
  return mirrored_;
}

tool::handle<image> bitmap::get_transposed() {
  if (!transposed_) {
    transposed_ = new bitmap(*this);
    transposed_->transpose_in_place();
  }
  return transposed_;
}

void bitmap::drop_caches() {
  for (filtered_entry& e : filtered_) e = filtered_entry();
  // A zero count keeps get_filtered from searching the emptied slots and handing back a null
  // result.
  filtered_write_ = filtered_count_ = 0;
  mirrored_.reset();
  transposed_.reset();
  backend_object.reset();
}

tool::bytes bitmap::get_encoded_bytes() {
  if (encoded_bytes && format != format_unknown) return image::get_encoded_bytes();
  tool::handle<tool::memory_blob> png(new tool::memory_blob());
  encode(this, png->storage(), format_png, 0);
  // While both the bytes and the format stay set, later calls pass the test at the top and skip
  // the encoding.
  encoded_bytes = png;
  format = format_png;
  return image::get_encoded_bytes();
}

}  // namespace gool
