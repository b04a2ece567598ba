// Graphics2D on a page's view: fillText by each alignment and baseline code and with "font"
// shorthands, checked by the box of inked pixels against the same text drawn through cairo's C
// API in the same font; the layout cache reused; measureText; "draw" of Text and Element
// objects; and the starting stroke and fill an element's style gives, in pixels against cairo.
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gool/bitmap.h"
#include "html/dom/document.h"
#include "platform/windows/application.h"
#include "platform/windows/d2d/application.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/shaping_view.h"
#include "xdomjs/values/graphics_object.h"

namespace {

constexpr int text_width = 200, text_height = 80;

const char* text_markup =
    "<html><head><style>body { margin: 0; font: 20px 'DejaVu Sans' }</style></head>"
    "<body><div id=box style='width: 20px; height: 10px; background: red'></div>"
    "<div id=dashed style='stroke: red; stroke-width: 4px; fill: blue; stroke-dasharray: 6 4; stroke-dashoffset: 2px'></div>"
    "<div id=solid style='stroke: red; stroke-width: 2dip; stroke-miterlimit: 10; fill: blue; stroke-dasharray: none'></div>"
    "</body></html>";

// Inked pixels (any channel below half) of a white surface: their bounding box.
struct ink_box {
  int left = text_width, top = text_height, right = -1, bottom = -1;
  void add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  }
  std::string text() const {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," + std::to_string(bottom);
  }
  bool near(const ink_box& o, int tolerance) const {
    return std::abs(left - o.left) <= tolerance && std::abs(top - o.top) <= tolerance &&
           std::abs(right - o.right) <= tolerance && std::abs(bottom - o.bottom) <= tolerance;
  }
};

bool inked(uint32_t px) { return ((px >> 16) & 0xFF) < 128 || ((px >> 8) & 0xFF) < 128 || (px & 0xFF) < 128; }

// Where cairo puts the text: its anchor's share of the advance (0, 0.5, 1) and, for the
// vertical, the share of the line box above the point (-1: the baseline on the point).
struct cairo_text {
  const char* text;
  double size;
  bool bold;
  double x, y, along, above;
};

// The face cairo draws the text in, from the font's file (the toy font interface would ask
// fontconfig, whose patterns outlive the test). Kept for the process.
cairo_font_face_t* dejavu_face(bool bold) {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  static cairo_font_face_t* faces[2] = {};
  cairo_font_face_t*& face = faces[bold];
  if (!face) {
    FT_Face ft = nullptr;
    const char* file = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (FT_New_Face(library, file, 0, &ft) != 0) return nullptr;
    face = cairo_ft_font_face_create_for_ft_face(ft, 0);
  }
  return face;
}

ink_box cairo_ink(const cairo_text& t) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, text_width, text_height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1), cairo_paint(cr);
  cairo_set_font_face(cr, dejavu_face(t.bold));
  cairo_set_font_size(cr, t.size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr, t.text, &te);
  double baseline = t.above < 0 ? t.y : t.y - t.above * (fe.ascent + fe.descent) + fe.ascent;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, t.x - t.along * te.x_advance, baseline);
  cairo_show_text(cr, t.text);
  cairo_surface_flush(s);
  ink_box box;
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < text_height; ++y)
    for (int x = 0; x < text_width; ++x)
      if (inked(reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x])) box.add(x, y);
  cairo_destroy(cr);
  cairo_surface_destroy(s);
  return box;
}

// The page's view draws its glyph runs as a window does.
class drawing_view : public script_test::shaping_view {
public:
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override {
    if (auto* app = static_cast<d2d::application*>(mswin::application::instance()))
      app->screen_pixels(this, g, flow, run, origin, color, s);
  }
};

class Graphics2DPage : public testing::Test {
protected:
  void TearDown() override {
    xg = nullptr;
    page.reset();
    mswin::application::release_instance();
  }
  // A new surface over a white bitmap for the page's body (or the element of the id), published
  // as "g".
  void open_text_surface(const char16_t* id = nullptr) {
    if (!page) page = std::make_unique<script_test::scripted_page>(text_markup, "http://app/page.htm", new drawing_view());
    page->view->on_size({400, 300});
    bitmap = new gool::bitmap({text_width, text_height}, true, true);
    tool::handle<gool::graphics> surface = mswin::application::instance()->create_bits_graphics(bitmap.ptr(), 0xFFFFFFFF);
    ASSERT_TRUE(surface);
    html::element* e = id ? page->doc->find_by_id(tool::wchars(id)) : page->doc->get_body();
    ASSERT_TRUE(e);
    xg = new qjs::xgraphics(page->view.ptr(), e, surface.ptr());
    xg->reset_state(page->js(), {1, 1});
    JSValue global = JS_GetGlobalObject(page->js());
    JS_SetPropertyStr(page->js(), global, "g", qjs::wrap_graphics(page->js(), xg.ptr()));
    JS_FreeValue(page->js(), global);
  }
  ink_box painted(const std::string& script, const char16_t* id = nullptr) {
    open_text_surface(id);
    std::string result = page->eval(script.c_str());
    EXPECT_EQ(result.find("Error"), std::string::npos) << result;
    xg->finish();
    ink_box box;
    for (int y = 0; y < text_height; ++y)
      for (int x = 0; x < text_width; ++x)
        if (inked(bitmap->pixels()[size_t(y) * text_width + size_t(x)])) box.add(x, y);
    return box;
  }

  // The box the script inks against cairo's for the same text, a pixel or two apart.
  void expect_ink_like_cairo(const std::string& script, const cairo_text& t) {
    ink_box got = painted(script), want = cairo_ink(t);
    EXPECT_TRUE(got.near(want, 2)) << got.text() << " against cairo's " << want.text();
  }

  std::unique_ptr<script_test::scripted_page> page;
  tool::handle<gool::bitmap> bitmap;
  tool::handle<qjs::xgraphics> xg;
};

TEST_F(Graphics2DPage, AlignmentsAndBaselinesMatchCairo) {
  struct row {
    const char* align;
    const char* baseline;
    double along, above;
  };
  const row rows[] = {
      {"left", "top", 0, 0},       {"center", "top", 0.5, 0},    {"right", "top", 1, 0},
      {"start", "middle", 0, 0.5}, {"end", "bottom", 1, 1},      {"center", "text-middle", 0.5, 0.5},
      {"left", "text-bottom", 0, 1}, {"right", "baseline", 1, -1}, {"auto", "text-top", 0, 0},
  };
  for (const row& r : rows) {
    std::string what = std::string(r.align) + " " + r.baseline;
    SCOPED_TRACE(what);
    expect_ink_like_cairo(std::string("g.fillStyle = 'black'; g.textAlign = '") + r.align + "'; g.textBaseline = '" +
                              r.baseline + "'; g.fillText('Hello', 100, 40)",
                          {"Hello", 20, false, 100, 40, r.along, r.above});
  }
}

TEST_F(Graphics2DPage, FontShorthandsMatchCairo) {
  struct row {
    const char* set;
    double size;
    bool bold;
  };
  const row rows[] = {
      {"g.font = 'bold 30px DejaVu Sans'", 30, true},
      {"g.font = '40px \"DejaVu Sans\"'", 40, false},
      {"g.font = '12px DejaVu Sans; color: red'", 20, false},
      {"g.font = 'bold 30px DejaVu Sans'; g.save(); g.font = '12px DejaVu Sans'; g.restore()", 30, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.set);
    expect_ink_like_cairo(std::string("g.fillStyle = 'black'; g.textBaseline = 'top'; ") + r.set + "; g.fillText('Hello', 10, 10)",
                          {"Hello", r.size, r.bold, 10, 10, 0, 0});
  }
  // Text the shorthand cannot read is taken as the CSS font machinery takes it: the text is
  // still drawn, in some font.
  EXPECT_GT(painted("g.fillStyle = 'black'; g.font = 'no such font text'; g.fillText('Hello', 10, 40)").right, 10);
}

// Text takes the composite operation ("destination-out" cuts the glyphs out of a filled
// surface) and the global alpha.
TEST_F(Graphics2DPage, TextComposes) {
  painted("g.fillStyle = 'black'; g.fillRect(0, 0, 200, 80); g.globalCompositeOperation = 'destination-out';"
          " g.textBaseline = 'top'; g.fillText('Hello', 10, 10)");
  int cleared = 0;
  for (gool::argb px : bitmap->pixels()) cleared += px == 0;
  EXPECT_GT(cleared, 50);
  EXPECT_EQ(bitmap->pixels()[size_t(70) * text_width + 190], 0xFF000000u);
  // The global alpha fades text as it does figures: the glyphs' cores come out half grey.
  painted("g.fillStyle = 'black'; g.globalAlpha = 0.5; g.textBaseline = 'top'; g.fillText('Hello', 10, 10)");
  int darkest = 255;
  for (gool::argb px : bitmap->pixels()) darkest = std::min(darkest, int(px & 0xFF));
  EXPECT_NEAR(darkest, 128, 2);
}

// A second identical fillText lays nothing out anew; another text, or the same in another
// style, does.
TEST_F(Graphics2DPage, LayoutCacheReused) {
  open_text_surface();
  const char* steps[][2] = {
      {"g.fillText('Hello', 0, 0)", "1"}, {"g.fillText('Hello', 50, 20)", "1"}, {"g.strokeText('Hello', 5, 5)", "1"},
      {"g.fillText('World', 0, 0)", "2"}, {"g.font = '30px DejaVu Sans'; g.fillText('Hello', 0, 0)", "3"},
  };
  for (auto& step : steps) {
    page->eval(step[0]);
    EXPECT_EQ(std::to_string(xg->text_layouts.size()), step[1]) << step[0];
  }
  qjs::text_layout_cache ring;
  for (int i = 0; i < 300; ++i) ring.add(u"x", nullptr, nullptr, nullptr);
  EXPECT_EQ(ring.size(), qjs::text_layout_cache::capacity);
}

TEST_F(Graphics2DPage, SettingsAndMeasures) {
  open_text_surface();
  script_test::expect_evals(*page, {
      {"[g.textAlign, g.textBaseline, JSON.stringify(g.font)].join()", "left,baseline,\"\""},
      {"g.textAlign = 'CENTER'; g.textBaseline = 'bottom'; [g.textAlign, g.textBaseline].join()", "center,bottom"},
      {"g.textAlign = 'wavy'; g.textBaseline = 'inherit'; [g.textAlign, g.textBaseline].join()", "auto,inherit"},
      {"g.textAlign = 'left'; g.textBaseline = 'top'; const m = g.measureText('Hello');"
       " [m instanceof Graphics.TextMetrics, m.width > 50 && m.width < 60, m.actualBoundingBoxLeft].join()",
       "true,true,0"},
      {"g.fillText('x', Symbol())", "TypeError: number expected"},
      {"g.fillText('x', 1, 2, Symbol())", "TypeError: number expected"},
      {"[g.fillText('x', NaN, 2) instanceof Graphics, g.fillText() instanceof Graphics, g.measureText().width].join()",
       "true,true,0"},
      {"Graphics.prototype.fillText === Graphics.prototype.strokeText", "true"},
  });
}

TEST_F(Graphics2DPage, DrawOfTextAndElement) {
  struct row {
    const char* script;
    cairo_text text;     // where cairo draws the same text, when the row draws one
    const char* inked;   // otherwise the box of the inked pixels
  };
  const row rows[] = {
      {"g.draw(new Graphics.Text('Hello', document.body), { x: 10, y: 10, fill: 'black' })", {"Hello", 20, false, 10, 10, 0, 0}, ""},
      {"g.draw(new Graphics.Text('Hello', document.body), { x: 10, y: 10, fill: 'black', alignment: 7 })",
       {"Hello", 20, false, 10, 10, 0, 0}, ""},
      {"g.draw(new Graphics.Text('Hello', document.body), { x: 100, y: 40, fill: 'black', alignment: 5 })",
       {"Hello", 20, false, 100, 40, 0.5, 0.5}, ""},
      {"g.draw(document.getElementById('box'), { x: 30, y: 40 })", {}, "30,40,50,50"},
      {"g.translate(5, 5); g.draw(document.getElementById('box'))", {}, "5,5,25,15"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.script);
    if (*r.inked) EXPECT_EQ(painted(r.script).text(), r.inked);
    else expect_ink_like_cairo(r.script, r.text);
  }
}

// A painter's surface starts with its element's stroke colour, width and dashes and its fill;
// a dash value that is no list leaves the surface's dashes, and the miter limit stays 4.
TEST_F(Graphics2DPage, StartingStateFromTheElementsStyle) {
  struct row {
    const char16_t* id;
    double width;
    bool dashed;
  };
  const row rows[] = {{u"dashed", 4, true}, {u"solid", 2, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.width);
    painted("g.fillRect(10, 10, 30, 20); g.moveTo(10, 50); g.lineTo(190, 50); g.lineTo(150, 70); g.stroke()", r.id);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, text_width, text_height);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1), cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1), cairo_rectangle(cr, 10, 10, 30, 20), cairo_fill(cr);
    const double dashes[] = {6, 4};
    if (r.dashed) cairo_set_dash(cr, dashes, 2, 2);
    cairo_set_miter_limit(cr, 2);
    cairo_move_to(cr, 10, 50), cairo_line_to(cr, 190, 50), cairo_line_to(cr, 150, 70);
    cairo_set_source_rgb(cr, 1, 0, 0), cairo_set_line_width(cr, r.width), cairo_stroke(cr);
    cairo_surface_flush(s);
    int differing = 0;
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < text_height; ++y)
      for (int x = 0; x < text_width; ++x) {
        uint32_t want = reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x];
        uint32_t got = bitmap->pixels()[size_t(y) * text_width + size_t(x)];
        for (int shift = 0; shift < 32; shift += 8)
          if (std::abs(int((want >> shift) & 0xFF) - int((got >> shift) & 0xFF)) > 8) {
            ++differing;
            break;
          }
      }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
