// "globalCompositeOperation" as the surface applies it: the 27 words over the table of
// premultiplied pixel pairs (an image of the sources drawn over a surface of the destinations)
// against pixman composing the same pairs, within a tolerance per family; then fills, strokes
// and "save"/"restore" of the word by the pixels they leave.
#include "graphics2d_fixture.h"
#include "support/pixel_pairs.h"
#include "xdomjs/values/image_object.h"

namespace {

// One pixel stands for one pair, so these sizes fix both bitmaps and also the row length used when
// a result is looked up.
constexpr int pair_columns = pixel_pairs::columns, pair_rows = pixel_pairs::rows;

// One word, the pixman operator it must agree with, and how far a result may stray. The tolerance
// has a second job in the test: it decides which family's largest difference the row counts
// towards.
struct composite_case {
  const char* word;
  pixman_op_t op;
  int tolerance;
};

class Graphics2DComposite : public Graphics2DScript {
protected:
  // A surface holding the destination pairs, and the source pairs as the image "img".
  void open_pairs() {
    // The bitmap is held by the fixture because the surface draws into it and the test reads it
    // back after this helper has returned.
    pairs = new gool::bitmap({pair_columns, pair_rows}, true, true);
    std::vector<uint32_t> below = pixel_pairs::pixels(false), above = pixel_pairs::pixels(true);
    tool::tslice<gool::argb> out = pairs->pixels_for_write();
    // The destination pixels must be in place before the surface is created, since it is told to
    // keep the bitmap's content and blends over it.
    std::copy(below.begin(), below.end(), out.start);
    tool::handle<gool::graphics> surface =
        mswin::application::instance()->create_bits_graphics(pairs.ptr(), gool::application::keep_bitmap_content);
    ASSERT_TRUE(surface);
    xg = new qjs::xgraphics(nullptr, nullptr, surface.ptr());
    // Publishing again on each call points the script's "g" at the new surface rather than at the
    // one used for the previous word.
    publish("g", xg.ptr());
    tool::handle<gool::bitmap> source(new gool::bitmap({pair_columns, pair_rows}, true, true));
    tool::tslice<gool::argb> in = source->pixels_for_write();
    std::copy(above.begin(), above.end(), in.start);
    qjs::hvalue global = qjs::hvalue::adopt(JS_GetGlobalObject(ctx));
    // JS_SetPropertyStr takes over the reference to the new image, so it must not be freed here;
    // the global object's own reference is released by the adopting handle.
    JS_SetPropertyStr(ctx, global.get(), "img", qjs::new_image_object(ctx, source.ptr(), tool::string()));
  }
  tool::handle<gool::bitmap> pairs;
};

TEST_F(Graphics2DComposite, TheWordsComposeAsPixmanDoes) {
  const composite_case cases[] = {
      {"normal", PIXMAN_OP_OVER, 1},           {"multiply", PIXMAN_OP_MULTIPLY, 2},
      {"screen", PIXMAN_OP_SCREEN, 2},         {"overlay", PIXMAN_OP_OVERLAY, 2},
      {"darken", PIXMAN_OP_DARKEN, 2},         {"lighten", PIXMAN_OP_LIGHTEN, 2},
      {"color-dodge", PIXMAN_OP_COLOR_DODGE, 2}, {"color-burn", PIXMAN_OP_COLOR_BURN, 2},
      {"hard-light", PIXMAN_OP_HARD_LIGHT, 2}, {"soft-light", PIXMAN_OP_SOFT_LIGHT, 3},
      {"difference", PIXMAN_OP_DIFFERENCE, 2}, {"exclusion", PIXMAN_OP_EXCLUSION, 2},
      {"hue", PIXMAN_OP_HSL_HUE, 3},           {"saturation", PIXMAN_OP_HSL_SATURATION, 3},
      {"color", PIXMAN_OP_HSL_COLOR, 3},       {"luminosity", PIXMAN_OP_HSL_LUMINOSITY, 3},
      {"clear", PIXMAN_OP_CLEAR, 1},           {"copy", PIXMAN_OP_SRC, 1},
      {"source-over", PIXMAN_OP_OVER, 1},      {"destination-over", PIXMAN_OP_OVER_REVERSE, 1},
      {"source-in", PIXMAN_OP_IN, 1},          {"destination-in", PIXMAN_OP_IN_REVERSE, 1},
      {"source-out", PIXMAN_OP_OUT, 1},        {"destination-out", PIXMAN_OP_OUT_REVERSE, 1},
      {"source-atop", PIXMAN_OP_ATOP, 1},      {"destination-atop", PIXMAN_OP_ATOP_REVERSE, 1},
      {"xor", PIXMAN_OP_XOR, 1},
  };
  int porter_duff = 0, separable = 0, others = 0;
  for (const composite_case& c : cases) {
    SCOPED_TRACE(c.word);
    // Both bitmaps are made afresh for each word, because the previous drawing has overwritten the
    // destinations.
    open_pairs();
    std::string script = std::string("g.globalCompositeOperation = '") + c.word + "'; g.drawImage(img, 0, 0)";
    // A refused word would otherwise show up only as puzzling pixel differences.
    EXPECT_EQ(run(script.c_str()).find("throws"), std::string::npos);
    xg->finish();
    tool::slice<gool::argb> got = pairs->pixels();
    // The lookup is row by row: pixel x,y sits at y * pair_columns + x. A negative r.x afterwards
    // means that no pair went beyond the tolerance.
    pixel_pairs::comparison r =
        pixel_pairs::compare(c.op, c.tolerance, [&](int x, int y) { return got[size_t(y) * pair_columns + size_t(x)]; });
    if (r.x >= 0)
      ADD_FAILURE() << "at " << r.x << "," << r.y << std::hex << ": 0x" << r.actual << ", pixman 0x" << r.expected;
    // Tolerance 1 selects the first maximum, 2 the second and 3 the last, so loosening a row's
    // tolerance also moves it to another reported family.
    int& most = c.tolerance == 1 ? porter_duff : c.tolerance == 2 ? separable : others;
    most = std::max(most, r.largest);
  }
  pixel_pairs::report_largest("porter-duff", porter_duff);
  pixel_pairs::report_largest("separable", separable);
  pixel_pairs::report_largest("soft-light-and-non-separable", others);
}

// Fills and strokes over a red surface, by the pixel inside the figure and one outside it.
TEST_F(Graphics2DComposite, FillsAndStrokes) {
  struct figure_case {
    const char* script;
    // Expected pixels as alpha, red, green, blue: 0xFFFF0000 is opaque red and 0 is fully
    // transparent.
    uint32_t inside, outside;
  };
  // The surface is painted red first, and blue is left as the fill for the row's own figure.
  const char* red_surface = "g.fillStyle = 'red'; g.fillRect(0, 0, 48, 48); g.fillStyle = 'blue'; ";
  // "copy" and "clear" empty the surface outside the figure too, so the 2 by 2 "clear" still
  // expects 0 at 20,20. Multiplying red by #808080 scales its 0xFF to 0x80, and "xor" of two
  // opaque pixels leaves nothing.
  const figure_case cases[] = {
      {"g.globalCompositeOperation = 'destination-out'; g.fillRect(10, 10, 20, 20)", 0, 0xFFFF0000},
      {"g.globalCompositeOperation = 'copy'; g.fillRect(10, 10, 20, 20)", 0xFF0000FF, 0},
      {"g.globalCompositeOperation = 'source-atop'; g.beginPath(); g.rect(10, 10, 20, 20); g.fill()", 0xFF0000FF, 0xFFFF0000},
      {"g.globalCompositeOperation = 'multiply'; g.fillStyle = '#808080'; g.fillRect(10, 10, 20, 20)", 0xFF800000, 0xFFFF0000},
      {"g.globalCompositeOperation = 'xor'; g.strokeStyle = 'blue'; g.lineWidth = 8; g.strokeRect(10, 10, 20, 20)", 0,
       0xFFFF0000},
      {"g.globalCompositeOperation = 'clear'; g.fillRect(10, 10, 2, 2)", 0, 0},
      {"g.save(); g.globalCompositeOperation = 'destination-out'; g.restore(); g.fillRect(10, 10, 20, 20)", 0xFF0000FF,
       0xFFFF0000},
      {"g.globalCompositeOperation = 'lighter'; g.fillRect(10, 10, 20, 20)", 0xFF0000FF, 0xFFFF0000},
  };
  for (const figure_case& c : cases) {
    SCOPED_TRACE(c.script);
    paint((std::string(red_surface) + c.script).c_str());
    // The stroke's middle runs along the square's edge.
    bool stroke = std::string(c.script).find("stroke") != std::string::npos;
    // The square's left edge is at x = 10 and the line is 8 wide, so the stroke covers 6 to 14; at
    // 20,20 it would be the hollow middle.
    EXPECT_EQ(at(stroke ? 10 : 20, 20), c.inside);
    EXPECT_EQ(at(40, 40), c.outside);
  }
}

}  // namespace
