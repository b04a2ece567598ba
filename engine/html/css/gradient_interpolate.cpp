// Blending one gradient into another of the same shape, stop by stop and length by length, and
// colour words blended as drawing colours.
#include "gool/color_interpolate.h"
#include "html/css/gradient.h"
#include "html/css/pixels.h"

namespace html {

namespace {

// Works in double and narrows once at the end. t is not clamped, so a t outside 0 to 1 runs past
// the end values. From 0.25 to 0.75 at t 0.5 gives 0.5.
float gradient_blend(float from, float to, double t) {
  return float((double(to) - double(from)) * t + double(from));
}

}  // namespace

// Both words are resolved to drawing colours before blending, so what comes back is a packed
// colour and no longer the word that was passed in.
gool::color_ref interpolate_color_words(gool::color_ref from, gool::color_ref to, double t) {
  gool::argb blended = gool::interpolate(gool::resolve_color(from), gool::resolve_color(to), t);
  return gool::packed_from_argb(blended);
}

bool gradient::interpolate_stops(view*, element*, const gradient& from, const gradient& to, double t) {
  // The loop runs over this gradient's own stops, so the list must already have its final length;
  // an empty list blends nothing.
  for (size_t i = 0; i < stops.length(); ++i) {
    const gradient_stop& a = from.stop_at(int64_t(i));
    const gradient_stop& b = to.stop_at(int64_t(i));
    // When the starting stop has no position, stops[i] keeps the position it already had and only
    // its colour is blended.
    if (a.position != gradient_stop::unset_position)
      stops[i].position = gradient_blend(a.position_or_zero(), b.position_or_zero(), t);
    stops[i].color = interpolate_color_words(a.color, b.color, t);
  }
  normalize_stops();
  return false;
}

bool linear_gradient::interpolate(view* v, element* e, const linear_gradient& from, const linear_gradient& to, double t) {
  interpolate_stops(v, e, from, to, t);
  interpolate_length(start_x, v, e, from.start_x, to.start_x, t);
  interpolate_length(start_y, v, e, from.start_y, to.start_y, t);
  interpolate_length(end_x, v, e, from.end_x, to.end_x, t);
  interpolate_length(end_y, v, e, from.end_y, to.end_y, t);
  // An angle unset in from stays unset for the whole blend; one unset only in to counts as 0, so
  // 90 at t 0.5 gives 45.
  bool from_set = from.angle != gradient_stop::unset_position;
  angle = from_set ? gradient_blend(from.angle, to.angle == gradient_stop::unset_position ? 0.0f : to.angle, t)
                   : gradient_stop::unset_position;
  return false;
}

bool radial_gradient::interpolate(view* v, element* e, const radial_gradient& from, const radial_gradient& to, double t) {
  interpolate_stops(v, e, from, to, t);
  // The three arrays pair up by index, so a length added to one must go at the same place in the
  // others, and the loop bound must grow with them.
  length* mine[] = {&center_x, &center_y, &radius_x, &radius_y, &further_x, &further_y};
  const length* a[] = {&from.center_x, &from.center_y, &from.radius_x, &from.radius_y, &from.further_x, &from.further_y};
  const length* b[] = {&to.center_x, &to.center_y, &to.radius_x, &to.radius_y, &to.further_x, &to.further_y};
  for (int i = 0; i < 6; ++i) interpolate_length(*mine[i], v, e, *a[i], *b[i], t);
  return false;
}

}  // namespace html
