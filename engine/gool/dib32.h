// gool::dib32: a 32-bit top-down device-independent bitmap section that GDI can draw into;
// bitmaps can be made from one.
#pragma once

#include <cstdint>

#include "tool/resource.h"
#include "wingdi.h"

namespace gool {

class dib32 : public tool::resource {
public:
  // All width x height pixels start at 0; bits() stays null when the section cannot be made.
  dib32(int width, int height);
  ~dib32() override;
  dib32(const dib32&) = delete;
  dib32& operator=(const dib32&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return width_ * 4; }
  uint8_t* bits() const { return bits_; }
  HBITMAP section() const { return section_; }
  const BITMAPINFO& info() const { return info_; }

  // The memory device context with the section selected, made on first use; null on failure.
  HDC dc();

private:
  int width_;
  int height_;
  uint8_t* bits_ = nullptr;
  BITMAPINFO info_{};
  HBITMAP section_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

}  // namespace gool
