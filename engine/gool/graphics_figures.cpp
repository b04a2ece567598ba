// Figures the drawing surface builds from its primitives: lines with end caps, elliptical
// arcs, polygons, stars and rounded rectangles.
#include <algorithm>
#include <cmath>

#include "gool/graphics.h"
#include "gool/path.h"
#include "tool/containers/array.h"

namespace gool {

namespace {

pointf along(pointf p, pointf d, float distance) { return {p.x + d.x * distance, p.y + d.y * distance}; }

// Draws the cap at the tip, the line running from the tip along d, n the normal of the line's
// direction from start to end; returns where the line itself now ends.
pointf draw_cap(graphics& g, pointf tip, pointf d, pointf n, const line_end_cap& cap) {
  switch (cap.kind) {
    case line_end_cap::arrow: {
      pointf base = along(tip, d, cap.length);
      pointf triangle[3] = {along(base, n, cap.width), tip, along(base, n, -cap.width)};
      g.polygon(tool::slice<pointf>(triangle, 3), true, false);
      return base;
    }
    case line_end_cap::circle:
      g.ellipse(tip, {cap.width, cap.length}, true, false);
      return along(tip, d, cap.length / 2);
    default:
      return tip;
  }
}

// The factor that shrinks all corner radii together so that adjacent ones fit the side.
float corner_fit(sizef sz, const sizef r[4]) {
  float f = 1;
  auto fit = [&f](float side, float sum) {
    if (sum != 0) f = std::min(f, side / sum);
  };
  fit(sz.width, r[0].width + r[1].width);
  fit(sz.width, r[2].width + r[3].width);
  fit(sz.height, r[0].height + r[3].height);
  fit(sz.height, r[1].height + r[2].height);
  return f;
}

}  // namespace

void graphics::draw_line_with_caps(pointf start, pointf end, const line_end_cap& start_cap, const line_end_cap& end_cap) {
  float length = std::hypot(end.x - start.x, end.y - start.y);
  bool plain = start_cap.kind == line_end_cap::none && end_cap.kind == line_end_cap::none;
  if (plain || length == 0) {
    draw_line(start, end);
    return;
  }
  pointf d{(end.x - start.x) / length, (end.y - start.y) / length};
  pointf n{-d.y, d.x};
  pointf line_end = draw_cap(*this, end, {-d.x, -d.y}, n, end_cap);
  pointf line_start = draw_cap(*this, start, d, n, start_cap);
  draw_line(line_start, line_end);
}

void graphics::arc(pointf centre, sizef radii, float start, float sweep, bool stroke, bool fill) {
  tool::handle<path> p = create_path();
  if (!p) return;
  p->add_arc(centre, radii, start, sweep);
  draw_path(p.ptr(), fill, stroke);
}

void graphics::polygon(tool::slice<pointf> vertices, bool fill, bool stroke) {
  if (vertices.empty()) return;
  tool::handle<path> p = create_path();
  if (!p) return;
  p->add_polygon(vertices, true);
  draw_path(p.ptr(), fill, stroke);
}

void graphics::star(pointf centre, sizef radii1, sizef radii2, float start, int rays, bool fill, bool stroke) {
  tool::array<pointf> vertices;
  float step = rays > 0 ? 3.1415927f / float(rays) : 0;
  auto vertex = [&](float a, sizef r) {
    vertices.push({centre.x + std::cos(a) * r.width, centre.y + std::sin(a) * r.height});
  };
  for (int i = 0; i < rays; ++i) {
    float a = start + 2 * float(i) * step;
    vertex(a, radii2);
    vertex(a + step, radii1);
  }
  polygon(vertices.to_slice(), fill, stroke);
}

void graphics::rounded_rectangle(pointf origin, sizef sz, const sizef radii[4], bool fill, bool stroke) {
  sizef fitted[4] = {radii[0], radii[1], radii[2], radii[3]};
  float f = corner_fit(sz, radii);
  if (f < 1)
    for (sizef& r : fitted) r = {r.width * f, r.height * f};
  tool::handle<path> p = create_path();
  if (!p) return;
  p->add_rounded_rect(origin, sz, fitted);
  draw_path(p.ptr(), fill, stroke);
}

}  // namespace gool
