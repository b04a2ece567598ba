// Icon files: the directory (reserved 0, type 1, count) and, for the first entry, its DIB:
// a header that counts the colour rows and the 1-bit transparency mask together, the colour
// rows, then the mask rows (a set bit is transparent). 32-bit entries carry their own alpha.
#include "base/byte_order.h"
#include "wic/dib_pixels.h"
#include "wic/frame_reader.h"

namespace wic {

namespace {

constexpr size_t directory_size = 6;
constexpr size_t entry_size = 16;

class ico_frame final : public frame_reader {
 public:
  explicit ico_frame(encoded_bytes bytes) : bytes_(std::move(bytes)) { format = &GUID_WICPixelFormat32bppBGRA; }

  bool open() {
    const auto& b = *bytes_;
    if (b.size() < directory_size + entry_size || b[0] || b[1] || b[2] != 1 || b[3] || (!b[4] && !b[5])) return false;
    uint32_t size = winapi::load_le32(b.data() + directory_size + 8);
    uint32_t offset = winapi::load_le32(b.data() + directory_size + 12);
    if (offset > b.size() || size > b.size() - offset) return false;
    entry_ = b.data() + offset;
    entry_size_ = size;
    size_t header_end;
    if (!read_dib_header(entry_, entry_size_, layout_, header_end)) return false;
    if (layout_.height < 2) return false;
    layout_.height /= 2;
    if (layout_.bits == 32 && !layout_.has_alpha_mask) {
      layout_.masks[3] = 0xFF000000u;
      layout_.has_alpha_mask = true;
    }
    colour_at_ = header_end;
    if (dib_row_bytes(layout_.width, layout_.bits) * layout_.height > entry_size_ - colour_at_) return false;
    width = layout_.width;
    height = layout_.height;
    return true;
  }

  bool read_rows(uint8_t* out, size_t stride) override {
    const uint8_t* colour = entry_ + colour_at_;
    size_t left = entry_size_ - colour_at_;
    if (!read_dib_rows(layout_, colour, left, out, stride)) return false;
    if (layout_.bits == 32) return true;
    uint64_t colour_bytes = dib_row_bytes(width, layout_.bits) * height;
    uint64_t mask_row = dib_row_bytes(width, 1);
    // A missing mask leaves the icon opaque.
    if (colour_bytes + mask_row * height > left) return true;
    const uint8_t* mask = colour + colour_bytes;
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* bits = mask + (layout_.top_down ? y : height - 1 - y) * mask_row;
      uint8_t* row = out + y * stride;
      for (uint32_t x = 0; x < width; ++x)
        if (bits[x / 8] & (0x80 >> (x % 8))) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = row[x * 4 + 3] = 0;
    }
    return true;
  }

 private:
  encoded_bytes bytes_;
  const uint8_t* entry_ = nullptr;
  size_t entry_size_ = 0;
  size_t colour_at_ = 0;
  dib_layout layout_;
};

}  // namespace

std::unique_ptr<frame_reader> open_ico(const encoded_bytes& bytes, HRESULT& failure) {
  auto frame = std::make_unique<ico_frame>(bytes);
  bool opened = frame->open();
  return checked_frame(std::move(frame), opened, failure);
}

}  // namespace wic
