// A decoded frame as a bitmap source: its pixels are decoded on each copy, straight into the
// caller's buffer when the whole image is asked for, else through a full-size scratch image.
#include "wic/bitmap_frame.h"

#include <cstring>

#include "com/object.h"
#include "wic/pixel_rect.h"

namespace wic {

namespace {

// Serves a frame reader's size, format and pixels through the COM frame interface. Size and format
// come straight from the reader, which knows them once opened, while CopyPixels first has
// resolve_copy check the request and then runs the reader again. Nothing decoded is kept between
// calls, so each non-empty copy costs a full decode, even for a small area.
class bitmap_frame final
    : public com::object<IWICBitmapFrameDecode, IID_IWICBitmapSource, IID_IWICBitmapFrameDecode> {
 public:
  explicit bitmap_frame(std::unique_ptr<frame_reader> reader) : reader_(std::move(reader)) {}

  HRESULT STDMETHODCALLTYPE GetSize(UINT* width, UINT* height) override {
    if (!width || !height) return E_INVALIDARG;
    *width = reader_->width;
    *height = reader_->height;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!format) return E_INVALIDARG;
    *format = *reader_->format;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CopyPixels(const WICRect* rect, UINT stride, UINT size, BYTE* buffer) override {
    WICRect area;
    HRESULT checked = resolve_copy(rect, reader_->width, reader_->height, stride, size, buffer, area);
    if (FAILED(checked) || area.Width == 0 || area.Height == 0) return checked;
    // An area of full width and height must start at 0,0, since resolve_copy refuses any that
    // reach outside the image.
    if (UINT(area.Width) == reader_->width && UINT(area.Height) == reader_->height)
      return reader_->read_rows(buffer, stride) ? S_OK : WINCODEC_ERR_BADIMAGE;
    size_t full_stride = size_t(reader_->width) * 4;
    std::vector<uint8_t> scratch(full_stride * reader_->height);
    if (!reader_->read_rows(scratch.data(), full_stride)) return WINCODEC_ERR_BADIMAGE;
    // Cuts the area out of the scratch rows: in an image 100 pixels wide, X 10 and Y 5 start at
    // byte 5 * 400 + 40 = 2040.
    for (INT y = 0; y < area.Height; ++y)
      std::memcpy(buffer + size_t(y) * stride, scratch.data() + size_t(area.Y + y) * full_stride + size_t(area.X) * 4,
                  size_t(area.Width) * 4);
    return S_OK;
  }

 private:
  std::unique_ptr<frame_reader> reader_;
};

}  // namespace

IWICBitmapFrameDecode* create_bitmap_frame(std::unique_ptr<frame_reader> reader) {
  return new bitmap_frame(std::move(reader));
}

}  // namespace wic
