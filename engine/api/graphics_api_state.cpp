// The surface's state through the table: transforms and the conversions they make, saved
// states, clip layers counted for the state they were pushed in, stroke and fill settings.
#include <cmath>

#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"
#include "gool/brush.h"

namespace graphics_api {

namespace {

// Direct2D's own miter limit, which the table has no argument for.
constexpr float default_miter_limit = 10.0f;

// Clip boxes reach the back end in whole pixels, the box's edges taken outwards; numbers far
// outside any surface stop at a bound that still converts.
int clip_edge(float v, bool outwards_down) {
  // 2 to the 30th is exact as a float and fits an int with room to spare, so the cast below stays
  // in range; casting a float beyond int's range would be undefined.
  constexpr float bound = 1 << 30;
  // The flag picks the rounding: left and top edges pass true and go down, right and bottom edges
  // pass false and go up. So 10.3 to 20.2 becomes 10 to 21, and a partly covered pixel stays
  // inside the box.
  float edge = outwards_down ? std::floor(v) : std::ceil(v);
  return int(std::fmax(-bound, std::fmin(bound, edge)));
}

// A layer the back end pushed counts for the current state; 2 when it pushed none.
template <class Push>
int32_t push_counted(gool::graphics& g, Push push) {
  // The push's own result is not looked at, so the depth before and after it tells whether a layer
  // was really added.
  int before = g.layer_depth();
  push();
  if (g.layer_depth() <= before) return nothing;
  // This count is what state_save sets to zero, pop_clip lowers and state_restore relies on, so
  // every push through the table has to come this way.
  ++g.layer_count_ref().layer_count;
  return ok;
}

using length_conversion = float (gool::graphics::*)(float) const;
using points_conversion = void (gool::graphics::*)(tool::tslice<gool::pointf>) const;

// A point (both given) or a length (x alone), in place.
int32_t convert(trovex_handle graphics, float* x, float* y, length_conversion length, points_conversion points) {
  // The null tests come before the reads, so a missing x is refused without being dereferenced and
  // a missing y is simply skipped.
  bool good = x && all_finite({*x}) && (!y || all_finite({*y}));
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    // A length has no position, so it goes through the length conversion and not through the
    // points one.
    if (!y) {
      *x = (g.*length)(*x);
      return ok;
    }
    // The points conversion changes a slice in place, so the pair is gathered into one point,
    // passed as a slice of one, and copied back out.
    gool::pointf p{*x, *y};
    (g.*points)({&p, 1});
    *x = p.x;
    *y = p.y;
    return ok;
  });
}

// At least one stop is needed, and a single position that is not finite refuses the whole list
// before a brush is made.
bool stops_good(const trovex_color_stop* stops, uint32_t count) {
  if (!stops || !count) return false;
  for (uint32_t i = 0; i < count; ++i)
    if (!all_finite({stops[i].position})) return false;
  return true;
}

// Declared without a body: each brush type gives its own meaning to the four numbers in a
// specialisation, and a type without one fails to link.
template <class Brush>
tool::handle<Brush> brush_of(float a, float b, float c, float d);
// Here the four numbers are the start point and the end point of the gradient line.
template <>
tool::handle<gool::linear_brush> brush_of(float x1, float y1, float x2, float y2) {
  return new gool::linear_brush({x1, y1}, {x2, y2});
}
// The radial brush's numbers: centre, origin offset, radii.
template <>
tool::handle<gool::radial_brush> brush_of(float x, float y, float rx, float ry) {
  // The origin offset stays zero, so a centre of 50, 40 with radii 30 and 20 becomes 50, 40, 0, 0,
  // 30, 20.
  const float numbers[6] = {x, y, 0, 0, rx, ry};
  return new gool::radial_brush(numbers);
}

// The brush's type picks the overload and the use picks fill or stroke, which lets set_gradient
// make the same call for all four combinations.
void apply(gool::graphics& g, gool::linear_brush* b, gradient_use use) {
  use == gradient_use::fill ? g.set_fill_linear_gradient(b) : g.set_stroke_linear_gradient(b);
}
void apply(gool::graphics& g, gool::radial_brush* b, gradient_use use) {
  use == gradient_use::fill ? g.set_fill_radial_gradient(b) : g.set_stroke_radial_gradient(b);
}

}  // namespace

int32_t graphics_add_ref(trovex_handle graphics) { return add_host_reference(graphics, bool(resolve<gool::graphics>(graphics))); }
int32_t graphics_release(trovex_handle graphics) { return drop_host_reference(graphics, bool(resolve<gool::graphics>(graphics))); }

// The centre counts only when both coordinates are given; with one of them missing the other is
// ignored and a default point is passed.
int32_t rotate(trovex_handle graphics, float angle, const float* cx, const float* cy) {
  bool around = cx && cy;
  bool good = all_finite({angle}) && (!around || all_finite({*cx, *cy}));
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    g.rotate(angle, around ? gool::pointf{*cx, *cy} : gool::pointf{});
    return ok;
  });
}

int32_t translate(trovex_handle graphics, float dx, float dy) {
  return on_graphics(graphics, all_finite({dx, dy}), [&](gool::graphics& g) {
    g.translate({dx, dy});
    return ok;
  });
}

int32_t scale(trovex_handle graphics, float sx, float sy) {
  return on_graphics(graphics, all_finite({sx, sy}), [&](gool::graphics& g) {
    g.scale({sx, sy}, {});
    return ok;
  });
}

int32_t skew(trovex_handle graphics, float sx, float sy) {
  return on_graphics(graphics, all_finite({sx, sy}), [&](gool::graphics& g) {
    g.skew({sx, sy}, {});
    return ok;
  });
}

int32_t transform(trovex_handle graphics, float m11, float m12, float m21, float m22, float dx, float dy) {
  return on_graphics(graphics, all_finite({m11, m12, m21, m22, dx, dy}), [&](gool::graphics& g) {
    g.multiply_transform({m11, m12, m21, m22, dx, dy});
    return ok;
  });
}

int32_t world_to_screen(trovex_handle graphics, float* x, float* y) {
  return convert(graphics, x, y, &gool::graphics::world_to_screen_length, &gool::graphics::world_to_screen_points);
}

int32_t screen_to_world(trovex_handle graphics, float* x, float* y) {
  return convert(graphics, x, y, &gool::graphics::screen_to_world_length, &gool::graphics::screen_to_world_points);
}

// The count is cleared after the save, not before it, so that the outer state's count is not wiped
// before it has been saved. Layers pushed from here on count from zero.
int32_t state_save(trovex_handle graphics) {
  return on_graphics(graphics, true, [](gool::graphics& g) {
    g.save_state();
    g.layer_count_ref().layer_count = 0;
    return ok;
  });
}

// The counted layers go first, while the count of the state being left is still the current one.
// After a save and two pushes the count is 2, and those layers are popped before the saved state
// comes back.
int32_t state_restore(trovex_handle graphics) {
  return on_graphics(graphics, true, [](gool::graphics& g) {
    g.pop_counted_layers();
    g.restore_state();
    return ok;
  });
}

int32_t push_clip_box(trovex_handle graphics, float x1, float y1, float x2, float y2, float opacity) {
  // An empty or reversed box is refused, and so is an opacity whose byte comes out as 0.
  bool good = all_finite({x1, y1, x2, y2, opacity}) && x2 > x1 && y2 > y1 && opacity_byte(opacity) != 0;
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    gool::rect box{clip_edge(x1, true), clip_edge(y1, true), clip_edge(x2, false), clip_edge(y2, false)};
    return push_counted(g, [&] { g.push_rect_layer(box, opacity_byte(opacity)); });
  });
}

int32_t push_clip_path(trovex_handle graphics, trovex_handle path, float opacity) {
  tool::handle<gool::path> p = resolve<gool::path>(path);
  // The path is tested first, so a handle that resolves to no path is refused before the surface
  // is used.
  bool good = p && all_finite({opacity}) && opacity_byte(opacity) != 0;
  return on_graphics(graphics, good, [&](gool::graphics& g) {
    return push_counted(g, [&] { g.push_path_layer(p.ptr(), opacity_byte(opacity)); });
  });
}

int32_t pop_clip(trovex_handle graphics) {
  return on_graphics(graphics, true, [](gool::graphics& g) {
    // Popping with no layer left is answered with ok and changes nothing.
    if (g.layer_depth() == 0) return ok;
    g.pop_layer();
    int& counted = g.layer_count_ref().layer_count;
    // The count may already be 0 while layers remain, for example right after a save inside a
    // clip; the test keeps it from going negative.
    if (counted > 0) --counted;
    return ok;
  });
}

int32_t set_line_width(trovex_handle graphics, float width) {
  return on_graphics(graphics, all_finite({width}), [&](gool::graphics& g) {
    g.set_stroke_width(width);
    return ok;
  });
}

int32_t set_line_join(trovex_handle graphics, uint32_t join) {
  return on_graphics(graphics, true, [&](gool::graphics& g) {
    // The mask clears the top bit so the int is never negative: 0x80000001 becomes 1.
    g.set_line_join(int(join & INT32_MAX), default_miter_limit);
    return ok;
  });
}

int32_t set_line_cap(trovex_handle graphics, uint32_t cap) {
  return on_graphics(graphics, true, [&](gool::graphics& g) {
    g.set_line_cap(int(cap & INT32_MAX));
    return ok;
  });
}

int32_t set_line_color(trovex_handle graphics, trovex_color color) {
  return on_graphics(graphics, true, [&](gool::graphics& g) {
    g.set_stroke_color(engine_color(color));
    return ok;
  });
}

int32_t set_fill_color(trovex_handle graphics, trovex_color color) {
  return on_graphics(graphics, true, [&](gool::graphics& g) {
    g.set_fill_color(engine_color(color));
    return ok;
  });
}

// The numbers and stops are checked before the brush is built. The stops are then converted one by
// one in the host's order, and the finished brush is set on the surface in one step.
template <class Brush, gradient_use Use>
int32_t set_gradient(trovex_handle graphics, float a, float b, float c, float d, const trovex_color_stop* stops,
                     uint32_t count) {
  return on_graphics(graphics, all_finite({a, b, c, d}) && stops_good(stops, count), [&](gool::graphics& g) {
    tool::handle<Brush> brush = brush_of<Brush>(a, b, c, d);
    brush->stops().reserve(count);
    for (uint32_t i = 0; i < count; ++i) brush->stops().push({engine_color(stops[i].color), stops[i].position});
    apply(g, brush.ptr(), Use);
    return ok;
  });
}
// The template's body is visible only here, while the table takes the addresses of these four, so
// they are instantiated explicitly; a new combination needs its own line.
template int32_t set_gradient<gool::linear_brush, gradient_use::stroke>(trovex_handle, float, float, float, float, const trovex_color_stop*, uint32_t);
template int32_t set_gradient<gool::linear_brush, gradient_use::fill>(trovex_handle, float, float, float, float, const trovex_color_stop*, uint32_t);
template int32_t set_gradient<gool::radial_brush, gradient_use::stroke>(trovex_handle, float, float, float, float, const trovex_color_stop*, uint32_t);
template int32_t set_gradient<gool::radial_brush, gradient_use::fill>(trovex_handle, float, float, float, float, const trovex_color_stop*, uint32_t);
int32_t unsupported_46(trovex_handle graphics) {
  return on_graphics(graphics, true, [](gool::graphics&) { return unsupported; });
}

int32_t surface_noop(trovex_handle graphics) {
  return on_graphics(graphics, true, [](gool::graphics& g) {
    g.release_hook();
    return ok;
  });
}

int32_t graphics_native_target(trovex_handle graphics, uint32_t, void** out) {
  // The back end has one native object per surface, whatever kind is asked for.
  return on_graphics(graphics, out != nullptr, [&](gool::graphics& g) {
    void* target = g.get_native_target();
    // Without a native object the answer is nothing and the host's pointer is left as it was.
    if (!target) return nothing;
    *out = target;
    return ok;
  });
}

}  // namespace graphics_api
