// Element painters by pixels of the page drawn on a bitmap: each layer's painter with a true
// and a false result, one that throws (reported; the default drawing goes ahead), one that
// leaves a layer and a state open (the rest paints as before), the properties' flags, and a
// painter that snapshots its own element and an ancestor (drawn without script painters,
// once).
#include "painted_page_fixture.h"
#include "xdomjs/script_window_fixture.h"

namespace {

constexpr uint32_t painter_red = 0xFF0000, painter_blue = 0x0000FF, painter_green = 0x00FF00, painter_yellow = 0xFFFF00;

class ElementPainters : public PaintedPage {
protected:
  // The box: blue padding box (0, 0)-(48, 28), content at (4, 4), a green child there; below
  // it a yellow strip. "red" fills the painter's content box.
  script_test::scripted_page page{
      "<html><body style='margin:0'><div id=box style='width:40px; height:20px; padding:4px; background:rgb(0, 0, 255)'>"
      "<div style='width:10px; height:10px; background:rgb(0, 255, 0)'></div></div>"
      "<div id=after style='width:40px; height:10px; background:rgb(255, 255, 0)'></div></body></html>"};
  void SetUp() override {
    page.eval("var box = document.getElementById('box'), after = document.getElementById('after');"
              "var red = g => { g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(0, 0, 40, 20); };");
  }
  std::string painted(const char* script) {
    std::string r = page.eval(script);
    draw_page(page);
    return r;
  }
};

TEST_F(ElementPainters, TrueAndFalseResultsOfEachLayer) {
  struct painter_case {
    const char* painter;
    const char* red_box;   // where red shows ("" none)
    bool blue_shows;       // the default background
    bool green_shows;      // the default content
  } cases[] = {
      {"box.paintBackground = g => { red(g); return true; }", "4,4,44,24", false, true},
      {"box.paintBackground = g => { red(g); }", "", true, true},
      {"box.paintContent = g => { red(g); return true; }", "4,4,44,24", true, false},
      {"box.paintContent = g => { red(g); return false; }", "4,4,44,24", true, true},
      {"box.paintForeground = g => { red(g); return true; }", "4,4,44,24", true, false},
      {"box.paintForeground = g => { red(g); return 0; }", "4,4,44,24", true, false},
      {"box.paintOutline = g => { red(g); return true; }", "4,4,44,24", true, false},
      {"box.paintOutline = g => { red(g); return false; }", "4,4,44,24", true, false},
      {"box.paintBackground = g => { red(g); throw new Error('painter broke'); }", "", true, true},
      {"box.paintContent = g => { red(g); throw new Error('painter broke'); }", "4,4,44,24", true, true},
      {"box.paintContent = 'not a function'", "", true, true},
      {"box.paintContent = null; box.paintContent = g => { red(g); return true; }", "4,4,44,24", true, false},
      {"box.paintContent = red; box.paintContent = null", "", true, true},
  };
  for (const painter_case& c : cases) {
    ASSERT_EQ(painted((std::string("{ ") + c.painter + "; 'set' }").c_str()), "set") << c.painter;
    EXPECT_EQ(text_of(box_of(painter_red)), c.red_box) << c.painter;
    EXPECT_EQ(!box_of(painter_blue).is_empty(), c.blue_shows) << c.painter;
    EXPECT_EQ(!box_of(painter_green).is_empty(), c.green_shows) << c.painter;
    EXPECT_EQ(text_of(box_of(painter_yellow)), "0,28,40,38") << c.painter;
    page.eval("for (const n of ['paintBackground', 'paintContent', 'paintForeground', 'paintOutline']) box[n] = null;");
  }
  EXPECT_NE(page.view->sink->all().find("painter broke"), std::string::npos) << "reported";
}

// Layers and states left open by a painter are closed before the rest is drawn.
TEST_F(ElementPainters, UnbalancedPainterLeavesTheRestAsBefore) {
  painted("box.paintContent = g => { g.save(); g.pushLayer(0, 0, 40, 20, 0.5); g.save(); g.translate(5, 5);"
          " g.pushLayer('border-box'); red(g); }");
  EXPECT_EQ(at(20, 33), 0xFFFFFF00u) << "the strip below is opaque yellow, in place";
  EXPECT_EQ(at(2, 2), 0xFF0000FFu) << "the box's own background";
  EXPECT_EQ(text_of(box_of(painter_yellow)), "0,28,40,38");
}

// More "restore" calls than "save" ones stop at the painter's own state: the moved body's
// state around it stays, and the strip after the box is drawn moved too.
TEST_F(ElementPainters, ExtraRestoresStayInThePainter) {
  page.eval("document.body.style.transform = 'translate(5px, 0)'");
  painted("box.paintContent = g => { g.restore(); g.restore(); g.restore(); red(g); }");
  EXPECT_EQ(text_of(box_of(painter_yellow)), "5,28,45,38");
  EXPECT_EQ(text_of(box_of(painter_red)), "9,4,49,24");
}

TEST_F(ElementPainters, PropertiesAndFlags) {
  html::element* box = page.doc->find_by_id(u"box");
  const script_test::eval_case cases[] = {
      {"[box.paintBackground, box.paintContent, box.paintForeground, box.paintOutline].join()", ",,,"},
      {"String(box.paintContent === null)", "true"},
      {"const f = () => true; box.paintContent = f; String(box.paintContent === f)", "true"},
      {"const d = Object.getOwnPropertyDescriptor(box, 'paintContent'); [d.writable, d.enumerable, d.configurable].join()",
       "true,true,true"},
      {"[box.requestPaint(), typeof box.flushPaint(), box.requestPaint.length, box.flushPaint.length].join()",
       "true,boolean,0,0"},
      {"try { Element.prototype.requestPaint.call({}) } catch (e) { String(e) }", "TypeError: Element expected"},
  };
  script_test::expect_evals(page, {cases[0], cases[1]});
  EXPECT_FALSE(box->has_script_flag(html::script_flag::paint_content));
  script_test::expect_evals(page, {cases[2], cases[3]});
  EXPECT_TRUE(box->has_script_flag(html::script_flag::paint_content));
  // Off through the setter, the next function comes through it again and switches it on.
  EXPECT_EQ(page.eval("box.paintForeground = 0; String(box.paintForeground)"), "null");
  EXPECT_FALSE(box->has_script_flag(html::script_flag::paint_foreground));
  page.eval("box.paintForeground = () => true");
  EXPECT_TRUE(box->has_script_flag(html::script_flag::paint_foreground));
  script_test::expect_evals(page, {cases[4], cases[5]});
}

// A snapshot of the painted element or of an ancestor, taken inside the painter, draws them
// without any script painter: no recursion, and the strip's own painter is left out too.
TEST_F(ElementPainters, SnapshotInsideThePainterDrawsWithoutPainters) {
  painted("var seen = []; after.paintBackground = g => { g.fillStyle = 'rgb(255, 0, 0)'; g.fillRect(0, 0, 40, 10); return true; };"
          "box.paintContent = g => { const own = new Graphics.Image(box), all = new Graphics.Image(document.body);"
          " const hex = c => [c.R, c.G, c.B].join(' ');"
          " seen.push(hex(own.colorAt(30, 14)), hex(all.colorAt(30, 14)), hex(all.colorAt(20, 33))); red(g); return true; }");
  EXPECT_EQ(page.eval("seen.join()"), "0 0 255,0 0 255,255 255 0");
  EXPECT_EQ(text_of(box_of(painter_red)), "0,4,44,38") << "the painters, outside the snapshots";
}

// "draw" of the element or of an ancestor inside the painter: drawn once more without painters.
TEST_F(ElementPainters, DrawingItselfInsideThePainterDrawsWithoutPainters) {
  painted("var calls = 0; after.paintBackground = g => { ++calls; return false; };"
          "box.paintContent = g => { ++calls; g.draw(box, { x: 0, y: 0 }); g.draw(document.body, { x: 0, y: 0 }); return true; }");
  EXPECT_EQ(page.eval("calls"), "2") << "each painter once, for the page's own drawing";
  EXPECT_FALSE(box_of(painter_yellow).is_empty());
}

}  // namespace

// A painter in a window of the null display, installed by the page's script: what the window
// shows, a repaint asked with requestPaint, and flushPaint painting at once.
namespace {

class ElementPaintersInWindow : public ScriptWindowFixture {
protected:
  uint32_t pixel(int x, int y) {
    w->update(false);
    settle();
    return winapi_testing::backing_image(w->get_hwnd()).at(x, y) & 0xFFFFFF;
  }
};

TEST_F(ElementPaintersInWindow, WindowShowsThePainters) {
  open_page(
      "<html><body style='margin:0'><div id=box style='width:40px; height:20px; background:rgb(0, 0, 255)'></div>"
      "<script>var box = document.getElementById('box'), colour = 'rgb(255, 0, 0)';"
      "box.paintBackground = g => { g.fillStyle = colour; g.fillRect(0, 0, 40, 20); return true; };</script></body></html>",
      120, 80);
  EXPECT_EQ(pixel(20, 10), 0xFF0000u);
  EXPECT_EQ(eval("colour = 'rgb(0, 255, 0)'; box.requestPaint()"), "true");
  EXPECT_EQ(pixel(20, 10), 0x00FF00u);
  // A painter written over directly repaints when asked; flushPaint paints before it returns.
  EXPECT_EQ(eval("box.paintBackground = null; box.requestPaint(); box.flushPaint()"), "true");
  EXPECT_EQ(winapi_testing::backing_image(w->get_hwnd()).at(20, 10) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
