// Solid colour brushes: straight colour, its alpha multiplied by the brush's opacity.
#include "d2d/objects/brush.h"

namespace winapi::d2d {
namespace {

// Paints with a single colour that set_source passes to cairo afresh on each call, so a new colour
// or opacity takes effect at the next use, with no kept pattern to discard.
class solid_brush final : public brush<ID2D1SolidColorBrush, IID_ID2D1SolidColorBrush> {
 public:
  solid_brush(ID2D1Factory* factory, ID2D1Device* device, const D2D1_COLOR_F& color,
              const D2D1_BRUSH_PROPERTIES* properties)
      : brush(factory, device, properties), color_(color) {}

  void STDMETHODCALLTYPE SetColor(const D2D1_COLOR_F* color) override {
    // A null pointer leaves the current colour in place.
    if (color) color_ = *color;
  }
  D2D1_COLOR_F STDMETHODCALLTYPE GetColor() const override { return color_; }

  // The transform is ignored because a uniform colour looks the same under any mapping, which is
  // also why this cannot fail.
  bool set_source(cairo_t* cr, const affine&) override {
    cairo_set_source_rgba(cr, channel(color_.r), channel(color_.g), channel(color_.b), channel(color_.a) * opacity_);
    return true;
  }

 private:
  D2D1_COLOR_F color_;
};

}  // namespace

HRESULT create_solid_brush(ID2D1Factory* factory, ID2D1Device* device, const D2D1_COLOR_F* color,
                           const D2D1_BRUSH_PROPERTIES* properties, ID2D1SolidColorBrush** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (!color) return E_INVALIDARG;
  *out = new solid_brush(factory, device, *color, properties);
  return S_OK;
}

}  // namespace winapi::d2d
