// The rules of a geometry sink: figures begin before segments are added and end before the
// sink closes; a call out of turn puts the sink in error, which Close answers.
#pragma once

#include "d2d/geometry/path_data.h"

namespace winapi::d2d {

class path_builder {
 public:
  explicit path_builder(path_data& out) : out_(out) {}

  void set_fill_mode(D2D1_FILL_MODE mode);
  void begin_figure(D2D1_POINT_2F start, D2D1_FIGURE_BEGIN begin);
  void add_lines(const D2D1_POINT_2F* points, UINT32 count);
  void add_beziers(const D2D1_BEZIER_SEGMENT* beziers, UINT32 count);
  void add_quadratics(const D2D1_QUADRATIC_BEZIER_SEGMENT* beziers, UINT32 count);
  void add_arc(const D2D1_ARC_SEGMENT* arc);
  void end_figure(D2D1_FIGURE_END end);
  // S_OK, or D2DERR_WRONG_STATE after a call out of turn (a figure left open included).
  HRESULT close();
  bool closed() const { return closed_; }

 private:
  bool accepting_segments(const void* data);

  path_data& out_;
  figure current_;
  bool in_figure_ = false;
  bool failed_ = false;
  bool closed_ = false;
};

// Writes the figures into a sink, curves as cubics.
void stream_figures(const path_data& data, ID2D1SimplifiedGeometrySink* sink);

}  // namespace winapi::d2d
