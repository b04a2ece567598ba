// The canvas element in a window of the null display, read back by the window's pixels: what
// getContext("2d") and "canvasUpdate" draw shows and accumulates until cleared, a size change
// starts an empty bitmap, the 300 x 150 defaults and fall-backs (bitmaps that cannot be made
// draw nothing), the intrinsic size at 96 and 144 DPI, and what elements without a canvas answer
// (createImageBitmap of one gives its foreground image).
#include <gtest/gtest.h>

#include "html/dom/document.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Written without alpha, because pixel() masks the top byte off before anything is compared.
constexpr uint32_t canvas_white = 0xFFFFFF, canvas_red = 0xFF0000, canvas_blue = 0x0000FF, canvas_green = 0x00FF00;

// Gives each test a script window plus a second, denser monitor. The monitor list is reset before
// that monitor is added and again after the base class has torn the window down, so no test
// inherits another's monitors.
class CanvasElement : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    winapi_testing::reset_monitors();
    dense = mswin::testing::add_dense_monitor();
  }
  void TearDown() override {
    ScriptWindowFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  // With no body margin and block canvases, the first canvas starts at the window's (0, 0), so at
  // 96 DPI canvas coordinates and the ones passed to pixel() agree. Further canvases stack below
  // it.
  void open_canvases(const std::string& canvases, int width = 300, int height = 200) {
    open_page("<html><head><style>body { margin: 0; background: white } canvas { display: block }</style></head>"
              "<body>" + canvases + "</body></html>",
              width, height);
  }
  // The window's pixel once what the scripts asked for is painted, without alpha.
  uint32_t pixel(int x, int y) {
    w->update(false);
    settle();
    return winapi_testing::backing_image(w->get_hwnd()).at(x, y) & 0xFFFFFF;
  }
  // The id must exist in the current page, since the lookup is dereferenced unchecked. The size is
  // in device pixels, so it grows with the window's DPI.
  gool::size laid_out(const char16_t* id) { return w->get_document()->find_by_id(id)->get_size(); }

  HMONITOR dense = nullptr;
};

// The steps build on each other: each drawing is checked against what earlier ones left in the
// same bitmap, so their order matters. The context g is fetched once and used to the end, even
// after the width changes. Cleared areas read white because the page background shows through.
TEST_F(CanvasElement, DrawingShowsAndAccumulatesUntilCleared) {
  open_canvases("<canvas id=c width=100 height=50></canvas>", 200, 100);
  EXPECT_EQ(pixel(10, 10), canvas_white) << "a canvas never drawn into shows its default content";
  eval("var c = document.getElementById('c'); var g = c.getContext('2d');"
       "g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(0, 0, 50, 50);");
  EXPECT_EQ(pixel(10, 10), canvas_red);
  EXPECT_EQ(pixel(75, 10), canvas_white);
  EXPECT_EQ(eval("c.canvasUpdate(function (gx) { gx.fillStyle = 'rgb(0, 0, 255)'; gx.fillRect(50, 0, 50, 50);"
                 "  return this === c && gx.canvas === c; })"),
            "true");
  EXPECT_EQ(pixel(75, 10), canvas_blue);
  EXPECT_EQ(pixel(10, 10), canvas_red) << "the earlier drawing stays";
  EXPECT_EQ(pixel(150, 10), canvas_white) << "nothing outside the element";
  eval("g.fillStyle = 'rgb(0, 255, 0)'; g.fillRect(0, 0, 10, 10);");
  EXPECT_EQ(pixel(5, 5), canvas_green);
  EXPECT_EQ(pixel(20, 20), canvas_red) << "a later surface over the same bitmap starts from its pixels";
  eval("g.clearRect(0, 0, 100, 50);");
  EXPECT_EQ(pixel(10, 10), canvas_white);
  EXPECT_EQ(pixel(75, 10), canvas_white);
  // A new size: the next drawing makes a new, empty bitmap.
  eval("g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(0, 0, 100, 50);");
  EXPECT_EQ(pixel(60, 30), canvas_red);
  // Only the width is assigned, so the height stays 50. The old context then draws into the new
  // bitmap without another getContext call.
  EXPECT_EQ(eval("c.width = 50; g.fillStyle = 'rgb(0, 0, 255)'; g.fillRect(0, 0, 10, 10); [c.width, c.height].join()"),
            "50,50");
  EXPECT_EQ(pixel(2, 2), canvas_blue);
  EXPECT_EQ(pixel(60, 30), canvas_white) << "the old drawing went with the old bitmap";
}

// Separates the size a canvas reports from the size of its bitmap. The properties give back what
// was asked for, even 0, 0.5 or -Infinity, while the bitmap falls back. A missing side takes its
// own default (64px wide gives 64 x 150), but an unusable one drops both: 120 x -Infinity gives
// 300 x 150.
TEST_F(CanvasElement, SizesDefaultsAndBitmapsThatCannotBeMade) {
  open_canvases("<canvas id=none></canvas><canvas id=zero width=0></canvas><canvas id=half height=0.5></canvas>"
                "<canvas id=set width=120 height=80></canvas><canvas id=units width='64px'></canvas>"
                "<canvas id=text width=abc></canvas><canvas id=wide width=16385></canvas>"
                "<canvas id=tall height=1e9></canvas><div id=plain style='width: 30px; height: 20px'></div>"
                "<button id=other style='width: 40px'>b</button><img id=pic src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAMAAAACCAYAAACddGYaAAAAEUlE"
                "QVR4nGP4z8DwH4YZkDkAm34L9XKwuTwAAAAASUVORK5CYII='>");
  // drawn() fills one pixel first so that the canvas has been drawn into, then answers the
  // reported width and height, followed by the bitmap's size or the error message if no image can
  // be made.
  eval("var drawn = id => { const c = document.getElementById(id); c.getContext('2d').fillRect(0, 0, 1, 1);"
       "  let b; try { const i = createImageBitmap(c); b = i.width + 'x' + i.height; } catch (e) { b = e.message; }"
       "  return [c.width, c.height, b].join(); };"
       "var plain = document.getElementById('plain');");
  // A null joins as empty text, so ",," means three nulls: the context name is matched exactly,
  // and '2D' is refused. On the plain div the assignment expression yields 5, yet the width still
  // reads 30. canvasUpdate(1) throws even there, so the argument is checked before the element is.
  expect_cases({
      {"drawn('none')", "300,150,300x150"},
      {"drawn('zero')", "0,150,300x150"},
      {"drawn('half')", "300,0.5,300x150"},
      {"drawn('set')", "120,80,120x80"},
      {"drawn('units')", "64,150,64x150"},
      {"drawn('text')", "300,150,300x150"},
      {"drawn('wide')", "16385,150,createImageBitmap: cannot get an image from source"},
      {"drawn('tall')", "300,1000000000,createImageBitmap: cannot get an image from source"},
      {"document.getElementById('set').height = -Infinity; drawn('set')", "120,-Infinity,300x150"},
      {"const n = document.getElementById('none'); [n.getContext('2D'), n.getContext('webgl'), n.getContext('')].join()",
       ",,"},
      {"String(document.getElementById('none').getContext('2d'))", "[object Graphics2D]"},
      {"document.getElementById('none').canvasUpdate(() => { throw new Error('painter'); })", "true"},
      {"[plain.width, plain.height, plain.getContext('2d'), plain.canvasUpdate(() => true), plain.width = 5,"
       " plain.width].join()",
       "30,20,,false,5,30"},
      {"try { plain.canvasUpdate(1) } catch (e) { String(e) }", "TypeError: function expected"},
      // Another behavior answers none of the canvas operations.
      {"const b = document.getElementById('other'); [b.width, b.getContext('2d'), b.canvasUpdate(() => true)].join()",
       "40,,false"},
      // Any other element gives its foreground image: here a 3 x 2 opaque red picture.
      {"const shot = createImageBitmap(document.getElementById('pic')), at = shot.colorAt(2, 1);"
       "[shot.width, shot.height, at.R, at.A].join()",
       "3,2,255,255"},
  });
  EXPECT_EQ(laid_out(u"none"), (gool::size{300, 150}));
  EXPECT_EQ(laid_out(u"set"), (gool::size{120, 80}));
  // drawn() has filled only pixel (0, 0) of this canvas, so (5, 5) must still be fully
  // transparent.
  EXPECT_EQ(eval("const p = createImageBitmap(document.getElementById('set')); const q = p.colorAt(0, 0), r = p.colorAt(5, 5);"
                 "[q.R, q.G, q.B, q.A, r.A].join()"),
            "0,0,0,255,0")
      << "a canvas gives its drawing: the default fill is black";
}

// Runs a fill, a stroke and a canvasUpdate painter against a canvas too wide and then one too
// tall. None may throw, and canvasUpdate still answers true. Both sampled points lie inside the
// fill and on the stroked diagonal, so anything drawn would show there.
TEST_F(CanvasElement, ABitmapThatCannotBeMadeDrawsNothing) {
  for (const char* side : {"width=16385 height=50", "width=50 height=1e9"}) {
    open_canvases(std::string("<canvas id=c ") + side + "></canvas>", 200, 100);
    EXPECT_EQ(eval("var g = document.getElementById('c').getContext('2d'); g.fillStyle = 'rgb(255, 0, 0)';"
                   "g.fillRect(0, 0, 100, 100); g.lineWidth = 4; g.beginPath(); g.moveTo(0, 0); g.lineTo(40, 40);"
                   "g.stroke(); document.getElementById('c').canvasUpdate(gx => { gx.fillRect(0, 0, 9, 9); return true; })"),
              "true")
        << side;
    EXPECT_EQ(pixel(10, 10), canvas_white) << side;
    EXPECT_EQ(pixel(2, 2), canvas_white) << side;
  }
}

TEST_F(CanvasElement, IntrinsicSizeAt96And144Dpi) {
  open_canvases("<canvas id=c></canvas><canvas id=d width=40 height=30></canvas>", 600, 400);
  eval("var c = document.getElementById('c'); var g = c.getContext('2d');");
  for (int dpi : {96, 144}) {
    if (dpi == 144) {
      // Moving the window is what changes its DPI; SWP_NOSIZE makes the zero width and height be
      // ignored.
      SetWindowPos(w->get_hwnd(), nullptr, -2000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      settle();
    }
    // Doubling keeps the arithmetic in integers: k2 is 2 at 96 DPI and 3 at 144, so 300 becomes
    // 300 * 3 / 2 = 450. A plain dpi / 96 would truncate 1.5 to 1.
    int k2 = dpi / 48;  // twice the scale
    EXPECT_EQ(laid_out(u"c"), (gool::size{300 * k2 / 2, 150 * k2 / 2})) << dpi;
    EXPECT_EQ(laid_out(u"d"), (gool::size{40 * k2 / 2, 30 * k2 / 2})) << dpi;
    // The bitmap stays 300 x 150 and is stretched over the content box.
    eval("g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(0, 0, 150, 150);");
    // The red edge at canvas x 150 lands on window x 150, or 225 at 144 DPI. Sampling 3 pixels to
    // each side stays clear of any blur from the stretching.
    EXPECT_EQ(pixel(150 * k2 / 2 - 3, 20), canvas_red) << dpi;
    EXPECT_EQ(pixel(150 * k2 / 2 + 3, 20), canvas_white) << dpi;
    // Without this the red half would survive into the 144 DPI round, whose check could then pass
    // without a new drawing.
    eval("g.clearRect(0, 0, 300, 150);");
  }
}

}  // namespace
