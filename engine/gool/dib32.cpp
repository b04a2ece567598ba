// DIB sections: 32-bit top-down pixels that GDI draws into; the system hands them out zeroed.
#include "gool/dib32.h"

namespace gool {

dib32::dib32(int width, int height) : width_(width), height_(height) {
  BITMAPINFOHEADER& h = info_.bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  void* bits = nullptr;
  section_ = CreateDIBSection(nullptr, &info_, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section_) return;
  bits_ = static_cast<uint8_t*>(bits);
}

dib32::~dib32() {
  if (dc_) {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (section_) DeleteObject(section_);
}

HDC dib32::dc() {
  if (!dc_ && section_) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_) previous_ = SelectObject(dc_, section_);
  }
  return dc_;
}

}  // namespace gool
