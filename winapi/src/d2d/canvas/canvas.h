// The drawing behind every render target: a cairo context on the target's image surface for
// one BeginDraw/EndDraw session, the target's state (transform, antialiasing, tags,
// resolution), the stack of clips and layers, and the first failure of the session, which
// EndDraw answers. After a failure the session draws nothing more, as Direct2D does.
#pragma once

#include <cairo.h>

#include <vector>

#include "com/ref.h"
#include "d2d/geometry/path_data.h"
#include "d2d1_1.h"
#include "dwrite.h"

namespace winapi::d2d {

class brush_source;

}  // namespace winapi::d2d

namespace winapi::dwrite {
class font_face;
}  // namespace winapi::dwrite

namespace winapi::d2d {

// Device coordinates beyond this many pixels from the origin are cut away before they reach
// cairo: its 24.8 fixed-point coordinates wrap at about 8.4 million, and its antialiasing
// scan converter already loses polygons reaching about 98,000 pixels out. Three times the
// largest bitmap leaves room for any surface.
inline constexpr double device_limit = 49152;

class canvas;

// The face of every render target of the layer that gives its canvas (for copies out of it).
class canvas_holder {
 public:
  virtual canvas& held_canvas() = 0;

 protected:
  ~canvas_holder() = default;
};

class canvas {
 public:
  canvas(ID2D1Factory* factory, ID2D1Device* device, D2D1_PIXEL_FORMAT format, float dpi_x, float dpi_y);
  ~canvas();
  canvas(const canvas&) = delete;
  canvas& operator=(const canvas&) = delete;

  ID2D1Factory* factory() const { return factory_.get(); }
  ID2D1Device* device() const { return device_.get(); }
  D2D1_PIXEL_FORMAT format() const { return format_; }

  // The pixels drawn into; takes a reference. Null unbinds.
  void bind(cairo_surface_t* surface);
  cairo_surface_t* surface() const { return surface_; }
  D2D1_SIZE_U pixel_size() const;

  void begin_draw();
  HRESULT end_draw(D2D1_TAG* tag1, D2D1_TAG* tag2);
  bool drawing() const { return drawing_; }

  // Records a failure for EndDraw (the first one counts, with the tags set at the time).
  void fail(HRESULT error);
  // Whether a drawing call may draw: inside a session that has not failed. Outside a session
  // the call fails the target with D2DERR_WRONG_STATE.
  bool ready();

  // The target's state.
  D2D1_MATRIX_3X2_F transform{1, 0, 0, 1, 0, 0};
  D2D1_ANTIALIAS_MODE antialias = D2D1_ANTIALIAS_MODE_PER_PRIMITIVE;
  D2D1_TEXT_ANTIALIAS_MODE text_antialias = D2D1_TEXT_ANTIALIAS_MODE_DEFAULT;
  D2D1_TAG tag1 = 0, tag2 = 0;
  float dpi_x, dpi_y;
  // User space to device pixels: the transform, then the resolution.
  affine to_device() const;

  // Shapes in user space; `shape` maps the figures into user space.
  void fill_rect(const D2D1_RECT_F& rect, ID2D1Brush* brush);
  void fill(const path_data& data, const affine& shape, ID2D1Brush* brush, ID2D1Brush* opacity_brush = nullptr);
  void stroke(const path_data& data, const affine& shape, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style);
  // Geometries give their figures, or fail the target (an open path geometry).
  void fill_geometry(ID2D1Geometry* geometry, ID2D1Brush* brush, ID2D1Brush* opacity_brush);
  void stroke_geometry(ID2D1Geometry* geometry, ID2D1Brush* brush, float width, ID2D1StrokeStyle* style);
  void clear(const D2D1_COLOR_F* color);

  void draw_bitmap(ID2D1Bitmap* bitmap, const D2D1_RECT_F* destination, float opacity, cairo_filter_t filter,
                   const D2D1_RECT_F* source);
  // Composes the image with the operator; an unbounded one also changes the clip outside it.
  void draw_image(ID2D1Image* image, const D2D1_POINT_2F* offset, const D2D1_RECT_F* image_rect, cairo_filter_t filter,
                  cairo_operator_t op, bool unbounded);
  void draw_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run, ID2D1Brush* brush, DWRITE_MEASURING_MODE mode);
  // The glyphs' colour images of a colour-bitmap face, each strike image scaled to the em.
  void draw_color_bitmap_glyph_run(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN* run);

  void push_clip(const D2D1_RECT_F& rect, D2D1_ANTIALIAS_MODE mode);
  void pop_clip();
  void push_layer(const D2D1_LAYER_PARAMETERS& parameters, ID2D1Layer* layer);
  void pop_layer();

 private:
  struct stack_entry {
    bool layer = false;
    bool group = false;
    double opacity = 1;
    // A layer's opacity brush, placed as it was when the layer was pushed.
    com::ref<ID2D1Brush> mask;
    affine mask_to_device;
  };

  // The figures of one of this layer's geometries, or false after failing the target.
  bool figures_of_geometry(ID2D1Geometry* geometry, const path_data*& data, affine& shape);
  // The brush as one of this device's, or null after failing the target.
  brush_source* usable_brush(ID2D1Brush* brush);
  // Paints the path now in cr with the brush, applying what opacity the source could not.
  void paint_path(brush_source* brush, bool stroke);
  cairo_antialias_t cairo_antialias() const;
  void check_status();
  void pop_entry();
  void fill_glyph_outlines(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, ID2D1Brush* brush);
  // The strike images of a colour-bitmap face's glyphs scaled to the em: in colour, or as a
  // mask of the silhouette brush when there is one.
  void paint_strike_glyphs(D2D1_POINT_2F origin, const DWRITE_GLYPH_RUN& run, dwrite::font_face& face,
                           brush_source* silhouette);

  com::ref<ID2D1Factory> factory_;
  com::ref<ID2D1Device> device_;
  D2D1_PIXEL_FORMAT format_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool drawing_ = false;
  HRESULT error_ = S_OK;
  D2D1_TAG error_tag1_ = 0, error_tag2_ = 0;
  std::vector<stack_entry> stack_;
  // The last brush looked up, held so that its address cannot come back as another object.
  com::ref<ID2D1Brush> last_brush_;
  brush_source* last_brush_source_ = nullptr;
};

}  // namespace winapi::d2d
