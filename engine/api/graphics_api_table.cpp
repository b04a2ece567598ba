// The graphics table: 72 entries in their fixed order, made once.
#include <cstddef>

#include "api/graphics_api.h"
#include "api/graphics_api_frame.h"

// The host reaches entries by position, so the build stops if the table's size changes or if
// draw_path or the last entry moves. Two neighbours of the same type changing places would still
// compile, so the order needs care when editing.
static_assert(sizeof(trovex_graphics_api) == 72 * sizeof(void*));
static_assert(offsetof(trovex_graphics_api, draw_path) == 29 * sizeof(void*));
static_assert(offsetof(trovex_graphics_api, graphics_native_target) == 71 * sizeof(void*));

namespace graphics_api {

namespace {

// The parameter pack lets one body fit an entry of whatever signature; it ignores its arguments
// and looks up no handle.
template <class... Arguments>
int32_t not_supported(Arguments...) {
  return unsupported;
}

trovex_graphics_api make_table() {
  // Value initialisation makes every entry null first, so an entry left out below would be a null
  // pointer and not a stray one.
  trovex_graphics_api t{};
  t.image_create = image_create;
  t.image_create_from_pixmap = image_create_from_pixmap;
  t.image_add_ref = image_add_ref;
  t.image_release = image_release;
  t.image_get_info = image_get_info;
  t.image_clear = image_clear;
  t.image_load = image_load;
  t.image_save = image_save;
  t.make_color = make_color;
  // Counted from 0, the assignments run in step with the entry numbers: this is 9, draw_path 29
  // and surface_noop_69 is 69.
  t.unsupported_9 = not_supported<>;
  t.graphics_add_ref = graphics_add_ref;
  t.graphics_release = graphics_release;
  t.draw_line = draw_line;
  t.draw_rectangle = draw_rectangle;
  t.draw_rounded_rectangle = draw_rounded_rectangle;
  t.draw_ellipse = draw_ellipse;
  t.draw_arc = draw_arc;
  t.draw_star = draw_star;
  t.draw_polygon = draw_polygon;
  t.draw_polyline = draw_polyline;
  t.path_create = path_create;
  t.path_add_ref = path_add_ref;
  t.path_release = path_release;
  t.path_move_to = path_move_to;
  t.path_line_to = path_line_to;
  t.path_arc_to = path_arc_to;
  t.path_quadratic_to = path_quadratic_to;
  t.path_bezier_to = path_bezier_to;
  t.path_close = path_close;
  t.draw_path = draw_path;
  t.rotate = rotate;
  t.translate = translate;
  t.scale = scale;
  t.skew = skew;
  t.transform = transform;
  t.state_save = state_save;
  t.state_restore = state_restore;
  t.set_line_width = set_line_width;
  t.set_line_join = set_line_join;
  t.set_line_cap = set_line_cap;
  t.set_line_color = set_line_color;
  t.set_fill_color = set_fill_color;
  t.set_line_linear_gradient = set_gradient<gool::linear_brush, gradient_use::stroke>;
  t.set_fill_linear_gradient = set_gradient<gool::linear_brush, gradient_use::fill>;
  t.set_line_radial_gradient = set_gradient<gool::radial_brush, gradient_use::stroke>;
  t.set_fill_radial_gradient = set_gradient<gool::radial_brush, gradient_use::fill>;
  // Unlike entry 9, this one takes a surface and passes it through on_graphics before answering
  // unsupported.
  t.unsupported_46 = unsupported_46;
  t.text_create_for_element = text_create_for_element;
  t.text_create_with_style = text_create_with_style;
  // Texts share the path's two reference functions, so a change to path_add_ref or path_release
  // reaches texts as well.
  t.text_add_ref = path_add_ref;
  t.text_release = path_release;
  t.text_get_metrics = text_get_metrics;
  t.text_set_box = text_set_box;
  t.draw_text = draw_text;
  t.draw_image = draw_image;
  t.world_to_screen = world_to_screen;
  t.screen_to_world = screen_to_world;
  t.push_clip_box = push_clip_box;
  t.push_clip_path = push_clip_path;
  t.pop_clip = pop_clip;
  t.image_paint = image_paint;
  t.graphics_to_value = graphics_to_value;
  t.image_to_value = image_to_value;
  t.path_to_value = path_to_value;
  t.text_to_value = text_to_value;
  t.value_to_graphics = value_to_graphics;
  t.value_to_image = value_to_image;
  t.value_to_path = value_to_path;
  t.value_to_text = value_to_text;
  t.surface_noop_69 = surface_noop;
  t.image_from_element = image_from_element;
  t.graphics_native_target = graphics_native_target;
  return t;
}

}  // namespace

}  // namespace graphics_api

namespace engine_api {

// The table is built on the first call, and the language guarantees that happens once even with
// several threads calling. Each later call returns the same address, valid until static objects
// are destroyed and not for the caller to free.
const trovex_graphics_api* graphics_function_table() {
  static const trovex_graphics_api table = graphics_api::make_table();
  return &table;
}

}  // namespace engine_api
