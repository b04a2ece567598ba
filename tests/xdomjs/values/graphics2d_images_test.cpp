// Graphics2D "drawImage" in its three forms and "draw" of Path and Image objects, in pixels
// against the same figures drawn through cairo, with the global alpha (drawImage) and the
// image's own opacity (draw), and the calls that draw nothing.
#include "graphics2d_fixture.h"
#include "xdomjs/values/image_object.h"

namespace {

// An 8 x 8 image, its left half red and its right half blue.
class Graphics2DImages : public Graphics2DScript {
protected:
  // Runs at the end of open_surface, so each script that expect_figures paints gets a newly built
  // "img" along with its new "g".
  void on_surface_open() override {
    tool::handle<gool::bitmap> b(new gool::bitmap({8, 8}, true, true));
    tool::tslice<gool::argb> px = b->pixels_for_write();
    // The column is i % 8: i = 11 is row 1, column 3 and red, i = 12 is column 4 and blue.
    for (int i = 0; i < 64; ++i) px[i] = i % 8 < 4 ? 0xFFFF0000 : 0xFF0000FF;
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_SetPropertyStr(ctx, global.get(), "img", qjs::new_image_object(ctx, b.ptr(), tool::string()));
  }
};

// The same image through cairo, stretched over the rectangle with bilinear filtering.
void halves(cairo_t* cr, double x, double y, double w, double h, double alpha = 1) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      reinterpret_cast<uint32_t*>(data + row * cairo_image_surface_get_stride(s))[col] = col < 4 ? 0xFFFF0000 : 0xFF0000FF;
  cairo_surface_mark_dirty(s);
  cairo_save(cr);
  // The clip bounds the figure: a padded pattern covers the whole plane, so the paint below would
  // otherwise colour all of the surface.
  cairo_rectangle(cr, x, y, w, h), cairo_clip(cr);
  // Moving before scaling keeps x and y in the caller's units. For w = 32 the scale is 4, so the
  // halves meet at x + 16.
  cairo_translate(cr, x, y), cairo_scale(cr, w / 8, h / 8);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  // Samples past the border repeat the edge pixel; otherwise bilinear filtering would blend the
  // rim with transparency.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}
void solid(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b, double a = 1) {
  cairo_set_source_rgba(cr, r, g, b, a), cairo_rectangle(cr, x, y, w, h), cairo_fill(cr);
}
// The surface's miter limit of 4 counts half widths.
void outline(cairo_t* cr, double width) {
  // Cairo's limit is the miter length over the full line width, so 4 half widths become 2. The
  // triangles' 45 degree corners have a ratio of about 2.61 and are bevelled; the right angle has
  // 1.41 and stays pointed. The stroke uses up the current path.
  cairo_set_miter_limit(cr, 2), cairo_set_line_width(cr, width), cairo_set_source_rgb(cr, 0, 0, 1), cairo_stroke(cr);
}

TEST_F(Graphics2DImages, MatchCairo) {
  // drawImage follows globalAlpha, while draw takes only its own opacity: with globalAlpha 0.25
  // and opacity 0.5 the image is expected at 127 / 255, as 0.5 * 255 = 127.5 is cut to a byte. A
  // part taken from one half of the image has one colour, so a plain rectangle is its reference.
  // An empty lambda leaves the surface white.
  const graphics2d_case cases[] = {
      {"at a point in its own size", "g.drawImage(img, 10, 20)", [](cairo_t* cr) { halves(cr, 10, 20, 8, 8); }},
      {"into a rectangle", "g.drawImage(img, 4, 4, 32, 16)", [](cairo_t* cr) { halves(cr, 4, 4, 32, 16); }},
      {"a part into a rectangle", "g.drawImage(img, 4, 0, 4, 8, 10, 10, 16, 24)",
       [](cairo_t* cr) { solid(cr, 10, 10, 16, 24, 0, 0, 1); }},
      {"at the global alpha", "g.globalAlpha = 0.5; g.drawImage(img, 8, 8, 32, 32)",
       [](cairo_t* cr) { halves(cr, 8, 8, 32, 32, 0.5); }},
      {"under a translation", "g.translate(20, 4); g.drawImage(img, 0, 0)", [](cairo_t* cr) { halves(cr, 20, 4, 8, 8); }},
      {"too few numbers, another class or no numbers draw nothing",
       "g.drawImage(img, 10); g.drawImage('x', 1, 2); g.drawImage({}, 1, 2, 3, 4); g.drawImage(img, '1', '2');"
       " g.drawImage(img, NaN, 0); g.drawImage(img, 0, 0, Infinity, 4)",
       [](cairo_t*) {}},
      {"draw of an image with its options", "g.globalAlpha = 0.25; g.draw(img, { x: 8, y: 4, width: 32, height: 16, opacity: 0.5 })",
       [](cairo_t* cr) { halves(cr, 8, 4, 32, 16, 127.0 / 255); }},
      {"draw of an image at an opacity past 1 is opaque", "g.draw(img, { x: 8, y: 8, opacity: 1.5 }); g.draw(img, { x: 30, opacity: -1 })",
       [](cairo_t* cr) { halves(cr, 8, 8, 8, 8); }},
      {"draw of a part of an image", "g.draw(img, { x: 2, y: 2, width: 20, height: 20, srcX: 0, srcWidth: 4 })",
       [](cairo_t* cr) { solid(cr, 2, 2, 20, 20, 1, 0, 0); }},
      {"draw of a path fills and strokes", "g.fillStyle = 'red'; g.strokeStyle = 'blue'; g.lineWidth = 4;"
       " g.draw(new Graphics.Path('M 8 8 L 30 8 L 30 30 Z'), undefined)",
       [](cairo_t* cr) {
         cairo_move_to(cr, 8, 8), cairo_line_to(cr, 30, 8), cairo_line_to(cr, 30, 30), cairo_close_path(cr);
         // The fill keeps the path for the outline, which goes on top and covers the inner 2
         // pixels of the red.
         cairo_set_source_rgb(cr, 1, 0, 0), cairo_fill_preserve(cr), outline(cr, 4);
       }},
      {"draw of a path only strokes, moved", "g.strokeStyle = 'blue'; g.lineWidth = 4;"
       " g.draw(new Graphics.Path('M 8 8 L 30 8 L 30 30 Z'), { x: 10, y: 10, stroke: true })",
       [](cairo_t* cr) {
         cairo_move_to(cr, 18, 18), cairo_line_to(cr, 40, 18), cairo_line_to(cr, 40, 40), cairo_close_path(cr);
         outline(cr, 4);
       }},
      {"draw of a path with empty options only fills", "g.fillStyle = 'red'; g.strokeStyle = 'blue'; g.lineWidth = 4;"
       " g.draw(new Graphics.Path('M 8 8 L 30 8 L 30 30 Z'), {}); g.draw(42); g.draw({}, { x: 1 })",
       [](cairo_t* cr) {
         cairo_move_to(cr, 8, 8), cairo_line_to(cr, 30, 8), cairo_line_to(cr, 30, 30), cairo_close_path(cr);
         // Empty options leave the stroke out although its style and width are set, unlike
         // undefined options, which give both.
         cairo_set_source_rgb(cr, 1, 0, 0), cairo_fill(cr);
       }},
  };
  expect_figures(cases);
}

TEST_F(Graphics2DImages, Conventions) {
  open_surface();
  // The argument count picks the form and with it the conversion: nine arguments ask for ints,
  // three for numbers, as the error for a Symbol shows.
  const script_case cases[] = {
      {"[Graphics.prototype.drawImage.length, Graphics.prototype.draw.length, g.drawImage(img, 0, 0) instanceof Graphics,"
       " g.draw(img) instanceof Graphics].join()",
       "9,2,true,true"},
      {"g.drawImage(img, Symbol(), 0, 0, 0, 0, 0, 0, 0)", "throws TypeError: int expected"},
      {"g.drawImage(img, Symbol(), 0)", "throws TypeError: number expected"},
      {"g.draw(img, { opacity: Symbol() })", "throws TypeError: number expected"},
      {"g.draw(img, { srcX: Symbol() })", "throws TypeError: int expected"},
  };
  expect_all(cases);
}

}  // namespace
