// Bitmap brushes: the bitmap's pixels repeated, mirrored or extended from their edges,
// sampled by nearest neighbour or bilinearly. cairo extends both directions alike, so the
// horizontal mode serves both. The opacity is applied by the draw.
#include "d2d/objects/bitmap.h"
#include "d2d/objects/brush.h"

namespace winapi::d2d {
namespace {

// Clamp falls to the default, where the edge pixels are carried outward.
cairo_extend_t extend_to_cairo(D2D1_EXTEND_MODE mode) {
  switch (mode) {
    case D2D1_EXTEND_MODE_WRAP: return CAIRO_EXTEND_REPEAT;
    case D2D1_EXTEND_MODE_MIRROR: return CAIRO_EXTEND_REFLECT;
    default: return CAIRO_EXTEND_PAD;
  }
}

// The cairo pattern is made at the first draw and kept for later ones; only its matrix is set anew
// each time, as the brush transform and the target's map may have changed.
class bitmap_brush final : public brush<ID2D1BitmapBrush, IID_ID2D1BitmapBrush> {
 public:
  bitmap_brush(ID2D1Factory* factory, ID2D1Device* device, ID2D1Bitmap* bitmap,
               const D2D1_BITMAP_BRUSH_PROPERTIES& modes, const D2D1_BRUSH_PROPERTIES* properties)
      : brush(factory, device, properties), bitmap_(bitmap), modes_(modes) {}
  ~bitmap_brush() override {
    // A brush that never got as far as drawing has no pattern.
    if (pattern_) cairo_pattern_destroy(pattern_);
  }

  bool set_source(cairo_t* cr, const affine& to_device) override {
    // The unchecked cast rests on create_bitmap_brush, which refuses a bitmap of another class.
    auto* b = static_cast<bitmap_object*>(bitmap_.get());
    // A brush may be made without a bitmap; it then paints nothing.
    if (!b) return false;
    cairo_matrix_t m;
    // cairo wants the map from device to pattern, here on into bitmap pixels. At 192 dots per inch
    // the inner scale is 2, so brush position 10 reads pixel 20.
    if (!device_to_pattern(to_device, affine::scaling(b->dpi_x() / 96.0, b->dpi_y() / 96.0), m)) return false;
    if (!pattern_) {
      pattern_ = cairo_pattern_create_for_surface(b->surface());
      // Set once, as nothing in the class changes the modes after construction.
      cairo_pattern_set_extend(pattern_, extend_to_cairo(modes_.extendModeX));
      cairo_pattern_set_filter(pattern_, modes_.interpolationMode == D2D1_BITMAP_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                                             ? CAIRO_FILTER_NEAREST
                                             : CAIRO_FILTER_BILINEAR);
    }
    cairo_pattern_set_matrix(pattern_, &m);
    // cairo takes its own reference, so the brush keeps and later destroys its own.
    cairo_set_source(cr, pattern_);
    return true;
  }
  double leftover_opacity() const override { return opacity_; }

 private:
  com::ref<ID2D1Bitmap> bitmap_;
  D2D1_BITMAP_BRUSH_PROPERTIES modes_;
  cairo_pattern_t* pattern_ = nullptr;
};

// Relies on the clamp, wrap and mirror values following one another.
bool known_extend(D2D1_EXTEND_MODE mode) { return mode >= D2D1_EXTEND_MODE_CLAMP && mode <= D2D1_EXTEND_MODE_MIRROR; }

}  // namespace

HRESULT create_bitmap_brush(ID2D1Factory* factory, ID2D1Device* device, ID2D1Bitmap* bitmap,
                            const D2D1_BITMAP_BRUSH_PROPERTIES* bitmap_properties,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  D2D1_BITMAP_BRUSH_PROPERTIES modes =
      bitmap_properties ? *bitmap_properties
                        : D2D1_BITMAP_BRUSH_PROPERTIES{D2D1_EXTEND_MODE_CLAMP, D2D1_EXTEND_MODE_CLAMP,
                                                       D2D1_BITMAP_INTERPOLATION_MODE_LINEAR};
  // The vertical mode must be valid too, though set_source reads only the horizontal one.
  if (!known_extend(modes.extendModeX) || !known_extend(modes.extendModeY)) return E_INVALIDARG;
  auto* b = as<bitmap_object>(bitmap);
  // A null bitmap is allowed and skips both checks; one that is not this layer's is an error.
  if (bitmap && !b) return E_INVALIDARG;
  if (b && b->device() != device) return D2DERR_WRONG_RESOURCE_DOMAIN;
  *out = new bitmap_brush(factory, device, bitmap, modes, properties);
  return S_OK;
}

}  // namespace winapi::d2d
