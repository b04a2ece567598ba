// What the flat interface's opaque objects hold. Geometry is kept as the Direct2D layer keeps
// it and reaches cairo through its device-limit checks; colours become cairo sources here.
#pragma once

#include <cairo.h>

#include <memory>
#include <vector>

#include "d2d/geometry/path_data.h"
#include "gdi/gdi_objects.h"
#include "gdiplus.h"

struct GpMatrix {
  winapi::d2d::affine m;
};

struct GpImage {
  int width = 0, height = 0;
  Gdiplus::PixelFormat format = Gdiplus::PixelFormat32bppPARGB;
  std::vector<BYTE> own;
  // Wraps the caller's memory or `own`; a texture brush holds a reference of its own.
  cairo_surface_t* surface = nullptr;
  bool locked = false;
  ~GpImage() { cairo_surface_destroy(surface); }
};

struct GpPath {
  winapi::d2d::path_data data;
  // Whether the next segment continues the last figure.
  bool open = false;
};

struct GpBrush {
  Gdiplus::BrushType type = Gdiplus::BrushTypeSolidColor;
  ARGB color = 0;
  // Gradients: the line from `from` to `to`, or the ellipse of `box` around `centre`, in the
  // brush's own space, which `transform` maps into world space.
  winapi::d2d::point from, to, centre;
  winapi::d2d::point box_origin, box_size;
  std::vector<ARGB> colors;
  std::vector<REAL> positions;
  Gdiplus::WrapMode wrap = Gdiplus::WrapModeTile;
  winapi::d2d::affine transform;
  cairo_surface_t* texture = nullptr;
  GpBrush() = default;
  // Copies share the texture's pixels, which nothing changes after the brush is made.
  GpBrush(const GpBrush& other) : GpBrush() { *this = other; }
  GpBrush& operator=(const GpBrush& other);
  ~GpBrush() { cairo_surface_destroy(texture); }
};

struct GpPen {
  GpBrush brush;
  REAL width = 1;
  Gdiplus::LineCap start_cap = Gdiplus::LineCapFlat, end_cap = Gdiplus::LineCapFlat;
  Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
  REAL miter_limit = 10;
  Gdiplus::DashStyle dash_style = Gdiplus::DashStyleSolid;
  std::vector<REAL> dashes;
  REAL dash_offset = 0;
};

struct GpImageAttributes {
  REAL alpha = 1;
};

struct GpGraphics {
  struct saved {
    Gdiplus::GraphicsState token;
    winapi::d2d::affine world;
    Gdiplus::SmoothingMode smoothing;
    Gdiplus::PixelOffsetMode pixel_offset;
  };
  cairo_t* cr = nullptr;
  // A device context's pixels, kept alive while the graphics draws on them.
  std::shared_ptr<winapi::gdi::bitmap_object> dc_bitmap;
  winapi::d2d::affine world;
  // Device pixels of the graphics' origin (a device context's viewport origin), and the
  // pixels it may reach (a device context's clip), which no clip of its own widens.
  winapi::d2d::point origin;
  RECT visible{0, 0, 0, 0};
  Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeNone;
  Gdiplus::PixelOffsetMode pixel_offset = Gdiplus::PixelOffsetModeNone;
  std::vector<saved> saved_states;
  Gdiplus::GraphicsState next_token = 1;
  ~GpGraphics() { cairo_destroy(cr); }

  // World coordinates to cairo's device pixels, where pixel edges lie on integers: for clips,
  // which are whole pixels, and textures, whose pixels meet the surface's.
  winapi::d2d::affine to_pixels() const;
  // The same for drawing: without a half-pixel offset, pixel centres lie on integers.
  winapi::d2d::affine to_device() const;
  bool antialiased() const;
};

namespace winapi::gdiplus {

// Sets the brush as cr's source for figures given in device space (cr's matrix the identity).
void set_source(cairo_t* cr, const GpBrush& brush, const GpGraphics& g);
// Fills or strokes the figures given in world space; false when nothing finite is left.
GpStatus fill(GpGraphics& g, const GpBrush& brush, const d2d::path_data& data);
GpStatus stroke(GpGraphics& g, const GpPen& pen, const d2d::path_data& data);
// The figure of an arc of the ellipse in the box; with `pie` closed through the centre.
d2d::figure arc_figure(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep, bool pie);
d2d::path_data ellipse_data(REAL x, REAL y, REAL width, REAL height);

}  // namespace winapi::gdiplus
