// Graphics2D layers by pixels: the rectangle, path, mask and box forms with opacity bytes
// 127, 63, 0 and 255, filters given as CSS text, masks by alpha and by luminance, the element
// boxes at 96 and 192 dpi, the errors, and the layer count that "restore" and "popLayer" keep.
#include "painted_page_fixture.h"

namespace {

class Graphics2DLayers : public PaintedPage {
protected:
  // The script graphics object of the box's painter, with its content box at (10, 10) on a
  // white bitmap, as "g"; a surface without a host element as "h".
  void open_painter(int dpi) {
    page.view->set_resolution(dpi, dpi);
    page.doc->layout_as_root(page.view.ptr(), {side, side});
    surface = open_bitmap();
    ASSERT_TRUE(surface);
    html::element* box = page.doc->find_by_id(u"box");
    ASSERT_TRUE(box);
    surface->translate({10, 10});
    xg = new qjs::xgraphics(page.view.ptr(), box, surface.ptr());
    xg->reset_state(page.js(), {0, 0});
    bare = new qjs::xgraphics(nullptr, nullptr, surface.ptr());
    publish("g", xg.ptr());
    publish("h", bare.ptr());
    page.eval("var none = () => {}, fill = () => { g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(-10, -10, 64, 64); };");
  }
  void publish(const char* name, qjs::xgraphics* x) {
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(page.js()));
    JS_SetPropertyStr(page.js(), global.get(), name, qjs::wrap_graphics(page.js(), x));
  }
  // Runs the script, then ends drawing so that the bitmap holds the pixels.
  std::string paint(const char* script) {
    std::string r = page.eval(script);
    xg->finish();
    bare->finish();
    surface = nullptr;
    return r;
  }

  script_test::scripted_page page{
      "<html><body style='margin:0'><div id=box style='margin:2px; padding:4px; border:2px solid rgb(0, 0, 255);"
      " width:20px; height:10px; border-radius:6px'></div></body></html>"};
  tool::handle<gool::graphics> surface;
  tool::handle<qjs::xgraphics> xg, bare;
};

// The green channel of red drawn at an opacity over white is 255 minus the opacity byte.
TEST_F(Graphics2DLayers, OpacityOfEachForm) {
  struct layer_case {
    const char* what;
    const char* push;
    int green;  // expected green inside the layer (±1)
  } cases[] = {
      {"rectangle at 0.5", "g.pushLayer(0, 0, 30, 30, 0.5)", 128},
      {"rectangle at 2", "g.pushLayer(0, 0, 30, 30, 2)", 0},
      {"rectangle at -1", "g.pushLayer(0, 0, 30, 30, -1)", 255},
      {"rectangle at 0", "g.pushLayer(0, 0, 30, 30, 0)", 255},
      {"path at 0.25", "g.pushLayer(new Graphics.Path('M0 0 H30 V30 H0 Z'), 0.25)", 192},
      {"path at 1", "g.pushLayer(new Graphics.Path('M0 0 H30 V30 H0 Z'), 1)", 0},
      {"alpha mask at half alpha", "g.pushLayer(new Graphics.Image(30, 30, 'rgba(0, 0, 0, 0.5)', none), false)", 127},
      {"luminance mask, white", "g.pushLayer(new Graphics.Image(30, 30, 'white', none), true)", 0},
      {"luminance mask, black", "g.pushLayer(new Graphics.Image(30, 30, 'black', none), true)", 255},
      {"luminance mask at 0.5", "g.pushLayer(new Graphics.Image(30, 30, 'white', none), true, 0.5)", 128},
      {"content box at 0.25", "g.pushLayer('content-box', 0.25)", 192},
      {"content box, opacity third", "g.pushLayer('content-box', 'none', 0.5)", 128},
  };
  for (const layer_case& c : cases) {
    open_painter(96);
    std::string script = std::string(c.push) + "; fill(); g.popLayer(); 'ok'";
    ASSERT_EQ(paint(script.c_str()), "ok") << c.what;
    uint32_t p = at(15, 15);
    EXPECT_EQ(p >> 16 & 0xFF, 255u) << c.what;
    EXPECT_NEAR(int(p >> 8 & 0xFF), c.green, 1) << c.what;
    EXPECT_EQ(at(60, 60), 0xFFFFFFFFu) << c.what << ": outside the layer";
  }
}

// The boxes of the element, in its device pixels from the content origin at (10, 10).
TEST_F(Graphics2DLayers, ElementBoxesAt96And192Dpi) {
  struct box_case {
    int dpi;
    const char* box;
    const char* expected;
  } cases[] = {
      {96, "content-box", "10,10,30,20"},  {96, "inner-box", "10,10,30,20"},  {96, "padding-box", "6,6,34,24"},
      {96, "border-box", "4,4,36,26"},     {96, "margin-box", "2,2,38,28"},   {96, "client-box", "10,10,30,20"},
      {192, "content-box", "10,10,50,30"}, {192, "padding-box", "2,2,58,38"}, {192, "border-box", "0,0,62,42"},
  };
  for (const box_case& c : cases) {
    open_painter(c.dpi);
    std::string script = std::string("g.pushLayer('") + c.box + "'); fill(); g.popLayer(); 'ok'";
    ASSERT_EQ(paint(script.c_str()), "ok") << c.box;
    EXPECT_EQ(text_of(box_of(0xFF0000)), c.expected) << c.box << " at " << c.dpi;
  }
}

// The background area is the border box with its rounded corners cut off.
TEST_F(Graphics2DLayers, BackgroundAreaIsRounded) {
  open_painter(96);
  ASSERT_EQ(paint("g.pushLayer('background-area'); fill(); g.popLayer(); 'ok'"), "ok");
  EXPECT_EQ(text_of(box_of(0xFF0000)), "4,4,36,26");
  EXPECT_EQ(at(4, 4), 0xFFFFFFFFu) << "the corner";
  EXPECT_EQ(at(20, 4) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(Graphics2DLayers, Filters) {
  struct filter_case {
    const char* push;
    uint32_t rgb;  // at a pixel inside the layer, each channel ±2
  } cases[] = {
      {"g.pushLayer(0, 0, 30, 30, 'invert(1)')", 0x00FFFF},
      {"g.pushLayer(0, 0, 30, 30, 'invert(1)', 0.5)", 0x80FFFF},
      {"g.pushLayer(-20000, -20000, 40000, 40000, 'invert(1)', 0.5)", 0x80FFFF},
      {"g.pushLayer(-1e12, -1e12, 2e12, 2e12, 'invert(1)')", 0x00FFFF},
      {"g.pushLayer(0, 0, 30, 30, ['invert(1)'])", 0x00FFFF},
      {"g.pushLayer(0, 0, 30, 30, 'grayscale(1) invert(1)')", 0xB3B3B3},
      {"g.pushLayer(0, 0, 30, 30, 'wobble(3)')", 0xFF0000},
      {"g.pushLayer(0, 0, 30, 30, ')(;{')", 0xFF0000},
      {"g.pushLayer('content-box', 'invert(1)')", 0x00FFFF},
  };
  for (const filter_case& c : cases) {
    open_painter(96);
    std::string script = std::string(c.push) + "; fill(); g.popLayer(); 'ok'";
    ASSERT_EQ(paint(script.c_str()), "ok") << c.push;
    uint32_t p = at(15, 15);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(int(p >> shift & 0xFF), int(c.rgb >> shift & 0xFF), 2) << c.push << " >> " << shift;
  }
}

TEST_F(Graphics2DLayers, ErrorsAndCounts) {
  open_painter(96);
  const script_test::eval_case cases[] = {
      {"g.pushLayer()", "TypeError: unrecognized parameters"},
      {"g.pushLayer(1, 2, 3, 4, 5, 6, 7)", "TypeError: unrecognized parameters"},
      {"g.pushLayer({})", "TypeError: unrecognized parameters"},
      {"g.pushLayer('a', 2, 3, 4)", "TypeError: x shall be a number"},
      {"g.pushLayer(1, 'b', 3, 4)", "TypeError: y shall be a number"},
      {"g.pushLayer(1, 2, 'c', 4)", "TypeError: width shall be a number"},
      {"g.pushLayer(1, 2, 3, null)", "TypeError: height shall be a number"},
      {"g.pushLayer(new Path2D('M0 0 H4 V4 Z'), 'x')", "TypeError: opacity shall be a float"},
      {"g.pushLayer(new Graphics.Image(4, 4, none), true, 'x')", "TypeError: opacity shall be a float"},
      {"g.pushLayer('Content-Box')", "TypeError: unknown box specifier"},
      {"h.pushLayer('content-box')", "TypeError: layer shape is applicable only to element's graphics"},
      {"[g.pushLayer(0, 0, 4, 4) instanceof Graphics, g.popLayer() instanceof Graphics].join()", "true,true"},
      {"[g.pushLayer.length, g.popLayer.length].join()", "1,0"},
  };
  for (const auto& c : cases) {
    std::string wrapped = std::string("try { String(") + c.source + ") } catch (e) { String(e) }";
    EXPECT_EQ(page.eval(wrapped.c_str()), c.expected) << c.source;
  }
  gool::graphics* gx = surface.ptr();
  int depth = gx->layer_depth();
  EXPECT_EQ(page.eval("g.save(); g.pushLayer('border-box'); g.pushLayer(new Path2D('M0 0 H4 V4 Z')); g.restore(); 'ok'"), "ok");
  EXPECT_EQ(gx->layer_depth(), depth) << "restore closes the layers opened after save";
  EXPECT_EQ(page.eval("g.popLayer(); g.popLayer(); 'ok'"), "ok");
  EXPECT_EQ(gx->layer_depth(), depth) << "no layer of the state: popLayer leaves the surface's own";
}

}  // namespace
