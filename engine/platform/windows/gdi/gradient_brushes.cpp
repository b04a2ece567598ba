// Linear gradients become line brushes over the extended line with a preset blend; radial
// gradients path-gradient brushes over an enlarged ellipse, their blend running from the
// boundary inwards. A position left unset counts as 0.
#include "platform/windows/gdi/gradient_brushes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gdi {

namespace {

constexpr gool::argb no_stop_color = 0xFF000000;

struct blend {
  std::vector<ARGB> colors;
  std::vector<REAL> positions;
  void add(ARGB color, float position) {
    colors.push_back(color);
    positions.push_back(position);
  }
};

float position_of(const gool::color_stop& s) { return std::isinf(s.position) ? 0.0f : s.position; }
gool::argb first_color(const gool::gradient_brush& b) { return b.stops().length() == 0 ? no_stop_color : b.stops()[0].color; }
gool::argb last_color(const gool::gradient_brush& b) {
  return b.stops().length() == 0 ? no_stop_color : b.stops()[b.stops().length() - 1].color;
}

// How many times its own size the gradient is stretched to cover the area.
float extension(gool::size area, float span) {
  float k = float(std::max(area.width, area.height)) / span;
  return k < 1 ? 1 : k;
}

tool::handle<brush_object> plain(gool::argb color) {
  tool::handle<brush_object> b(new brush_object);
  b->check(GdipCreateSolidFill(color, b->slot()));
  return b;
}

void apply_blend(brush_object& brush, const blend& entries,
                 Gdiplus::Status (*set)(GpBrush*, const ARGB*, const REAL*, INT)) {
  if (entries.colors.empty()) {
    brush.check(Gdiplus::InvalidParameter);
    return;
  }
  brush.check(set(brush.get(), entries.colors.data(), entries.positions.data(), INT(entries.colors.size())));
}

}  // namespace

tool::handle<brush_object> make_linear_gradient_brush(const gool::linear_brush& b, gool::size area) {
  gool::pointf p1 = b.start(), p2 = b.end();
  float dx = p2.x - p1.x, dy = p2.y - p1.y;
  float span = std::max(std::fabs(dx), std::fabs(dy));
  if (!(span > 0) || !std::isfinite(span)) return plain(last_color(b));
  float k = extension(area, span);
  Gdiplus::PointF from{p1.x - k * dx, p1.y - k * dy}, to{p2.x + k * dx, p2.y + k * dy};
  tool::handle<brush_object> brush(new brush_object);
  if (!brush->check(GdipCreateLineBrush(&from, &to, first_color(b), last_color(b), Gdiplus::WrapModeTile, brush->slot())))
    return nullptr;
  gool::affine_matrix t = b.get_transform();
  GpMatrix* m = nullptr;
  if (brush->check(GdipCreateMatrix2(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, &m))) {
    brush->check(GdipMultiplyLineTransform(brush->get(), m, Gdiplus::MatrixOrderPrepend));
    GdipDeleteMatrix(m);
  }
  blend entries;
  entries.add(first_color(b), 0);
  for (const gool::color_stop& s : b.stops()) entries.add(s.color, (position_of(s) + k) / (2 * k + 1));
  entries.add(last_color(b), 1);
  apply_blend(*brush, entries, GdipSetLinePresetBlend);
  brush->check(GdipSetLineWrapMode(brush->get(), Gdiplus::WrapModeClamp));
  return brush;
}

// The six numbers: centre x and y, the origin's offset from it, radius x and y.
tool::handle<brush_object> make_radial_gradient_brush(const gool::radial_brush& b, gool::size area) {
  const float* n = b.numbers();
  float cx = n[0], cy = n[1], rx = n[4], ry = n[5];
  float span = std::max(rx, ry);
  if (!(span > 0) || !std::isfinite(span)) return plain(last_color(b));
  float k = extension(area, span);
  GpPath* ellipse = nullptr;
  if (GdipCreatePath(Gdiplus::FillModeAlternate, &ellipse) != Gdiplus::Ok) return nullptr;
  GdipAddPathEllipse(ellipse, cx - k * rx, cy - k * ry, 2 * k * rx, 2 * k * ry);
  tool::handle<brush_object> brush(new brush_object);
  bool made = brush->check(GdipCreatePathGradientFromPath(ellipse, brush->slot()));
  GdipDeletePath(ellipse);
  if (!made) return nullptr;
  // From the boundary (the last stop, stretched) to the centre (the first stop).
  blend entries;
  entries.add(last_color(b), 0);
  const auto& stops = b.stops();
  for (size_t i = stops.length(); i-- > 0;) entries.add(stops[i].color, 1 - position_of(stops[i]) / k);
  // A first stop past the centre leaves the centre in its colour.
  if (entries.positions.back() < 1) entries.add(first_color(b), 1);
  apply_blend(*brush, entries, GdipSetPathGradientPresetBlend);
  brush->check(GdipSetPathGradientWrapMode(brush->get(), Gdiplus::WrapModeClamp));
  Gdiplus::PointF centre{cx, cy};
  brush->check(GdipSetPathGradientCenterPoint(brush->get(), &centre));
  gool::affine_matrix t = b.get_transform();
  GpMatrix* m = nullptr;
  if (brush->check(GdipCreateMatrix2(t.m11, t.m12, t.m21, t.m22, t.dx, t.dy, &m))) {
    brush->check(GdipSetPathGradientTransform(brush->get(), m));
    GdipDeleteMatrix(m);
  }
  return brush;
}

}  // namespace gdi
