// The Direct2D drawing surface: gool::graphics realised on one render target. The current
// drawing state (brushes, stroke settings, opacity, the layers opened in it) lives in a record
// that save_state copies and restore_state moves back; the transform is always the target's.
// Gradient brushes are made once per surface and kept in caches; device copies of bitmaps
// follow the bitmaps' change counts.
#pragma once

#include <d2d1.h>
#include <d2d1_3.h>
#include <dwrite.h>

#include <memory>
#include <vector>

#include "gool/brush.h"
#include "gool/filter_graph.h"
#include "gool/graphics.h"
#include "tool/os/com_asset.h"

namespace gool {
class bitmap;
}

namespace d2d {

class application;
class device_bitmap_link;
class path;

// A 0xAARRGGBB word as Direct2D's straight-alpha colour.
D2D1_COLOR_F brush_color(gool::argb c);

class graphics : public gool::graphics {
public:
  explicit graphics(bool transparent_target);
  ~graphics() override;
  void before_final_release() override;

  // The target this surface draws on (its creator sets it).
  void set_target(ID2D1RenderTarget* target);
  ID2D1RenderTarget* target() const { return target_.ptr(); }
  // The target's colour-glyph face, queried on first use and dropped with the target; null when
  // the target has none.
  ID2D1DeviceContext4* device_context4();

  // gool::graphics
  void clear_counter() override { counter_ = 0; }
  void* get_native_target() override { return target_.ptr(); }
  void set_tags(uint32_t tag) override;
  uint32_t get_tags() const override;
  void set_scale(float s) override;
  float get_scale() const override { return scale_; }
  void clear_rect(const gool::rect& r) override;
  void set_text_cleartype() override;
  void set_text_grayscale() override;
  bool is_text_cleartype() const override;
  bool is_transparent_target() const override { return transparent_; }

  void tile_image(gool::image* img, const gool::rect& destination, gool::point offset) override;
  void fill_rect_brush(const gool::rectf& r, gool::brush* b) override;
  void fill_path_image(gool::path* p, gool::image* img) override;
  void fill_path_color(gool::path* p, gool::argb color) override;
  void fill_round_rect_color(const gool::rectf& r, gool::sizef radii, gool::argb color) override;
  void fill_rect_color(const gool::rect& r, gool::argb color) override;
  gool::image_drawer make_image_drawer(gool::image* img, const gool::rect& part) override;
  void stroke_path_color(gool::path* p, gool::argb color, float width) override;
  void draw_text_layout_at(gool::text_layout* layout, gool::pointf origin) override {
    draw_text_layout(layout, origin, 0);
  }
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
  int get_image_interpolation() const override;
  void set_image_interpolation(int mode) override;
  void set_offset(gool::point offset) override;
  bool is_transform_unaligned() const override;
  bool set_antialiasing(bool on) override;
  gool::state_record& layer_count_ref() override { return state_.record; }
  int state_depth() const override { return int(saved_.size()); }
  int save_state() override;
  void restore_state() override;
  void push_clip_shape(gool::path* p) override;
  void push_rect_layer(const gool::rect& r, uint8_t opacity) override;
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
  void rectangle(gool::pointf origin, gool::sizef sz, bool fill, bool stroke) override;
  void draw_path(gool::path* p, bool fill, bool stroke) override;
  void draw_image_part_f(gool::image* img, const gool::rectf& destination, const gool::rectf& source,
                         uint8_t opacity = 255) override;
  void draw_text_layout(gool::text_layout* layout, gool::pointf origin, gool::argb color) override;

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
  int backend_kind() const { return 3; }
  void clear_brush_caches();
  // The Direct2D copy of a bitmap on this target, made or refreshed when the pixels changed;
  // null for a bitmap without pixels or larger than the target allows.
  ID2D1Bitmap* device_bitmap_of(gool::bitmap* b);
  // A device bitmap drawn on this surface's device becomes the bitmap's copy here, current for
  // its pixels as they are now (the pixels themselves stay as they were).
  void keep_device_bitmap(gool::bitmap* b, com::asset<ID2D1Bitmap> device);
  // The bitmap's copy on this surface when it is current, else null; never uploads.
  ID2D1Bitmap* current_device_bitmap(gool::bitmap* b);
  // A glyph run in a colour, and with a halo of a radius (text shadows): n = the radius
  // rounded, n + 1 fills and n strokes of widths 1 to n in the colour faded by n.
  void draw_glyph_run(const DWRITE_GLYPH_RUN& run, DWRITE_MEASURING_MODE mode, gool::pointf origin, gool::argb color);
  void draw_glyph_run_with_halo(const DWRITE_GLYPH_RUN& run, DWRITE_MEASURING_MODE mode, gool::pointf origin,
                                gool::argb color, float radius);
  // Numbers the surface among all surfaces of the process, for the bitmaps' device links.
  uint64_t surface_serial();

  // While it lives, drawing goes into an offscreen target of the surface's size; when it ends,
  // that is composed onto the surface by the state's composite operation: a composite mode of
  // DrawImage, or the Blend effect over a copy of what the surface holds. With `faded` (for
  // drawing whose brushes do not carry it) the state's global alpha is applied first. Nothing
  // happens for plain source-over, without a target, or inside another scope
  // (graphics_composite.cpp).
  class composite_scope {
  public:
    explicit composite_scope(graphics& g, bool faded = false);
    ~composite_scope();
    composite_scope(const composite_scope&) = delete;
    composite_scope& operator=(const composite_scope&) = delete;

  private:
    void compose(ID2D1Bitmap* content);
    graphics& g_;
    float alpha_ = 1;
    com::asset<ID2D1RenderTarget> surface_;
    com::asset<ID2D1BitmapRenderTarget> offscreen_;
  };

protected:
  struct state {
    gool::state_record record;
    com::asset<ID2D1DrawingStateBlock> block;
    com::asset<ID2D1StrokeStyle> stroke_style;
    com::asset<ID2D1Brush> stroke_brush;
    float stroke_width = 0;
    com::asset<ID2D1Brush> fill_brush;
    int dash_style = 0;
    // In user units; the stroke style takes them in stroke widths.
    std::vector<float> dash_pattern;
    float dash_offset = 0;
    int line_cap = 0;
    int line_join = 0;
    float miter_limit = 0;
    void copy_from(const state& o);
  };

  ID2D1Factory* factory() const;
  com::asset<ID2D1Brush> make_solid_brush(gool::argb color);
  // The surface's one brush for the colour operations, set to the colour; null without a
  // target. (Brushes kept in the state are made apart with make_solid_brush.)
  ID2D1Brush* color_brush(gool::argb color);
  ID2D1StrokeStyle* current_stroke_style();
  // Flat caps, square dash caps, miter joins, solid: made once per surface.
  ID2D1StrokeStyle* plain_stroke_style();
  // Round caps for the halo's strokes, made once per surface.
  ID2D1StrokeStyle* halo_stroke_style();
  // A solid stroke style of the caps kept in the slot, made on first use.
  ID2D1StrokeStyle* kept_stroke_style(com::asset<ID2D1StrokeStyle>& slot, D2D1_CAP_STYLE cap);
  // The custom dashes of a dashed border run, in units of its thickness: dashes of `dash`
  // pixels every `period` (twice the dash when not longer), starting at `phase`; the caps add
  // half a thickness at each end. Made for one run.
  com::asset<ID2D1StrokeStyle> dash_run_stroke_style(float thickness, int dash, int period, int phase);
  void draw_dash_run(gool::pointf from, gool::pointf to, float thickness, gool::argb color, int dash, int period,
                     int phase);
  // The brushes of the state with the state's global alpha applied; null when there is none.
  ID2D1Brush* fill_brush();
  ID2D1Brush* stroke_brush();
  com::asset<ID2D1Brush> get_linear_gradient_brush(gool::linear_brush* b);
  void set_gradient_fill(com::asset<ID2D1Brush> brush, const gool::affine_matrix& transform);
  com::asset<ID2D1Brush> get_radial_gradient_brush(gool::radial_brush* b);
  com::asset<ID2D1Brush> get_image_brush(gool::image* img, D2D1_EXTEND_MODE extend);
  // The bitmap's link for this surface, a new empty one in its ring when it has none (the
  // ring's oldest link gives way).
  device_bitmap_link* link_of(gool::bitmap* b);
  void push_layer(const D2D1_RECT_F& bounds, ID2D1Geometry* mask, float opacity, ID2D1Brush* opacity_brush);

  com::asset<ID2D1RenderTarget> target_;
  com::asset<ID2D1DeviceContext4> device_context4_;
  state state_;
  std::vector<std::unique_ptr<state>> saved_;

private:
  struct layer_entry {
    com::asset<ID2D1Layer> layer;  // null: an axis-aligned clip
    // A filter layer's: the target to return to, the chain's output (null: the content as
    // drawn, when the chain could not be built) and where it goes.
    com::asset<ID2D1RenderTarget> saved_target;
    com::asset<ID2D1Image> content;
    com::asset<ID2D1Effect> filter_output;
    gool::point origin{};
  };
  // Redirects drawing into an offscreen target of the area; false when none can be made.
  bool begin_offscreen(layer_entry& entry, const gool::rect& area, const gool::layer_filter& filter);
  template <class Brush>
  struct gradient_entry {
    uint32_t hash;
    tool::handle<Brush> key;  // a copy of the brush value
    com::asset<ID2D1Brush> brush;
  };
  // Full, it replaces its oldest entry in place: a ring, so that a miss moves nothing.
  template <class Brush>
  struct gradient_cache {
    std::vector<gradient_entry<Brush>> entries;
    size_t oldest = 0;
  };

  bool transparent_;
  bool compositing_ = false;
  int counter_ = 0;
  float scale_ = 1.0f;
  int text_mode_ = 255;
  gool::point offset_{};
  int interpolation_ = D2D1_BITMAP_INTERPOLATION_MODE_LINEAR;
  std::vector<layer_entry> layers_;
  gradient_cache<gool::linear_brush> linear_cache_;
  gradient_cache<gool::radial_brush> radial_cache_;
  com::asset<ID2D1StrokeStyle> plain_stroke_style_;
  com::asset<ID2D1StrokeStyle> halo_stroke_style_;
  com::asset<ID2D1SolidColorBrush> color_brush_;
  uint64_t serial_ = 0;
};

}  // namespace d2d
