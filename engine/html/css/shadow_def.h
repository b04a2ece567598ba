// One shadow of a "box-shadow" or "text-shadow" list, linked to the next, and the shared empty
// shadow.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace html {

class element;
class view;

class shadow_def : public tool::resource_x<shadow_def> {
public:
  enum kind_code : int32_t { inset = 1, outset = 255 };

  static shadow_def* none();

  tool::chars get_type_name() const override { return tool::chars("html.shadow_def"); }
  // Whether the two lists can be blended: the same kinds, shadow by shadow, and equally long.
  bool is_compatible(const shadow_def& other) const;

  // ---- Copies, interpolation and values (shadow_interpolate.cpp) ----
  shadow_def() = default;
  // One node copied (kind, lengths, colour); the next node is shared with other.
  shadow_def(const shadow_def& other);
  shadow_def& operator=(const shadow_def&) = delete;
  // A new list with a copy of every node; null for null.
  static tool::handle<shadow_def> clone_list(const shadow_def* list);
  // The same with every colour transparent: what a shadow fades in from.
  static tool::handle<shadow_def> clone_transparent(const shadow_def* list);
  // Writes the list between from and to at t into current, node by node; the three lists are
  // compatible and current starts as a clone of from.
  static void interpolate(shadow_def* current, view* v, element* e, const shadow_def* from, const shadow_def* to,
                          double t);
  // Replaces the held list.
  static void assign(tool::handle<shadow_def>& held, shadow_def* list) { held = list; }
  // Shadow lists inside values: an object value (a resource) holding one, else null.
  static shadow_def* from_value(const tool::value& v);
  static bool is_object_value(const tool::value& v) { return v.type() == tool::value::t_resource; }
  static bool is_shadow_list(const tool::resource* r) { return r && r->is_of_type(type_id()); }
  static tool::value to_value(const tool::handle<shadow_def>& list) { return tool::value::make_resource(list.ptr()); }

  int32_t kind = outset;
  length offset_x, offset_y, blur, spread;
  gool::color_ref color = gool::color_unset;
  tool::handle<shadow_def> next;
};

// Shrinks the corner radii of a box by one factor so that adjacent radii fit along each edge.
struct corner_radius {
  int32_t x = 0, y = 0;
};
void fit_corner_radii(gool::size box, corner_radius& top_left, corner_radius& top_right,
                      corner_radius& bottom_right, corner_radius& bottom_left);

}  // namespace html
