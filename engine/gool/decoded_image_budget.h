// The process's budget for the pixels of decoded images. A reader adds the bytes an image
// declares to the image's share before it allocates anything for them, and the image gives its
// share back when it goes: however many distinct images the documents name, their pixels
// together stay within the budget. An image that does not fit in what is left is refused, as
// input that does not decode is.
#pragma once

#include <cstdint>

namespace gool {

class decoded_share {
public:
  decoded_share() = default;
  decoded_share(decoded_share&& other) noexcept;
  decoded_share& operator=(decoded_share&& other) noexcept;
  decoded_share(const decoded_share&) = delete;
  decoded_share& operator=(const decoded_share&) = delete;
  ~decoded_share();

  // Adds width x height pixels of 4 bytes, frames times; false, with the share as it was, for
  // sizes beyond image_size_allowed or bytes beyond what is left of the budget.
  bool add(uint64_t width, uint64_t height, uint64_t frames = 1);
  uint64_t bytes() const { return bytes_; }

private:
  uint64_t bytes_ = 0;
};

// The budget in bytes; 0 sets the default, a quarter of the physical memory. A budget below
// what images hold refuses new ones until enough of those go.
void set_decoded_image_budget(uint64_t bytes);
uint64_t decoded_image_budget();
// The bytes the shares of live images hold.
uint64_t decoded_image_bytes();
// What the calling thread's last share refused by the budget asked for, in bytes, then 0 until
// the next refusal: the decoding chain reports the image it refused.
uint64_t take_refused_share();

}  // namespace gool
