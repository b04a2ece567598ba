// Geometries: path geometries and transformed geometries answer the same questions (bounds,
// hit tests, combining) from their figures and the map applied to them.
#pragma once

#include "d2d/geometry/path_data.h"
#include "d2d/objects/resource.h"

namespace winapi::d2d {

class geometry_source {
 public:
  virtual ~geometry_source() = default;
  // The figures and the map from them to the geometry's space; false while a path geometry
  // has not been closed.
  virtual bool figures(const path_data*& data, affine& m) const = 0;
};

HRESULT geometry_bounds(const geometry_source& g, const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds);
HRESULT geometry_stroke_contains(const geometry_source& g, D2D1_POINT_2F point, FLOAT width, ID2D1StrokeStyle* style,
                                 const D2D1_MATRIX_3X2_F* world, FLOAT tolerance, BOOL* contains);
HRESULT geometry_fill_contains(const geometry_source& g, D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world,
                               FLOAT tolerance, BOOL* contains);
HRESULT geometry_combine(const geometry_source& g, ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                         const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                         ID2D1SimplifiedGeometrySink* sink);

template <class I, const IID&... ids>
class geometry : public resource<I, IID_ID2D1Geometry, ids...>, public geometry_source {
 public:
  using resource<I, IID_ID2D1Geometry, ids...>::resource;

  HRESULT STDMETHODCALLTYPE GetBounds(const D2D1_MATRIX_3X2_F* world, D2D1_RECT_F* bounds) const override {
    return geometry_bounds(*this, world, bounds);
  }
  HRESULT STDMETHODCALLTYPE StrokeContainsPoint(D2D1_POINT_2F point, FLOAT width, ID2D1StrokeStyle* style,
                                                const D2D1_MATRIX_3X2_F* world, FLOAT tolerance,
                                                BOOL* contains) const override {
    return geometry_stroke_contains(*this, point, width, style, world, tolerance, contains);
  }
  HRESULT STDMETHODCALLTYPE FillContainsPoint(D2D1_POINT_2F point, const D2D1_MATRIX_3X2_F* world, FLOAT tolerance,
                                              BOOL* contains) const override {
    return geometry_fill_contains(*this, point, world, tolerance, contains);
  }
  HRESULT STDMETHODCALLTYPE CombineWithGeometry(ID2D1Geometry* input, D2D1_COMBINE_MODE mode,
                                                const D2D1_MATRIX_3X2_F* input_transform, FLOAT tolerance,
                                                ID2D1SimplifiedGeometrySink* sink) const override {
    return geometry_combine(*this, input, mode, input_transform, tolerance, sink);
  }
};

HRESULT create_path_geometry(ID2D1Factory* factory, ID2D1PathGeometry** geometry);
HRESULT create_transformed_geometry(ID2D1Factory* factory, ID2D1Geometry* source, const D2D1_MATRIX_3X2_F* transform,
                                    ID2D1TransformedGeometry** geometry);
// A sink that writes figures into `out` (not a geometry's); for outlines the layer reads itself.
ID2D1GeometrySink* create_figure_sink(path_data& out);

}  // namespace winapi::d2d
