// Holders of GDI+ objects: each owns one native handle, deletes it when its last reference
// goes, and keeps the status of the last call on it that failed. Holders live in GDI+'s own
// allocator, as the objects they wrap do.
#pragma once

#include <gdiplus.h>

#include "tool/resource.h"

namespace gdi {

// GDI+ takes angles in degrees; the engine gives radians.
inline constexpr float degrees_per_radian = 57.29578f;

template <class Native, Gdiplus::Status (*Delete)(Native*)>
class gdiplus_object : public tool::resource {
public:
  explicit gdiplus_object(Native* native = nullptr) : native_(native) {}
  ~gdiplus_object() override {
    if (native_) Delete(native_);
  }
  gdiplus_object(const gdiplus_object&) = delete;
  gdiplus_object& operator=(const gdiplus_object&) = delete;

  static void* operator new(size_t size) { return GdipAlloc(size); }
  static void operator delete(void* block) { GdipFree(block); }

  Native* get() const { return native_; }
  // The native handle's slot, for the GDI+ call that makes it.
  Native** slot() { return &native_; }
  // Keeps a failure's status; answers whether the call succeeded.
  bool check(Gdiplus::Status status) {
    if (status != Gdiplus::Ok) last_status = status;
    return status == Gdiplus::Ok;
  }

  Gdiplus::Status last_status = Gdiplus::Ok;

private:
  Native* native_;
};

using graphics_object = gdiplus_object<GpGraphics, GdipDeleteGraphics>;
using bitmap_object = gdiplus_object<GpBitmap, GdipDisposeImage>;
using brush_object = gdiplus_object<GpBrush, GdipDeleteBrush>;
using pen_object = gdiplus_object<GpPen, GdipDeletePen>;

// Image attributes that scale alpha by opacity / 255, for one drawing; none at full opacity.
class faded_attributes {
public:
  explicit faded_attributes(uint8_t opacity);
  ~faded_attributes();
  faded_attributes(const faded_attributes&) = delete;
  faded_attributes& operator=(const faded_attributes&) = delete;
  GpImageAttributes* get() const { return attributes_; }

private:
  GpImageAttributes* attributes_ = nullptr;
};

}  // namespace gdi
