// The drawing entries: lines, figures filled and stroked with the surface's current brushes,
// paths and images.
#include <algorithm>

#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "tool/containers/array.h"

namespace graphics_api {

namespace {

// A star of more rays than this is taken as a bad count: its vertices would not fit in memory
// long before they meant anything on a surface.
constexpr uint32_t most_star_rays = 65536;

// The host's points, when there are some and all are finite.
bool take_points(const trovex_pointf* points, uint32_t count, tool::array<gool::pointf>& out) {
  // Refusing an empty list is what lets the polyline entry read vertices[0] without a test of its
  // own.
  if (!points || !count) return false;
  out.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // An early return leaves out partly filled; the callers pass the false on to on_graphics,
    // which then refuses to draw, so those points are not used.
    if (!all_finite({points[i].x, points[i].y})) return false;
    out.push({points[i].x, points[i].y});
  }
  return true;
}

// The optional numbers of draw_image: all given and finite, or none used.
bool all_given(std::initializer_list<const float*> numbers) {
  return std::all_of(numbers.begin(), numbers.end(), [](const float* n) { return n != nullptr; });
}
bool finite_where_given(std::initializer_list<const float*> numbers) {
  // A null pointer passes, since absence is allowed; only a number that is present must be finite.
  return std::all_of(numbers.begin(), numbers.end(), [](const float* n) { return !n || all_finite({*n}); });
}

}  // namespace

int32_t draw_line(trovex_handle graphics, float x1, float y1, float x2, float y2) {
  return on_graphics(graphics, all_finite({x1, y1, x2, y2}), [&](gool::graphics& g) {
    g.draw_line({x1, y1}, {x2, y2});
    return ok;
  });
}

int32_t draw_rectangle(trovex_handle graphics, float x1, float y1, float x2, float y2) {
  return on_graphics(graphics, all_finite({x1, y1, x2, y2}), [&](gool::graphics& g) {
    // The host gives two corners and the engine takes a corner and a size: (10, 20) to (110, 70)
    // becomes a size of 100 by 50. The two flags ask for fill and stroke, in that order.
    g.rectangle({x1, y1}, {x2 - x1, y2 - y1}, true, true);
    return ok;
  });
}

int32_t draw_rounded_rectangle(trovex_handle graphics, float x1, float y1, float x2, float y2, const float* radii) {
  // The null test must come first, because the list after it reads all eight radii.
  bool good = radii && all_finite({x1, y1, x2, y2, radii[0], radii[1], radii[2], radii[3], radii[4], radii[5],
                                   radii[6], radii[7]});
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    const gool::sizef corners[4] = {{radii[0], radii[1]}, {radii[2], radii[3]}, {radii[4], radii[5]}, {radii[6], radii[7]}};
    g.rounded_rectangle({x1, y1}, {x2 - x1, y2 - y1}, corners, true, true);
    return ok;
  });
}

int32_t draw_ellipse(trovex_handle graphics, float x, float y, float rx, float ry) {
  return on_graphics(graphics, all_finite({x, y, rx, ry}), [&](gool::graphics& g) {
    g.ellipse({x, y}, {rx, ry}, true, true);
    return ok;
  });
}

int32_t draw_arc(trovex_handle graphics, float x, float y, float rx, float ry, float start, float sweep) {
  return on_graphics(graphics, all_finite({x, y, rx, ry, start, sweep}), [&](gool::graphics& g) {
    g.arc({x, y}, {rx, ry}, start, sweep, true, true);
    return ok;
  });
}

int32_t draw_star(trovex_handle graphics, float x, float y, float r1, float r2, float start, uint32_t rays) {
  // The limit also keeps the later cast of rays to int exact.
  bool good = all_finite({x, y, r1, r2, start}) && rays <= most_star_rays;
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    // Each radius is passed for both axes, so the star's tips and its inner corners lie on
    // circles.
    g.star({x, y}, {r1, r1}, {r2, r2}, start, int(rays), true, true);
    return ok;
  });
}

int32_t draw_polygon(trovex_handle graphics, const trovex_pointf* points, uint32_t count) {
  tool::array<gool::pointf> vertices;
  // The points are copied while the arguments are evaluated, before the surface handle is
  // resolved; vertices lives outside the lambda so that it is filled by the time the lambda reads
  // it.
  return on_graphics(graphics, take_points(points, count, vertices), [&](gool::graphics& g) {
    g.polygon(vertices.to_slice(), true, true);
    return ok;
  });
}

int32_t draw_polyline(trovex_handle graphics, const trovex_pointf* points, uint32_t count) {
  tool::array<gool::pointf> vertices;
  return on_graphics(graphics, take_points(points, count, vertices), [&](gool::graphics& g) {
    // The path belongs to this call alone and is made by the surface that draws it. If none can be
    // made, nothing is drawn and the answer says so.
    tool::handle<gool::path> p = g.create_path();
    if (!p) return nothing;
    p->move_to(vertices[0]);
    for (size_t i = 1; i < vertices.length(); ++i) p->line_to(vertices[i]);
    // Stroke only, and the figure is not closed: a polyline has no inside to fill and no line back
    // to its start.
    g.draw_path(p.ptr(), false, true);
    return ok;
  });
}

int32_t draw_path(trovex_handle graphics, trovex_handle path, uint32_t mode) {
  // Held in the entry's own scope, so the path outlives the drawing call. A handle of another kind
  // resolves to null and is refused along with a bad surface.
  tool::handle<gool::path> p = resolve<gool::path>(path);
  return on_graphics(graphics, bool(p), [&](gool::graphics& g) {
    // With neither bit set nothing is drawn, yet the answer is ok. With one bit, only the fill or
    // only the stroke is drawn.
    if (mode & TROVEX_PATH_FILL_STROKE) g.draw_path(p.ptr(), mode & TROVEX_PATH_FILL, mode & TROVEX_PATH_STROKE);
    return ok;
  });
}

int32_t draw_image(trovex_handle graphics, trovex_handle image, float x, float y, const float* w, const float* h,
                   const float* ix, const float* iy, const float* iw, const float* ih, const float* opacity) {
  tool::handle<gool::image> img = resolve<gool::image>(image);
  // This includes the test that img is not null, which the lambda relies on when it reads the
  // image's size.
  bool good = img && all_finite({x, y}) && finite_where_given({w, h, ix, iy, iw, ih, opacity});
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    gool::size own = img->get_size();
    // A width without a height, or the reverse, is not scaled in proportion; both sides fall back
    // to the image's own.
    gool::sizef area = all_given({w, h}) ? gool::sizef{*w, *h} : gool::sizef{float(own.width), float(own.height)};
    // The host gives a position and a size but the engine's rectangle holds edges: ix 10 with iw
    // 30 becomes 10 to 40.
    gool::rectf source = all_given({ix, iy, iw, ih}) ? gool::rectf{*ix, *iy, *ix + *iw, *iy + *ih}
                                                 : gool::rectf{0, 0, float(own.width), float(own.height)};
    // The target is turned into edges in the same way: x 5 with a width of 20 ends at 25.
    g.draw_image_part_f(img.ptr(), {x, y, x + area.width, y + area.height}, source,
                        opacity ? opacity_byte(*opacity) : 255);
    return ok;
  });
}

}  // namespace graphics_api
