// Transformed geometries: another geometry's figures under one more map. The stroke of a
// transformed geometry is drawn in the outer space, so its pen is not transformed.
#include "d2d/objects/geometry.h"

namespace winapi::d2d {
namespace {

class transformed_geometry final : public geometry<ID2D1TransformedGeometry, IID_ID2D1TransformedGeometry> {
 public:
  transformed_geometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F& transform)
      : geometry(factory), source_(source), transform_(transform) {}

  void STDMETHODCALLTYPE GetSourceGeometry(ID2D1Geometry** source) const override {
    if (source) *source = source_.copy();
  }
  void STDMETHODCALLTYPE GetTransform(D2D1_MATRIX_3X2_F* transform) const override {
    if (transform) *transform = transform_;
  }
  bool figures(const path_data*& data, affine& m) const override {
    affine inner;
    if (!as<const geometry_source>(source_.get())->figures(data, inner)) return false;
    m = inner * affine::from(transform_);
    return true;
  }

 private:
  com::ref<ID2D1Geometry> source_;
  D2D1_MATRIX_3X2_F transform_;
};

}  // namespace

HRESULT create_transformed_geometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                    ID2D1TransformedGeometry** geometry) {
  if (!geometry) return E_INVALIDARG;
  *geometry = nullptr;
  if (!as<const geometry_source>(source) || !transform) return E_INVALIDARG;
  *geometry = new transformed_geometry(factory, source, *transform);
  return S_OK;
}

}  // namespace winapi::d2d
