// BMP files: the 14-byte file header ("BM", the offset of the pixel rows) and a DIB.
#include "base/byte_order.h"
#include "wic/dib_pixels.h"
#include "wic/frame_reader.h"

namespace wic {

namespace {

constexpr size_t file_header = 14;

class bmp_frame final : public frame_reader {
 public:
  explicit bmp_frame(encoded_bytes bytes) : bytes_(std::move(bytes)) {}

  bool open() {
    const auto& b = *bytes_;
    size_t header_end;
    if (b.size() < file_header || b[0] != 'B' || b[1] != 'M') return false;
    if (!read_dib_header(b.data() + file_header, b.size() - file_header, layout_, header_end)) return false;
    uint32_t offset = winapi::load_le32(b.data() + 10);
    // Writers that leave the offset 0 mean "right after the palette".
    pixels_at_ = offset ? offset : file_header + header_end;
    // A file too short for the rows it declares is refused before anything is allocated for them.
    if (pixels_at_ > b.size() || dib_row_bytes(layout_.width, layout_.bits) * layout_.height > b.size() - pixels_at_)
      return false;
    width = layout_.width;
    height = layout_.height;
    format = layout_.has_alpha_mask ? &GUID_WICPixelFormat32bppBGRA : &GUID_WICPixelFormat32bppBGR;
    return true;
  }

  bool read_rows(uint8_t* out, size_t stride) override {
    return read_dib_rows(layout_, bytes_->data() + pixels_at_, bytes_->size() - pixels_at_, out, stride);
  }

 private:
  encoded_bytes bytes_;
  dib_layout layout_;
  size_t pixels_at_ = 0;
};

}  // namespace

std::unique_ptr<frame_reader> open_bmp(const encoded_bytes& bytes, HRESULT& failure) {
  auto frame = std::make_unique<bmp_frame>(bytes);
  bool opened = frame->open();
  return checked_frame(std::move(frame), opened, failure);
}

}  // namespace wic
