// Bitmaps of 32-bit pixels over the caller's memory or their own, and their locks. A lock
// hands out the pixels in place, so the bitmap must be in the asked format.
#include <cstdint>
#include <new>

#include "gdiplus/objects.h"

using namespace Gdiplus;

// Wraps 32-bit pixels in a Cairo image surface and lets callers reach them directly between a lock
// and its unlock. The image's locked flag pairs the two calls, and the record filled by the lock
// carries its flags to the unlock. Memory passed in by the caller is used in place, so it must
// outlive the surface.
GpStatus WINGDIPAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                              GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  if (format != PixelFormat32bppPARGB && format != PixelFormat32bppRGB) return NotImplemented;
  if (width <= 0 || height <= 0 || int64_t(width) * height > winapi::gdi::max_bitmap_pixels) return InvalidParameter;
  auto image = std::make_unique<GpImage>();
  // Without caller memory the given stride is ignored and the image owns tightly packed, zeroed
  // rows.
  if (!scan0) {
    stride = width * 4;
    image->own.assign(size_t(stride) * size_t(height), 0);
    scan0 = image->own.data();
  } else if (stride < width * 4 || stride % 4 != 0) {
    // This also turns away negative strides, so rows run downwards in memory.
    return InvalidParameter;
  }
  image->width = width;
  image->height = height;
  image->format = format;
  cairo_format_t cairo_format = format == PixelFormat32bppRGB ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  image->surface = cairo_image_surface_create_for_data(scan0, cairo_format, width, height, stride);
  if (cairo_surface_status(image->surface) != CAIRO_STATUS_SUCCESS) return OutOfMemory;
  *bitmap = image.release();
  return Ok;
}

GpStatus WINGDIPAPI GdipDisposeImage(GpImage* image) {
  if (!image) return InvalidParameter;
  delete image;
  return Ok;
}

GpStatus WINGDIPAPI GdipGetImageWidth(GpImage* image, UINT* width) {
  if (!image || !width) return InvalidParameter;
  *width = UINT(image->width);
  return Ok;
}

GpStatus WINGDIPAPI GdipGetImageHeight(GpImage* image, UINT* height) {
  if (!image || !height) return InvalidParameter;
  *height = UINT(image->height);
  return Ok;
}

GpStatus WINGDIPAPI GdipBitmapLockBits(GpBitmap* bitmap, const GpRect* rect, UINT flags, PixelFormat format,
                                       BitmapData* data) {
  if (!bitmap || !data || (flags & (ImageLockModeRead | ImageLockModeWrite)) == 0) return InvalidParameter;
  if (flags & ImageLockModeUserInputBuf) return NotImplemented;
  // One lock at a time, even for reading or for rectangles that do not overlap.
  if (bitmap->locked) return WrongState;
  if (format != bitmap->format) return NotImplemented;
  GpRect whole{0, 0, bitmap->width, bitmap->height};
  GpRect r = rect ? *rect : whole;
  // Subtracting the size from the bitmap's side avoids X + Width, which could overflow for a large
  // X.
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.X > bitmap->width - r.Width ||
      r.Y > bitmap->height - r.Height)
    return InvalidParameter;
  // Cairo must finish pending drawing before the pixels are touched outside it.
  cairo_surface_flush(bitmap->surface);
  int stride = cairo_image_surface_get_stride(bitmap->surface);
  data->Width = UINT(r.Width);
  data->Height = UINT(r.Height);
  data->Stride = stride;
  data->PixelFormat = format;
  // The stride stays that of the whole surface. With a stride of 400, a rectangle at (2, 3) starts
  // 3 * 400 + 2 * 4 = 1208 bytes in.
  data->Scan0 = cairo_image_surface_get_data(bitmap->surface) + size_t(r.Y) * size_t(stride) + size_t(r.X) * 4;
  data->Reserved = flags;
  bitmap->locked = true;
  return Ok;
}

GpStatus WINGDIPAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
  if (!bitmap || !data) return InvalidParameter;
  if (!bitmap->locked) return WrongState;
  bitmap->locked = false;
  // Tells Cairo that the pixels changed behind its back; a read-only lock has nothing to report.
  // The caller must hand back the record that the lock filled.
  if (data->Reserved & ImageLockModeWrite) cairo_surface_mark_dirty(bitmap->surface);
  return Ok;
}

// Returns null when memory runs out instead of throwing; blocks go back through GdipFree.
void* WINGDIPAPI GdipAlloc(size_t size) { return ::operator new(size, std::nothrow); }

void WINGDIPAPI GdipFree(void* block) { ::operator delete(block); }
