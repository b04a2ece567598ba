// Graphics2D scripts drawn on an offscreen bitmap through the Direct2D layer, beside the same
// figure drawn through cairo's C API on an image surface of the same size: the two are
// compared pixel by pixel (premultiplied 0xAARRGGBB words on both sides).
#pragma once

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "gool/bitmap.h"
#include "platform/windows/application.h"
#include "value_script_fixture.h"
#include "xdomjs/values/graphics_object.h"

// Draws the reference figure on the cairo context.
using graphics2d_oracle = std::function<void(cairo_t*)>;

// A script, named, and the figure cairo draws for it.
struct graphics2d_case {
  const char* what;
  const char* script;
  graphics2d_oracle draw;
};

class Graphics2DScript : public ValueScript {
protected:
  static constexpr int side = 48;

  void TearDown() override {
    ValueScript::TearDown();
    mswin::application::release_instance();
  }

  // A new script graphics object over a white bitmap, published to the script as "g".
  void open_surface() {
    bitmap = new gool::bitmap({side, side}, true, true);
    gool::application* app = mswin::application::instance();
    ASSERT_TRUE(app);
    tool::handle<gool::graphics> surface = app->create_bits_graphics(bitmap.ptr(), 0xFFFFFFFF);
    ASSERT_TRUE(surface);
    surface->set_line_join(0, 4.0f);  // as the starting state of painters and canvases has it
    xg = new qjs::xgraphics(nullptr, nullptr, surface.ptr());
    publish("g", xg.ptr());
    on_surface_open();
  }
  // What a fixture gives every script besides "g".
  virtual void on_surface_open() {}
  // Paints each case's script on a fresh surface and compares its pixels with cairo's figure:
  // curves are flattened a little differently on the two sides, a few levels at their edges.
  template <size_t N>
  void expect_figures(const graphics2d_case (&cases)[N]) {
    for (const graphics2d_case& c : cases) {
      SCOPED_TRACE(c.what);
      std::string result = paint(c.script);
      EXPECT_EQ(result.find("throws"), std::string::npos) << result;
      EXPECT_EQ(differences(cairo_pixels(c.draw), 8), "");
    }
  }
  // A new Graphics object for the script graphics object, as the global of that name.
  void publish(const char* name, qjs::xgraphics* x) {
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_SetPropertyStr(ctx, global.get(), name, qjs::wrap_graphics(ctx, x));
  }
  // Runs the script on the surface and ends drawing, so the bitmap holds the pixels.
  std::string paint(const char* script) {
    open_surface();
    std::string r = run(script);
    xg->finish();
    return r;
  }
  // The figure through cairo on a white surface: its pixels.
  static std::vector<uint32_t> cairo_pixels(const graphics2d_oracle& draw) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr);
    cairo_surface_flush(s);
    std::vector<uint32_t> out(size_t(side) * side);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) out[size_t(y) * side + x] = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
  }
  uint32_t at(int x, int y) const { return bitmap->pixels()[size_t(y) * side + size_t(x)]; }
  static int channel_gap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
  }
  // Pixels further apart than the tolerance in some channel, described (the first few).
  std::string differences(const std::vector<uint32_t>& expected, int tolerance, int allowed = 0) const {
    std::string out;
    int count = 0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        uint32_t want = expected[size_t(y) * side + x], got = at(x, y);
        if (channel_gap(want, got) <= tolerance) continue;
        if (++count <= 4) {
          char line[80];
          snprintf(line, sizeof line, "(%d, %d) 0x%08x, cairo 0x%08x; ", x, y, got, want);
          out += line;
        }
      }
    if (count <= allowed) return "";
    return std::to_string(count) + " pixels differ: " + out;
  }

  tool::handle<gool::bitmap> bitmap;
  tool::handle<qjs::xgraphics> xg;
};
