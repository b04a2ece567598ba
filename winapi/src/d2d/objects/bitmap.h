// Bitmaps: pixels in a cairo image surface, 32-bit premultiplied BGRA (ARGB32 on this
// machine) or, with alpha ignored, RGB24; at most 16384 pixels each way.
#pragma once

#include <cairo.h>

#include "d2d/objects/resource.h"

namespace winapi::d2d {

inline constexpr UINT32 max_bitmap_size = 16384;

class bitmap_object final : public device_resource<ID2D1Bitmap1, IID_ID2D1Image, IID_ID2D1Bitmap, IID_ID2D1Bitmap1> {
 public:
  // Takes over the surface.
  bitmap_object(ID2D1Factory* factory, ID2D1Device* device, cairo_surface_t* surface, D2D1_PIXEL_FORMAT format,
                float dpi_x, float dpi_y, D2D1_BITMAP_OPTIONS options = D2D1_BITMAP_OPTIONS_NONE);
  ~bitmap_object() override;

  D2D1_SIZE_F STDMETHODCALLTYPE GetSize() const override;
  D2D1_SIZE_U STDMETHODCALLTYPE GetPixelSize() const override;
  D2D1_PIXEL_FORMAT STDMETHODCALLTYPE GetPixelFormat() const override { return format_; }
  void STDMETHODCALLTYPE GetDpi(FLOAT* dpi_x, FLOAT* dpi_y) const override;
  HRESULT STDMETHODCALLTYPE CopyFromBitmap(const D2D1_POINT_2U* destination, ID2D1Bitmap* bitmap,
                                           const D2D1_RECT_U* source) override;
  HRESULT STDMETHODCALLTYPE CopyFromRenderTarget(const D2D1_POINT_2U* destination, ID2D1RenderTarget* target,
                                                 const D2D1_RECT_U* source) override;
  HRESULT STDMETHODCALLTYPE CopyFromMemory(const D2D1_RECT_U* destination, const void* source, UINT32 pitch) override;
  D2D1_BITMAP_OPTIONS STDMETHODCALLTYPE GetOptions() const override { return options_; }

  cairo_surface_t* surface() const { return surface_; }
  float dpi_x() const { return dpi_x_; }
  float dpi_y() const { return dpi_y_; }

 private:
  // The rectangle of the surface's pixels to the point; the checks of both copies.
  HRESULT copy_from_surface(const D2D1_POINT_2U* destination, cairo_surface_t* from, const D2D1_RECT_U* source);

  cairo_surface_t* surface_;
  D2D1_PIXEL_FORMAT format_;
  float dpi_x_, dpi_y_;
  D2D1_BITMAP_OPTIONS options_;
};

// The format and resolution of a new bitmap: unknown parts of the properties take the
// target's format and 96 dots per inch. False for a format the layer does not draw.
bool resolve_bitmap_format(const D2D1_BITMAP_PROPERTIES* properties, D2D1_PIXEL_FORMAT target_format,
                           D2D1_PIXEL_FORMAT& format, float& dpi_x, float& dpi_y);

// A new bitmap of the size, optionally filled from source rows `pitch` bytes apart.
HRESULT create_bitmap(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_U size, const void* source, UINT32 pitch,
                      D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y, ID2D1Bitmap** bitmap);
// The same with options (a device context's CreateBitmap): a bitmap that cannot be drawn must be
// a target, and only the options of Direct2D are taken.
HRESULT create_bitmap1(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_U size, const void* source, UINT32 pitch,
                       const D2D1_BITMAP_PROPERTIES1* properties, D2D1_PIXEL_FORMAT target_format, ID2D1Bitmap1** bitmap);

}  // namespace winapi::d2d
