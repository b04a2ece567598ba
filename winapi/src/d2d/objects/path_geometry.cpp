// Path geometries: opened once for a sink that fills them, usable once the sink closed.
#include "d2d/geometry/path_builder.h"
#include "d2d/objects/geometry.h"

namespace winapi::d2d {
namespace {

// The sink of a path geometry, or of figures the layer reads itself. It keeps its geometry
// alive and marks it closed when it closes; the geometry does not hold it.
class figure_sink final : public com::object<ID2D1GeometrySink, IID_ID2D1SimplifiedGeometrySink, IID_ID2D1GeometrySink> {
 public:
  // The builder writes into `out` for as long as figures are added, so `out` must outlive that
  // use. `owner` ensures this when the data sits inside a geometry; with a null owner it falls to
  // the caller. `closed` may be null.
  figure_sink(path_data& out, IUnknown* owner, bool* closed) : builder_(out), owner_(owner), closed_(closed) {}

  void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE mode) override { builder_.set_fill_mode(mode); }
  void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT) override {}
  void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin) override {
    builder_.begin_figure(start, begin);
  }
  void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F* points, UINT32 count) override {
    builder_.add_lines(points, count);
  }
  void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count) override {
    builder_.add_beziers(beziers, count);
  }
  void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END end) override { builder_.end_figure(end); }
  // Works once; a second call gets D2DERR_WRONG_STATE. The flag is set even when the builder
  // reports an error, which reaches the caller only through the returned result.
  HRESULT STDMETHODCALLTYPE Close() override {
    if (builder_.closed()) return D2DERR_WRONG_STATE;
    HRESULT result = builder_.close();
    if (closed_) *closed_ = true;
    // Comes after the write through closed_, which points into the geometry: this may release its
    // last reference and destroy it.
    owner_ = com::ref<IUnknown>();
    return result;
  }
  void STDMETHODCALLTYPE AddLine(D2D1_POINT_2F point) override { builder_.add_lines(&point, 1); }
  void STDMETHODCALLTYPE AddBezier(const D2D1_BEZIER_SEGMENT* bezier) override { builder_.add_beziers(bezier, 1); }
  void STDMETHODCALLTYPE AddQuadraticBezier(const D2D1_QUADRATIC_BEZIER_SEGMENT* bezier) override {
    builder_.add_quadratics(bezier, 1);
  }
  void STDMETHODCALLTYPE AddQuadraticBeziers(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count) override {
    builder_.add_quadratics(beziers, count);
  }
  void STDMETHODCALLTYPE AddArc(const D2D1_ARC_SEGMENT* arc) override { builder_.add_arc(arc); }

 private:
  path_builder builder_;
  com::ref<IUnknown> owner_;
  bool* closed_;
};

class path_geometry final : public geometry<ID2D1PathGeometry, IID_ID2D1PathGeometry> {
 public:
  using geometry::geometry;

  // opened_ is not reset, so a geometry hands out one sink in its life, whether or not that sink
  // is ever closed.
  HRESULT STDMETHODCALLTYPE Open(ID2D1GeometrySink** sink) override {
    if (!sink) return E_INVALIDARG;
    *sink = nullptr;
    if (opened_) return D2DERR_WRONG_STATE;
    opened_ = true;
    *sink = new figure_sink(data_, this, &closed_);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Stream(ID2D1GeometrySink* sink) const override {
    if (!sink) return E_INVALIDARG;
    // Until the sink closes, data_ may hold a half-built figure, so the readers of this class
    // refuse it.
    if (!closed_) return D2DERR_WRONG_STATE;
    stream_figures(data_, sink);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetSegmentCount(UINT32* count) const override {
    if (!count) return E_INVALIDARG;
    if (!closed_) return D2DERR_WRONG_STATE;
    *count = data_.segment_count();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFigureCount(UINT32* count) const override {
    if (!count) return E_INVALIDARG;
    if (!closed_) return D2DERR_WRONG_STATE;
    *count = UINT32(data_.figures.size());
    return S_OK;
  }
  // Lends a pointer to data_, valid only while this geometry lives. The map is the identity
  // because the points are stored in the geometry's own space; a transformed geometry multiplies
  // its matrix onto it. On false, neither output is written.
  bool figures(const path_data*& data, affine& m) const override {
    if (!closed_) return false;
    data = &data_;
    m = affine{};
    return true;
  }

 private:
  path_data data_;
  bool opened_ = false;
  // Set by figure_sink through the pointer that Open gives it.
  bool closed_ = false;
};

}  // namespace

HRESULT create_path_geometry(ID2D1Factory* factory, ID2D1PathGeometry** geometry) {
  if (!geometry) return E_INVALIDARG;
  *geometry = new path_geometry(factory);
  return S_OK;
}

// With no owner and no flag, the caller must keep `out` alive while the sink is filling it and
// judge completion by the result of Close.
ID2D1GeometrySink* create_figure_sink(path_data& out) { return new figure_sink(out, nullptr, nullptr); }

}  // namespace winapi::d2d
