// The Graphics2D members, grouped by job in their own files; graphics_class.cpp lays them out
// in the member table's order.
#pragma once

#include "quickjs.h"

namespace qjs::graphics_members {

// Paths and shapes (graphics_paths.cpp, graphics_shapes.cpp).
JSValue begin_path(JSContext*, JSValueConst, int, JSValueConst*);
JSValue move_to(JSContext*, JSValueConst, int, JSValueConst*);
JSValue line_to(JSContext*, JSValueConst, int, JSValueConst*);
JSValue quadratic_curve_to(JSContext*, JSValueConst, int, JSValueConst*);
JSValue bezier_curve_to(JSContext*, JSValueConst, int, JSValueConst*);
JSValue arc_to(JSContext*, JSValueConst, int, JSValueConst*);
JSValue arc(JSContext*, JSValueConst, int, JSValueConst*);
JSValue ellipse(JSContext*, JSValueConst, int, JSValueConst*);
JSValue rect(JSContext*, JSValueConst, int, JSValueConst*);
JSValue close_path(JSContext*, JSValueConst, int, JSValueConst*);
JSValue stroke(JSContext*, JSValueConst, int, JSValueConst*);
JSValue fill(JSContext*, JSValueConst, int, JSValueConst*);
JSValue clip(JSContext*, JSValueConst, int, JSValueConst*);
JSValue clear_rect(JSContext*, JSValueConst, int, JSValueConst*);
JSValue fill_rect(JSContext*, JSValueConst, int, JSValueConst*);
JSValue stroke_rect(JSContext*, JSValueConst, int, JSValueConst*);
JSValue fill_polygon(JSContext*, JSValueConst, int, JSValueConst*);
JSValue stroke_polygon(JSContext*, JSValueConst, int, JSValueConst*);

// Colours and line style (graphics_paint.cpp).
JSValue get_empty_style(JSContext*, JSValueConst);
JSValue set_stroke_style(JSContext*, JSValueConst, JSValueConst);
JSValue set_fill_style(JSContext*, JSValueConst, JSValueConst);
JSValue get_line_width(JSContext*, JSValueConst);
JSValue set_line_width(JSContext*, JSValueConst, JSValueConst);
JSValue set_line_dash(JSContext*, JSValueConst, int, JSValueConst*);
// Magic 0: the cap, 1: the join.
JSValue get_line_shape(JSContext*, JSValueConst, int);
JSValue set_line_shape(JSContext*, JSValueConst, JSValueConst, int);
JSValue get_global_alpha(JSContext*, JSValueConst);
JSValue set_global_alpha(JSContext*, JSValueConst, JSValueConst);
JSValue get_composite(JSContext*, JSValueConst);
JSValue set_composite(JSContext*, JSValueConst, JSValueConst);

// Text (graphics_text.cpp). Magic 0: the alignment, 1: the baseline.
JSValue get_font(JSContext*, JSValueConst);
JSValue set_font(JSContext*, JSValueConst, JSValueConst);
JSValue get_text_setting(JSContext*, JSValueConst, int);
JSValue set_text_setting(JSContext*, JSValueConst, JSValueConst, int);
JSValue fill_text(JSContext*, JSValueConst, int, JSValueConst*);
JSValue measure_text(JSContext*, JSValueConst, int, JSValueConst*);

// Images and objects (graphics_images.cpp, graphics_draw.cpp).
JSValue draw_image(JSContext*, JSValueConst, int, JSValueConst*);
JSValue draw(JSContext*, JSValueConst, int, JSValueConst*);

// The script object of the host element, null without one (graphics_object.cpp).
JSValue get_canvas(JSContext*, JSValueConst);

// Saved state (graphics_state.cpp).
JSValue save(JSContext*, JSValueConst, int, JSValueConst*);
JSValue restore(JSContext*, JSValueConst, int, JSValueConst*);

// The transform the path keeps its place under (graphics_transforms.cpp).
JSValue scale(JSContext*, JSValueConst, int, JSValueConst*);
JSValue rotate(JSContext*, JSValueConst, int, JSValueConst*);
JSValue translate(JSContext*, JSValueConst, int, JSValueConst*);
JSValue transform(JSContext*, JSValueConst, int, JSValueConst*);
JSValue set_transform(JSContext*, JSValueConst, int, JSValueConst*);
JSValue reset_transform(JSContext*, JSValueConst, int, JSValueConst*);

// Layers (graphics_layers.cpp).
JSValue push_layer(JSContext*, JSValueConst, int, JSValueConst*);
JSValue pop_layer(JSContext*, JSValueConst, int, JSValueConst*);

}  // namespace qjs::graphics_members
