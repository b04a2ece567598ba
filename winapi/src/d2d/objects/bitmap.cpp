// Bitmap creation and copies into bitmaps, with the size and rectangle checks of Direct2D.
#include "d2d/objects/bitmap.h"

#include <cmath>
#include <cstring>

#include "d2d/canvas/canvas.h"

namespace winapi::d2d {
namespace {

// Right and bottom are exclusive, so they may equal the size, and empty rectangles pass. Left and
// top need no check of their own against the size, being no greater than right and bottom. Callers
// rely on the ordering when they subtract the unsigned edges.
bool rect_inside(const D2D1_RECT_U& r, int width, int height) {
  return r.left <= r.right && r.top <= r.bottom && r.right <= UINT32(width) && r.bottom <= UINT32(height);
}

}  // namespace

bitmap_object::bitmap_object(ID2D1Factory* factory, ID2D1Device* device, cairo_surface_t* surface,
                             D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y, D2D1_BITMAP_OPTIONS options)
    : device_resource(factory, device), surface_(surface), format_(format), dpi_x_(dpi_x), dpi_y_(dpi_y), options_(options) {}

// Gives up the reference taken over in the constructor. A cairo pattern made from the surface
// holds its own, so it can outlive the bitmap.
bitmap_object::~bitmap_object() { cairo_surface_destroy(surface_); }

D2D1_SIZE_U bitmap_object::GetPixelSize() const {
  return {UINT32(cairo_image_surface_get_width(surface_)), UINT32(cairo_image_surface_get_height(surface_))};
}

D2D1_SIZE_F bitmap_object::GetSize() const {
  D2D1_SIZE_U pixels = GetPixelSize();
  // Pixels to units of 1/96 inch: 400 pixels at 192 dots per inch are 200 units.
  return {pixels.width * 96.0f / dpi_x_, pixels.height * 96.0f / dpi_y_};
}

void bitmap_object::GetDpi(FLOAT* dpi_x, FLOAT* dpi_y) const {
  if (dpi_x) *dpi_x = dpi_x_;
  if (dpi_y) *dpi_y = dpi_y_;
}

HRESULT bitmap_object::CopyFromMemory(const D2D1_RECT_U* destination, const void* source, UINT32 pitch) {
  int width = cairo_image_surface_get_width(surface_), height = cairo_image_surface_get_height(surface_);
  // No rectangle means the whole bitmap.
  D2D1_RECT_U r = destination ? *destination : D2D1_RECT_U{0, 0, UINT32(width), UINT32(height)};
  if (!rect_inside(r, width, height)) return E_INVALIDARG;
  // Both cairo formats used here, ARGB32 and RGB24, take 4 bytes a pixel.
  size_t row_bytes = size_t(r.right - r.left) * 4;
  // An empty copy succeeds before the source is looked at, so a null source is accepted here.
  if (r.bottom == r.top || row_bytes == 0) return S_OK;
  // The pitch matters only from the second row on; a single row may come with any pitch, even 0.
  if (!source || (r.bottom - r.top > 1 && pitch < row_bytes)) return E_INVALIDARG;
  // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  // The source begins at the rectangle's own corner, not the bitmap's: with r.top 5, row 5 is read
  // from offset 0 of the source.
  for (UINT32 y = r.top; y < r.bottom; ++y)
    std::memcpy(data + size_t(y) * stride + size_t(r.left) * 4,
                static_cast<const unsigned char*>(source) + size_t(y - r.top) * pitch, row_bytes);
  cairo_surface_mark_dirty(surface_);
  return S_OK;
}

HRESULT bitmap_object::CopyFromBitmap(const D2D1_POINT_2U* destination, ID2D1Bitmap* bitmap, const D2D1_RECT_U* source) {
  auto* from = as<bitmap_object>(bitmap);
  if (!from) return E_INVALIDARG;
  // Resources of different devices do not mix, even when both are bitmaps of this layer.
  if (from->device() != device()) return D2DERR_WRONG_RESOURCE_DOMAIN;
  return copy_from_surface(destination, from->surface_, source);
}

// What the target has drawn so far, in the session or after it.
HRESULT bitmap_object::CopyFromRenderTarget(const D2D1_POINT_2U* destination, ID2D1RenderTarget* target,
                                            const D2D1_RECT_U* source) {
  auto* holder = as<canvas_holder>(target);
  // A target that holds no canvas of this layer, or whose canvas has no surface, cannot be copied
  // from.
  if (!holder || !holder->held_canvas().surface()) return E_INVALIDARG;
  if (holder->held_canvas().device() != device()) return D2DERR_WRONG_RESOURCE_DOMAIN;
  return copy_from_surface(destination, holder->held_canvas().surface(), source);
}

// Shared end of both copies; the callers have already compared the devices. All checks come before
// the first write, so a refused copy leaves the bitmap as it was.
HRESULT bitmap_object::copy_from_surface(const D2D1_POINT_2U* destination, cairo_surface_t* from_surface,
                                         const D2D1_RECT_U* source) {
  int from_width = cairo_image_surface_get_width(from_surface), from_height = cairo_image_surface_get_height(from_surface);
  D2D1_RECT_U r = source ? *source : D2D1_RECT_U{0, 0, UINT32(from_width), UINT32(from_height)};
  // Without a destination point the copy lands at the top left corner.
  D2D1_POINT_2U at = destination ? *destination : D2D1_POINT_2U{0, 0};
  if (!rect_inside(r, from_width, from_height)) return E_INVALIDARG;
  // Measured in 64 bits: the destination corner may be anywhere.
  uint64_t right = uint64_t(at.x) + (r.right - r.left), bottom = uint64_t(at.y) + (r.bottom - r.top);
  // In 32 bits, x 4294967295 plus a width of 2 would wrap to 1 and pass. Nothing is clipped: a
  // copy that would stick out fails whole.
  if (right > uint64_t(cairo_image_surface_get_width(surface_)) || bottom > uint64_t(cairo_image_surface_get_height(surface_)))
    return E_INVALIDARG;
  // The source is flushed too, so that drawing still pending on it reaches the memory read below.
  cairo_surface_flush(from_surface);
  cairo_surface_flush(surface_);
  const unsigned char* in = cairo_image_surface_get_data(from_surface);
  unsigned char* out = cairo_image_surface_get_data(surface_);
  int in_stride = cairo_image_surface_get_stride(from_surface), out_stride = cairo_image_surface_get_stride(surface_);
  size_t row_bytes = size_t(r.right - r.left) * 4;
  // A rectangle without width ends the loop at once through `row_bytes`.
  for (UINT32 y = 0; y < r.bottom - r.top && row_bytes; ++y)
    std::memmove(out + size_t(at.y + y) * out_stride + size_t(at.x) * 4,
                 in + size_t(r.top + y) * in_stride + size_t(r.left) * 4, row_bytes);
  cairo_surface_mark_dirty(surface_);
  return S_OK;
}

bool resolve_bitmap_format(const D2D1_BITMAP_PROPERTIES* properties, D2D1_PIXEL_FORMAT target_format,
                           D2D1_PIXEL_FORMAT& format, float& dpi_x, float& dpi_y) {
  // Without properties the target's format is taken whole, its alpha mode included.
  format = properties ? properties->pixelFormat : target_format;
  if (format.format == DXGI_FORMAT_UNKNOWN) format.format = target_format.format;
  // Unlike the pixel format, an unknown alpha mode becomes premultiplied and does not follow the
  // target's.
  if (format.alphaMode == D2D1_ALPHA_MODE_UNKNOWN) format.alphaMode = D2D1_ALPHA_MODE_PREMULTIPLIED;
  // Zero, negative and not-a-number resolutions fail the comparison and become 96; infinity passes
  // it and is refused by the isfinite checks below.
  dpi_x = properties && properties->dpiX > 0 ? properties->dpiX : 96.0f;
  dpi_y = properties && properties->dpiY > 0 ? properties->dpiY : 96.0f;
  // Straight alpha is turned down, since cairo's ARGB32 pixels are premultiplied.
  bool alpha_known = format.alphaMode == D2D1_ALPHA_MODE_PREMULTIPLIED || format.alphaMode == D2D1_ALPHA_MODE_IGNORE;
  return format.format == DXGI_FORMAT_B8G8R8A8_UNORM && alpha_known && std::isfinite(dpi_x) && std::isfinite(dpi_y);
}

namespace {

// Writes `out` only on success, so callers start from a null pointer and can hand it on whatever
// the result.
HRESULT make_device_bitmap(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_U size, const void* source, UINT32 pitch,
                    D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y, D2D1_BITMAP_OPTIONS options,
                    bitmap_object** out) {
  // Checked before the sizes are narrowed to int for cairo.
  if (size.width > max_bitmap_size || size.height > max_bitmap_size) return D2DERR_MAX_TEXTURE_SIZE_EXCEEDED;
  // RGB24 leaves the fourth byte unused, which is how alpha comes to be ignored.
  cairo_format_t cairo_format = format.alphaMode == D2D1_ALPHA_MODE_IGNORE ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
  cairo_surface_t* surface = cairo_image_surface_create(cairo_format, int(size.width), int(size.height));
  // cairo reports failure through a surface in an error state, not a null pointer, and that
  // surface is destroyed like any other.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return E_OUTOFMEMORY;
  }
  auto* bitmap = new bitmap_object(factory, device, surface, format, dpi_x, dpi_y, options);
  if (source) {
    HRESULT copied = bitmap->CopyFromMemory(nullptr, source, pitch);
    if (FAILED(copied)) {
      // The bitmap owns the surface by now, so releasing the bitmap is enough; destroying the
      // surface here as well would free it twice.
      bitmap->Release();
      return copied;
    }
  }
  *out = bitmap;
  return S_OK;
}

}  // namespace

HRESULT create_bitmap(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_U size, const void* source, UINT32 pitch,
                      D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y, ID2D1Bitmap** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // Stays null when creation fails, so the caller's pointer does too.
  bitmap_object* made = nullptr;
  HRESULT hr = make_device_bitmap(factory, device, size, source, pitch, format, dpi_x, dpi_y, D2D1_BITMAP_OPTIONS_NONE, &made);
  *out = made;
  return hr;
}

HRESULT create_bitmap1(ID2D1Factory* factory, ID2D1Device* device, D2D1_SIZE_U size, const void* source, UINT32 pitch,
                       const D2D1_BITMAP_PROPERTIES1* properties, D2D1_PIXEL_FORMAT target_format, ID2D1Bitmap1** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  constexpr UINT32 known = D2D1_BITMAP_OPTIONS_TARGET | D2D1_BITMAP_OPTIONS_CANNOT_DRAW | D2D1_BITMAP_OPTIONS_CPU_READ |
                           D2D1_BITMAP_OPTIONS_GDI_COMPATIBLE;
  UINT32 options = properties ? UINT32(properties->bitmapOptions) : 0;
  // Refuses unknown bits, and CANNOT_DRAW without TARGET.
  if ((options & ~known) || ((options & D2D1_BITMAP_OPTIONS_CANNOT_DRAW) && !(options & D2D1_BITMAP_OPTIONS_TARGET)))
    return E_INVALIDARG;
  // Zero resolutions stand for "not given": resolve_bitmap_format turns them into 96.
  D2D1_BITMAP_PROPERTIES plain{target_format, 0, 0};
  if (properties) plain = {properties->pixelFormat, properties->dpiX, properties->dpiY};
  D2D1_PIXEL_FORMAT format;
  float dpi_x, dpi_y;
  if (!resolve_bitmap_format(&plain, target_format, format, dpi_x, dpi_y)) return D2DERR_UNSUPPORTED_PIXEL_FORMAT;
  bitmap_object* made = nullptr;
  HRESULT hr = make_device_bitmap(factory, device, size, source, pitch, format, dpi_x, dpi_y, D2D1_BITMAP_OPTIONS(options), &made);
  *out = made;
  return hr;
}

}  // namespace winapi::d2d
