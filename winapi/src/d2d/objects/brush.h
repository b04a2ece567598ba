// Brushes: each becomes cairo's source when a shape is drawn, its pattern placed by the
// brush's transform followed by the map from user space to the device.
#pragma once

#include <cairo.h>

#include "d2d/geometry/affine.h"
#include "d2d/objects/resource.h"

namespace winapi::d2d {

class brush_source : public device_bound {
 public:
  using device_bound::device_bound;
  // Makes the brush cairo's source for shapes given in device space. False when the brush
  // paints nothing there (no bitmap, a transform without inverse).
  virtual bool set_source(cairo_t* cr, const affine& to_device) = 0;
  // The opacity a draw must still apply because the source could not take it in.
  virtual double leftover_opacity() const { return 1; }
};

template <class I, const IID&... ids>
class brush : public resource<I, IID_ID2D1Brush, ids...>, public brush_source {
 public:
  brush(ID2D1Factory* factory, ID2D1Device* device, const D2D1_BRUSH_PROPERTIES* properties)
      : resource<I, IID_ID2D1Brush, ids...>(factory), brush_source(device) {
    if (properties) {
      SetOpacity(properties->opacity);
      transform_ = properties->transform;
    }
  }

  void STDMETHODCALLTYPE SetOpacity(FLOAT opacity) override {
    opacity_ = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
    opacity_changed();
  }
  void STDMETHODCALLTYPE SetTransform(const D2D1_MATRIX_3X2_F* transform) override {
    if (transform) transform_ = *transform;
  }
  FLOAT STDMETHODCALLTYPE GetOpacity() const override { return opacity_; }
  void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const override {
    if (transform) *transform = transform_;
  }

 protected:
  virtual void opacity_changed() {}
  // The map from device space to brush space, then `inner`; false without an inverse.
  bool device_to_pattern(const affine& to_device, const affine& inner, cairo_matrix_t& out) const {
    affine brush_to_device = affine::from(transform_) * to_device;
    if (!brush_to_device.invertible()) return false;
    affine m = brush_to_device.inverse() * inner;
    if (!m.invertible()) return false;
    cairo_matrix_init(&out, m.a, m.b, m.c, m.d, m.e, m.f);
    return true;
  }

  float opacity_ = 1;
  D2D1_MATRIX_3X2_F transform_{1, 0, 0, 1, 0, 0};
};

HRESULT create_solid_brush(ID2D1Factory* factory, ID2D1Device* device, const D2D1_COLOR_F* color,
                           const D2D1_BRUSH_PROPERTIES* properties, ID2D1SolidColorBrush** brush);
HRESULT create_gradient_stops(ID2D1Factory* factory, ID2D1Device* device, const D2D1_GRADIENT_STOP* stops,
                              UINT32 count, D2D1_GAMMA gamma, D2D1_EXTEND_MODE extend,
                              ID2D1GradientStopCollection** collection);
HRESULT create_linear_brush(ID2D1Factory* factory, ID2D1Device* device,
                            const D2D1_LINEAR_GRADIENT_BRUSH_PROPERTIES* gradient,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                            ID2D1LinearGradientBrush** brush);
HRESULT create_radial_brush(ID2D1Factory* factory, ID2D1Device* device,
                            const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES* gradient,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1GradientStopCollection* stops,
                            ID2D1RadialGradientBrush** brush);
HRESULT create_bitmap_brush(ID2D1Factory* factory, ID2D1Device* device, ID2D1Bitmap* bitmap,
                            const D2D1_BITMAP_BRUSH_PROPERTIES* bitmap_properties,
                            const D2D1_BRUSH_PROPERTIES* properties, ID2D1BitmapBrush** brush);

// A Direct2D colour channel clamped to [0, 1]; not-a-number counts as 0.
inline double channel(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

}  // namespace winapi::d2d
