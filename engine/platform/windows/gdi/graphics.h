// The GDI+ drawing surface: gool::graphics realised on one GDI+ graphics object. The drawing
// state (fill, stroke settings and the pen made from them, the layers opened in it) lives in a
// record that save_state copies, beside a GDI+ saved state, and restore_state moves back.
// GDI+ has no layers: each is an offscreen bitmap that becomes the target until it is popped
// and composited (graphics_layers.cpp).
#pragma once

#include <memory>
#include <vector>

#include "gool/bitmap.h"
#include "gool/brush.h"
#include "gool/graphics.h"
#include "platform/windows/gdi/gdiplus_object.h"

namespace gdi {

class path;

// The GDI+ bitmap over a gool::bitmap's pixels, kept in the bitmap until its pixels change;
// a blank one of its size when the pixels cannot be had.
tool::handle<bitmap_object> bitmap_of(gool::bitmap* b);
// A brush tiling the whole image from the surface's origin; null when the image gives no pixels.
tool::handle<brush_object> texture_brush(gool::image* img);
// The rectangle as GDI+ takes one, a corner and a size taken positive; a size past the int range
// (edges at both ends of it) is held at its end.
Gdiplus::Rect gdiplus_rect(const gool::rect& r);

class graphics : public gool::graphics {
public:
  // Quality: 1 high; 0 and 255 (not set) low.
  graphics(tool::handle<graphics_object> target, uint8_t quality, bool transparent_target);
  ~graphics() override;
  void before_final_release() override;

  // Over a device context (a window's or a printer's).
  static tool::handle<graphics> create_for_dc(HDC dc);
  // Over a GDI+ bitmap, always cleared to the colour.
  static tool::handle<graphics> create_for_bitmap(tool::handle<bitmap_object> bitmap, gool::argb clear_color);

  // gool::graphics
  void clear_counter() override {}
  void set_scale(float s) override { scale_ = s; }
  float get_scale() const override { return scale_; }
  bool is_gdi() const override { return true; }
  void set_text_cleartype() override { text_mode_ = 1; }
  void set_text_grayscale() override { text_mode_ = 255; }
  bool is_text_cleartype() const override { return text_mode_ == 255 ? !transparent_ : text_mode_ != 0; }
  bool is_transparent_target() const override { return transparent_; }

  void tile_image(gool::image* img, const gool::rect& destination, gool::point origin) override;
  void fill_rect_brush(const gool::rectf& r, gool::brush* b) override;
  void fill_path_image(gool::path* p, gool::image* img) override;
  void fill_path_color(gool::path* p, gool::argb color) override;
  void fill_round_rect_color(const gool::rectf& r, gool::sizef radii, gool::argb color) override;
  void fill_rect_color(const gool::rect& r, gool::argb color) override;
  gool::image_drawer make_image_drawer(gool::image* img, const gool::rect& part) override;
  void stroke_path_color(gool::path* p, gool::argb color, float width) override;
  // Text reaches this back end as glyphs drawn by the window, not as layouts.
  void draw_text_layout_at(gool::text_layout*, gool::pointf) override {}
  void draw_dashes_vertical(const gool::rect& r, gool::argb color, int dash, int period = 0,
                            int phase = dash_phase_unset) override;
  void draw_dashes_horizontal(const gool::rect& r, gool::argb color, int dash, int period = 0,
                              int phase = dash_phase_unset) override;
  void draw_line(gool::pointf start, gool::pointf end) override;
  void draw_line_color(gool::pointf start, gool::pointf end, gool::argb color, float width) override;
  tool::handle<gool::path> create_path() override;
  gool::application* get_application() override;

  void push_clip_path(gool::path* p) override;
  void push_clip_rect(const gool::rect& r) override;
  void pop_clip() override;
  void set_offset(gool::point offset) override;
  bool set_antialiasing(bool on) override;
  gool::state_record& layer_count_ref() override { return state_.record; }
  int state_depth() const override { return int(saved_.size()); }
  int save_state() override;
  void restore_state() override;
  void push_rect_layer(const gool::rect& area, uint8_t opacity) override;
  void push_mask_layer(gool::image* mask, const gool::rect& area, bool luminance, uint8_t opacity) override;
  void push_path_layer(gool::path* p, uint8_t opacity) override;
  void push_filter_layer(const gool::rect& area, tool::resource* filter) override;
  void pop_layer() override;
  int layer_depth() const override { return int(layers_.size()); }

  void set_line_cap(int cap) override;
  int get_line_cap() const override { return state_.line_cap; }
  void set_line_join(int join, float miter_limit) override;
  int get_line_join() const override { return state_.line_join; }
  int get_dash_style() const override { return state_.dash_style; }
  void set_dash_style(int style) override;
  void set_dash_pattern(tool::slice<float> pattern, float offset) override;
  void set_fill_image(gool::image* img) override;
  void set_fill_radial_gradient(gool::radial_brush* b) override;
  void set_fill_linear_gradient(gool::linear_brush* b) override;
  void set_fill_color(std::optional<gool::argb> color) override;
  std::optional<gool::argb> get_fill_color() const override;
  std::optional<gool::argb> get_stroke_color() const override;
  void set_stroke_radial_gradient(gool::radial_brush* b) override;
  void set_stroke_linear_gradient(gool::linear_brush* b) override;
  void set_stroke_color(std::optional<gool::argb> color) override;
  void set_stroke_width(float width) override;

  void ellipse(gool::pointf centre, gool::sizef radii, bool fill, bool stroke) override;
  void arc(gool::pointf centre, gool::sizef radii, float start, float sweep, bool stroke, bool fill) override;
  void rectangle(gool::pointf origin, gool::sizef sz, bool fill, bool stroke) override;
  void draw_path(gool::path* p, bool fill, bool stroke) override;
  void draw_image_part_f(gool::image* img, const gool::rectf& destination, const gool::rectf& source,
                         uint8_t opacity = 255) override;

  gool::affine_matrix get_transform() const override;
  void multiply_transform(const gool::affine_matrix& m) override;
  void set_transform(const gool::affine_matrix& m) override;
  void translate(gool::pointf by) override;
  void rotate(float radians, gool::pointf origin) override;
  void scale(gool::sizef by, gool::pointf origin) override;
  void skew(gool::sizef by, gool::pointf origin) override;
  void world_to_screen_points(tool::tslice<gool::pointf> points) const override;
  void screen_to_world_points(tool::tslice<gool::pointf> points) const override;
  void draw_image_opacity(gool::image* img, const gool::rectf& destination, const gool::rect& source,
                          uint8_t opacity) override;

  // The surface's own operations.
  int backend_kind() const { return 1; }
  GpGraphics* target() const { return target_ ? target_->get() : nullptr; }
  // A caller's GDI+ call on the target, its failure kept as the surface's own are.
  bool check_call(Gdiplus::Status status) { return check(status); }
  // Page unit and the quality modes; after construction, clips and every layer change.
  void apply_render_settings();
  // The pen of the stroke settings, made on first need and kept until one changes; null when
  // there is no usable stroke.
  GpPen* current_pen();

protected:
  struct state {
    gool::state_record record;
    Gdiplus::GraphicsState token = 0;
    float stroke_width = 0;
    tool::handle<brush_object> stroke_brush;
    int line_cap = 0;
    int line_join = 0;
    int dash_style = 0;
    // Divided by the stroke width current when they were set.
    std::vector<float> dash_pattern;
    float dash_offset = 0;
    tool::handle<pen_object> pen;
    tool::handle<brush_object> fill_brush;
    void copy_from(const state& o);
  };

  // A GDI+ call on the target; its failure is kept in the target's holder.
  bool check(Gdiplus::Status status) { return target_ && target_->check(status); }
  bool fill_usable() const { return bool(state_.fill_brush); }
  bool stroke_usable() const { return state_.stroke_brush && state_.stroke_width > 0; }
  // A gradient brush for the brush value by its kind; null for other kinds.
  tool::handle<brush_object> gradient_brush_of(gool::brush* b);
  void set_stroke_brush(tool::handle<brush_object> brush);
  // Fills, then outlines, the shape with the state's brush and pen as the flags allow.
  template <class Fill, class Outline>
  void draw_shape(bool fill, bool stroke, Fill fill_with, Outline outline_with);
  // Dashes of the thickness across the rectangle, step apart, along one axis.
  void draw_dashes(const gool::rect& r, gool::argb color, int thickness, int step, bool vertical);

  tool::handle<graphics_object> target_;
  state state_;
  std::vector<std::unique_ptr<state>> saved_;

private:
  struct layer {
    Gdiplus::GraphicsContainer container = 0;
    tool::handle<bitmap_object> bitmap;  // none: an opaque filter layer
    tool::handle<graphics_object> saved_target;
    gool::point origin{};  // on the device
    gool::affine_matrix outer;  // the target's transform when the layer was opened
    uint8_t opacity = 255;
    tool::handle<path> clip_path;
    tool::handle<gool::bitmap> mask;
    bool mask_luminance = false;
  };
  // Redirects drawing into a new offscreen bitmap of the size at the origin.
  bool open_offscreen(layer& l, gool::point origin, gool::size size, uint8_t opacity);
  // An offscreen layer over the world area, clipped to it, pushed: over the part of it the
  // target's clip shows, or the whole area.
  void open_clipped_offscreen(layer& l, const Gdiplus::RectF& area, uint8_t opacity, bool whole);
  struct layer_area {
    Gdiplus::RectF world;
    gool::rect device;
  };
  layer_area seen_area(const Gdiplus::RectF& bounds, bool whole);
  void finish_layer(layer& l);

  bool transparent_;
  uint8_t quality_;
  int text_mode_ = 255;
  float scale_ = 1.0f;
  gool::point offset_{};
  std::vector<layer> layers_;
};

// Draws into a gool::bitmap; its pixels go back into the bitmap when the surface goes.
class bitmap_bits_graphics : public graphics {
public:
  // Cleared to the colour unless it is gool::application::keep_bitmap_content; null when no
  // GDI+ graphics can be made over the bitmap.
  static tool::handle<gool::graphics> create(gool::bitmap* target, gool::argb clear_color, uint8_t quality);
  void before_final_release() override;
  bool is_bitmap_target() const override { return true; }

private:
  bitmap_bits_graphics(tool::handle<graphics_object> g, gool::bitmap* target, uint8_t quality, bool transparent);

  tool::handle<gool::bitmap> bitmap_;
  tool::handle<bitmap_object> pixels_;
};

}  // namespace gdi
