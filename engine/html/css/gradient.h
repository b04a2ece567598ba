// CSS gradients as computed styles hold them: linear, radial and the shared none, each with its
// colour stops. Stops are completed and ordered once the parser has read them all; gradients
// are then immutable, shared by reference and blended into new objects for transitions.
#pragma once

#include <cstdint>
#include <limits>

#include "gool/color.h"
#include "html/css/length.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace html {

class element;
class view;

struct gradient_stop {
  static constexpr float unset_position = std::numeric_limits<float>::infinity();
  gool::color_ref color = gool::color_unset;
  float position = unset_position;
  // An unset position counts as 0.
  float position_or_zero() const { return position == unset_position ? 0.0f : position; }
};

class gradient : public tool::resource {
public:
  enum kind_code : int { kind_none = 0, kind_linear = 1, kind_radial = 2 };

  virtual int kind() const = 0;
  virtual uint32_t hash() const;
  // Whether this gradient can be blended into the other.
  virtual bool same_shape(const gradient& other) const;
  virtual bool has_transparency() const;
  virtual bool equals(const gradient& other) const = 0;
  bool not_equals(const gradient& other) const { return !equals(other); }
  virtual tool::handle<gradient> clone() const = 0;
  virtual tool::value to_value() const;

  void add_stop(float position, gool::color_ref color) { stops.push(gradient_stop{color, position}); }
  // Completes missing positions, spread evenly, and keeps positions from going backwards.
  void normalize_stops();
  // A stop colour from a value; unset for values that are not colours.
  static gool::color_ref stop_color_from_value(const tool::value& v);
  // Stop i, or a shared unset stop past the end.
  const gradient_stop& stop_at(int64_t i) const { return stops_slice_at(stops.to_slice(), i); }
  static const gradient_stop& stops_slice_at(tool::slice<gradient_stop> s, int64_t i);
  // Blends the stops of two gradients of this one's shape into this one's; false.
  bool interpolate_stops(view* v, element* e, const gradient& from, const gradient& to, double t);

  tool::array<gradient_stop> stops;

protected:
  bool stops_equal(const gradient& other) const;
};

class linear_gradient : public gradient {
public:
  tool::chars get_type_name() const override { return tool::chars("html.linear_gradient"); }
  int kind() const override { return kind_linear; }
  uint32_t hash() const override;
  bool same_shape(const gradient& other) const override;
  bool equals(const gradient& other) const override;
  tool::handle<gradient> clone() const override { return new linear_gradient(*this); }
  tool::value to_value() const override;
  bool interpolate(view* v, element* e, const linear_gradient& from, const linear_gradient& to, double t);

  length start_x, start_y, end_x, end_y;
  float angle = gradient_stop::unset_position;
};

class radial_gradient : public gradient {
public:
  enum shape_code : int32_t { shape_lengths = 0, shape_circle = 1, shape_ellipse = 2 };
  enum extent_code : int32_t { closest_side = 0, closest_corner = 1, farthest_side = 2, farthest_corner = 3 };

  tool::chars get_type_name() const override { return tool::chars("html.radial_gradient"); }
  int kind() const override { return kind_radial; }
  uint32_t hash() const override;
  bool same_shape(const gradient& other) const override;
  bool equals(const gradient& other) const override;
  tool::handle<gradient> clone() const override { return new radial_gradient(*this); }
  tool::value to_value() const override;
  bool interpolate(view* v, element* e, const radial_gradient& from, const radial_gradient& to, double t);

  int32_t shape = shape_ellipse;
  int32_t extent = farthest_corner;
  length center_x, center_y, radius_x, radius_y, further_x, further_y;
};

// "none" in an image property: one shared instance.
class null_gradient : public gradient {
public:
  static null_gradient* instance();
  tool::chars get_type_name() const override { return tool::chars("html.null_gradient"); }
  int kind() const override { return kind_none; }
  bool equals(const gradient& other) const override { return other.kind() == kind_none && stops_equal(other); }
  tool::handle<gradient> clone() const override { return new null_gradient(*this); }
};

// Two colour words blended at t, as drawing colours, and packed back.
gool::color_ref interpolate_color_words(gool::color_ref from, gool::color_ref to, double t);

}  // namespace html
