// The drawing surface. Painting, the script graphics classes and images draw only through
// this interface; each graphics back end implements it. The compound operations built from
// the back-end primitives (part tiling, nine-part images, capped lines, arcs, stars, rounded
// rectangles and the canvas text style) have their bodies here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "gool/affine_matrix.h"
#include "gool/color.h"
#include "gool/geom.h"
#include "tool/handle_word.h"
#include "tool/resource.h"
#include "tool/text/slice.h"
#include "tool/weak.h"

namespace html {
class element;
class style;
}

namespace gool {

class application;
class brush;
class clip_guard;
class layer_filter;
class image;
class linear_brush;
class path;
class radial_brush;
class text_layout;

// One end of a line drawn with draw_line_with_caps.
struct line_end_cap {
  enum kind_code : int { none = 0, arrow = 1, circle = 2 };
  int kind = none;
  float width = 0;
  float length = 0;
};

// How a nine-part image is cut and how its middle slices fill their places: margins in
// source pixels; a mode of 2 stretches, any other tiles.
struct nine_part {
  enum : int { stretch = 2 };
  int left = 0, top = 0, right = 0, bottom = 0;
  int center_mode = 0, horizontal_mode = 0, vertical_mode = 0;
};

// The top record of the back end's state stack: the layers opened in it, the canvas text
// style, and the global alpha and composite operation code that fills, strokes and images
// are drawn with. Destroying it releases the style.
struct state_record {
  state_record() = default;
  state_record(const state_record&) = delete;
  state_record& operator=(const state_record&) = delete;
  ~state_record();
  // Takes the other's values, the style referenced.
  void copy_from(const state_record& o);

  int layer_count = 0;
  html::style* text_style = nullptr;  // counted
  float global_alpha = 1;
  static constexpr int32_t composite_not_set = INT32_MIN;
  int32_t composite_operation = composite_not_set;
};

// Draws one rectangle's worth of an image part (made by make_image_drawer).
using image_drawer = std::function<void(const rect& destination)>;

class graphics : public tool::resource_x<graphics>, public tool::weakable, public tool::handle_word {
public:
  virtual void clear_counter() = 0;
  // Closes every saved state and every layer.
  virtual void unwind_all();
  virtual void* get_native_target() { return nullptr; }
  virtual void set_tags(uint32_t) {}
  virtual uint32_t get_tags() const { return 0; }
  virtual void set_scale(float scale) = 0;
  virtual float get_scale() const = 0;
  // A surface that records commands forgets, or draws again under the identity transform, what
  // it recorded for the previous frame; surfaces over pixels keep them and do nothing.
  virtual void drop_retained_content() {}
  virtual void draw_retained_content() {}
  // A recording surface forgets its image's previous recording, or draws it into the one it
  // makes; other surfaces do nothing.
  virtual void discard_recording() {}
  virtual void replay_recording() {}
  virtual bool is_gdi() const { return false; }
  virtual void clear_rect(const rect&) {}
  virtual void set_text_cleartype() = 0;
  virtual void set_text_grayscale() = 0;
  virtual bool is_text_cleartype() const = 0;
  virtual bool is_transparent_target() const = 0;
  virtual bool is_bitmap_target() const { return false; }
  virtual void resize(size) {}

  virtual void tile_image(image* img, const rect& destination, point offset) = 0;
  // Tiles the source part over destination; offset shifts the tiling, a tile size with a
  // non-positive number means the part's own size.
  virtual void tile_image_part(image* img, const rect& destination, const rect& part, point offset, size tile);
  virtual void fill_rect_brush(const rectf& r, brush* b) = 0;
  virtual void fill_path_image(path* p, image* img) = 0;
  virtual void fill_path_color(path* p, argb color) = 0;
  virtual void fill_round_rect_color(const rectf& r, sizef radii, argb color) = 0;
  // color is straight (not premultiplied) ARGB.
  virtual void fill_rect_color(const rect& r, argb color) = 0;
  virtual image_drawer make_image_drawer(image* img, const rect& part) = 0;
  virtual void stroke_path_color(path* p, argb color, float width) = 0;
  virtual void draw_text_layout_at(text_layout* layout, pointf origin) = 0;
  // Draws the laid-out text with its top-left corner at origin, in the colour unless it is 0
  // (then in the colour it was last drawn in, else its style's).
  virtual void draw_text_layout(text_layout* layout, pointf origin, argb color);
  // The whole image at its own size, or stretched over destination; these end in
  // draw_image_opacity unless a back end has its own (graphics_images.cpp).
  virtual void draw_image_at(image* img, pointf at);
  virtual void draw_image_at_int(image* img, point at, uint8_t opacity = 255);
  // Path and stock images draw themselves in the current style's colours.
  virtual void draw_image_in_rect(image* img, const rectf& destination);
  virtual void draw_image_in_rect_int(image* img, const rect& destination);
  // Stretches the source part of the image over destination.
  virtual void draw_image_part(image* img, const rectf& destination, const rect& source, uint8_t opacity = 255);
  // Dashes of length dash along the rectangle's middle, one every period pixels (0: twice the
  // dash), the rectangle's thickness wide; the pattern starts phase thicknesses in (unset: 0).
  static constexpr int dash_phase_unset = INT32_MIN;
  virtual void draw_dashes_vertical(const rect& r, argb color, int dash, int period = 0, int phase = dash_phase_unset) = 0;
  virtual void draw_dashes_horizontal(const rect& r, argb color, int dash, int period = 0,
                                      int phase = dash_phase_unset) = 0;
  virtual void draw_line_with_caps(pointf start, pointf end, const line_end_cap& start_cap, const line_end_cap& end_cap);
  virtual void draw_line(pointf start, pointf end) = 0;
  virtual void draw_line_color(pointf start, pointf end, argb color, float width) = 0;
  virtual tool::handle<path> create_path() = 0;
  virtual application* get_application() = 0;

  virtual void push_clip_path(path* p) = 0;
  virtual void push_clip_rect(const rect& r) = 0;
  virtual void pop_clip() = 0;
  virtual int get_image_interpolation() const { return 0; }
  virtual void set_image_interpolation(int) {}
  virtual void set_offset(point offset) = 0;
  // True when the transform has a fractional scale or offset, so pixel edges may seam.
  virtual bool is_transform_unaligned() const { return false; }
  virtual bool set_antialiasing(bool) { return false; }
  // The top record of the state stack.
  virtual state_record& layer_count_ref() = 0;
  virtual int state_depth() const = 0;
  // Returns the level to give pop_to_level later.
  virtual int save_state() = 0;
  virtual void restore_state() = 0;
  virtual void push_clip_shape(path*) {}
  virtual void push_rect_layer(const rect&, uint8_t /*opacity*/) {}
  // The mask over area: its alpha, or with luminance its luminance (times its alpha), scales
  // what is drawn, and the opacity scales the whole layer.
  virtual void push_mask_layer(image* mask, const rect& area, bool luminance, uint8_t opacity) = 0;
  virtual void push_path_layer(path* p, uint8_t opacity) = 0;
  virtual void push_filter_layer(const rect& area, tool::resource* filter) = 0;
  virtual void pop_layer() = 0;
  virtual int layer_depth() const = 0;
  // Unwinds saved states, closing the layers each opened, down to a level save_state gave;
  // returns the depth reached.
  int pop_to_level(int level);
  // Closes the layers counted in the top state record.
  void pop_counted_layers();

  virtual void set_line_cap(int cap) = 0;
  virtual int get_line_cap() const = 0;
  virtual void set_line_join(int join, float miter_limit) = 0;
  virtual int get_line_join() const = 0;
  virtual int get_dash_style() const = 0;
  virtual void set_dash_style(int style) = 0;
  virtual void set_dash_pattern(tool::slice<float>, float /*offset*/) {}
  // The brush applies itself through the setters below; none drops the fill.
  virtual void set_fill_brush(brush* b);
  virtual void set_fill_image(image* img) = 0;
  virtual void set_fill_radial_gradient(radial_brush* b) = 0;
  virtual void set_fill_linear_gradient(linear_brush* b) = 0;
  // No colour (nullopt) leaves figures unfilled.
  virtual void set_fill_color(std::optional<argb> color) = 0;
  virtual std::optional<argb> get_fill_color() const = 0;
  virtual std::optional<argb> get_stroke_color() const = 0;
  // The brush applies itself through the setters below; none drops the stroke.
  virtual void set_stroke(brush* b);
  virtual void set_stroke_radial_gradient(radial_brush* b) = 0;
  virtual void set_stroke_linear_gradient(linear_brush* b) = 0;
  // No colour (nullopt) leaves figures unstroked.
  virtual void set_stroke_color(std::optional<argb> color) = 0;
  virtual void set_stroke_width(float width) = 0;
  // The canvas text style, kept in the top state record.
  virtual void set_text_style(html::style* style);
  virtual html::style* get_text_style();

  // Figures: fill and stroke say whether the figure is filled with the fill and outlined with
  // the stroke. An arc takes them the other way round, as its callers pass them.
  virtual void ellipse(pointf centre, sizef radii, bool fill, bool stroke) = 0;
  virtual void arc(pointf centre, sizef radii, float start, float sweep, bool stroke, bool fill);
  virtual void star(pointf centre, sizef radii1, sizef radii2, float start, int rays, bool fill, bool stroke);
  // Corner radii in the order top-left, top-right, bottom-right, bottom-left.
  virtual void rounded_rectangle(pointf origin, sizef sz, const sizef radii[4], bool fill, bool stroke);
  virtual void rectangle(pointf origin, sizef sz, bool fill, bool stroke) = 0;
  // A closed even-odd figure through the vertices, drawn as a path; nothing for none.
  virtual void polygon(tool::slice<pointf> vertices, bool fill, bool stroke);
  virtual void draw_path(path* p, bool fill, bool stroke) = 0;
  virtual void draw_image_part_f(image* img, const rectf& destination, const rectf& source, uint8_t opacity = 255) = 0;

  virtual affine_matrix get_transform() const = 0;
  virtual void multiply_transform(const affine_matrix& m) = 0;
  virtual void set_transform(const affine_matrix& m) = 0;
  virtual void translate(pointf by) = 0;
  virtual void rotate(float radians, pointf origin) = 0;
  virtual void scale(sizef by, pointf origin) = 0;
  virtual void skew(sizef by, pointf origin) = 0;
  // The rectangle's two corners converted, its size taken positive; lengths by the diagonal of
  // a square of that side (graphics_conversions.cpp).
  virtual rectf world_to_screen_rect(const rectf& r) const;
  virtual float world_to_screen_length(float length) const;
  virtual void world_to_screen_points(tool::tslice<pointf> points) const = 0;
  virtual float screen_to_world_length(float length) const;
  virtual void screen_to_world_points(tool::tslice<pointf> points) const = 0;

  virtual void draw_image_opacity(image* img, const rectf& destination, const rect& source, uint8_t opacity) = 0;
  virtual void draw_image_nine_part(image* img, const rect& destination, const nine_part& parts, const rect& source);
  virtual void release_hook() {}

  // Vector images drawn inside an element take their colours from it: element painting sets
  // these for the element in hand (both null outside element painting).
  const html::element* current_element = nullptr;
  const html::style* current_style = nullptr;
  // Sets the fill and stroke from the current style for an image of that size: the stroke in
  // the element's colour, the fill too when `filled`; opacity scales both. Returns the stroke
  // width in device pixels.
  float set_paint_from_style(sizef image_size, bool filled, uint8_t opacity, float scale);

  // ---- Element painting (gool/paint_guards.h) ----
  // The visible area in graphics coordinates; clip guards narrow it while they are open.
  rect clip_box{};
  // The innermost open clip guard, and the outlines counted while none is open.
  clip_guard* clip_guard_top = nullptr;
  int outline_count = 0;
  // Set while a backdrop is rendered: elements with a backdrop filter are left out of it.
  bool drawing_backdrop = false;
  // The root element this surface draws for its view; popup roots are left to their windows.
  const html::element* drawn_root = nullptr;
  // Pushes a layer over the area at the opacity, its content through the filter when one is
  // given; counted in the top state's layers. False when the back end pushed nothing.
  bool begin_filter_layer(const rect& area, uint8_t opacity, layer_filter* filter);
  // ---- end of element painting ----
};

// The back-end code of a back-end name ("raster" 1, "direct2d" 3, ...), 0 when unknown.
int backend_code_of(tool::chars name);

}  // namespace gool
