/*
 * Checks how the graphics base class breaks high-level drawing into simpler calls, and how it
 * handles text styles and backend names. recording_graphics logs the calls that arrive as strings,
 * and the drawing tests compare the whole log, so order, count and coordinates all matter. Images
 * come from test_image, which offers only a size and a possible single colour. A change in the
 * order of drawing therefore fails these tests even if the picture would look the same.
 */
#include "gool/graphics.h"

#include <gtest/gtest.h>

#include "gool/bitmap.h"
#include "gool/testing/recording_graphics.h"
#include "html/style/style.h"

namespace gool {
namespace {

using testing::recording_graphics;
using calls = std::vector<std::string>;

// An image of a given size whose parts are single-coloured when `uniform` is set.
class test_image : public image {
public:
  explicit test_image(size sz, bool is_uniform = false, argb color = 0) : size_(sz), uniform_(is_uniform), color_(color) {}
  // No pixels exist behind this image. The tests look at recorded calls only, so a null bitmap is
  // enough.
  tool::handle<bitmap> render_to_bitmap(const void*, size) override { return nullptr; }
  size get_size() const override { return size_; }
  // The colour is written even when the answer is false, and the requested part is ignored: the
  // whole image is uniform or none of it is.
  bool get_uniform_color(rect, argb& color) override {
    color = color_;
    return uniform_;
  }

private:
  size size_;
  bool uniform_;
  argb color_;
};

TEST(GraphicsTileImagePart, TilesFromBeforeTheDestinationCorner) {
  recording_graphics g;
  tool::handle<image> img = new test_image({20, 20});
  // An offset of 5 would start a tile at 105 and leave 100 to 105 bare, so tiling begins one tile
  // earlier, at 100 + 5 - 20 = 85. Columns go on while they start before 150 and rows while they
  // start before 130, giving 4 x 2 draws; the clip trims the overhang.
  g.tile_image_part(img.ptr(), {100, 100, 150, 130}, {0, 0, 20, 20}, {5, 0}, {20, 20});
  EXPECT_EQ(g.calls, (calls{"clip 100,100,150,130", "draw 0,0,20,20 at 85,100,105,120", "draw 0,0,20,20 at 105,100,125,120",
                            "draw 0,0,20,20 at 125,100,145,120", "draw 0,0,20,20 at 145,100,165,120",
                            "draw 0,0,20,20 at 85,120,105,140", "draw 0,0,20,20 at 105,120,125,140",
                            "draw 0,0,20,20 at 125,120,145,140", "draw 0,0,20,20 at 145,120,165,140", "unclip"}));
}

// Colours from the image are divided by their alpha before a fill: at alpha 0x80 the bytes double,
// so 80402010 becomes 80804020, and 0x80 doubled stops at 0xFF. Alpha 0 has nothing to divide by
// and fills with zero. The shortcut applies to the 4 x 4 part but not to the 20 x 20 one, which is
// drawn tile by tile.
TEST(GraphicsTileImagePart, Cases) {
  struct row {
    const char* name;
    bool uniform;
    argb color;
    rect part;
    point offset;
    // A zero size means the part's own size. With 25 x 40 and offset -5 the tiles start at -5 and
    // 20, and one row already covers the height of 30.
    size tile;
    calls expected;
  } rows[] = {
      {"small single-colour part becomes one straight fill", true, 0x80402010, {0, 0, 4, 4}, {0, 0}, {0, 0},
       {"clip 0,0,30,30", "fill 0,0,30,30 80804020", "unclip"}},
      {"transparent single colour fills with zero", true, 0x00000000, {0, 0, 4, 4}, {0, 0}, {0, 0},
       {"clip 0,0,30,30", "fill 0,0,30,30 00000000", "unclip"}},
      {"opaque colour bytes stay", true, 0xFF102030, {0, 0, 4, 4}, {0, 0}, {0, 0},
       {"clip 0,0,30,30", "fill 0,0,30,30 FF102030", "unclip"}},
      {"a bright byte is capped at 255", true, 0x80808080, {0, 0, 4, 4}, {0, 0}, {0, 0},
       {"clip 0,0,30,30", "fill 0,0,30,30 80FFFFFF", "unclip"}},
      {"large tiles of a single colour are drawn", true, 0xFF000000, {0, 0, 20, 20}, {0, 0}, {0, 0},
       {"clip 0,0,30,30", "draw 0,0,20,20 at 0,0,20,20", "draw 0,0,20,20 at 20,0,40,20", "draw 0,0,20,20 at 0,20,20,40",
        "draw 0,0,20,20 at 20,20,40,40", "unclip"}},
      {"a given tile size overrides the part's", false, 0, {0, 0, 4, 4}, {-5, 0}, {25, 40},
       {"clip 0,0,30,30", "draw 0,0,4,4 at -5,0,20,40", "draw 0,0,4,4 at 20,0,45,40", "unclip"}},
      {"empty part draws nothing", true, 0xFF000000, {4, 0, 4, 4}, {0, 0}, {0, 0}, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    recording_graphics g;
    tool::handle<image> img = new test_image({20, 20}, r.uniform, r.color);
    g.tile_image_part(img.ptr(), {0, 0, 30, 30}, r.part, r.offset, r.tile);
    EXPECT_EQ(g.calls, r.expected);
  }
}

// The log order is centre, top, left, right, bottom, then the four corners. Pieces without area
// are left out, which is why the narrow cases log only one or two calls.
TEST(GraphicsNinePart, SlicesInOrderWithTheirModes) {
  struct row {
    const char* name;
    size image_size;
    // An empty source stands for the whole image, as the first case shows with its 30 x 30 image.
    rect destination, source;
    // Four margins, then three modes, where 0 tiles and 2 stretches; the middle mode governs the
    // top and bottom edges. Corners are stretched whatever the modes say. On a 50-wide destination
    // the 80-wide top strip meets a 30-wide gap, so its tile offset is (30 - 80) / 2 = -25.
    nine_part parts;
    // When set, the centre grows by 1 on each side, from 10..90 to 9..91, and the edges grow along
    // their length. The corners keep their size and are drawn last, over the overlap.
    bool unaligned;
    calls expected;
  } rows[] = {
      {"centre and sides tile, top and bottom stretch", {30, 30}, {0, 0, 100, 60}, {}, {10, 10, 10, 10, 0, 2, 0}, false,
       {"tile 10,10,90,50 part 10,10,20,20 offset 0,0 tile 10x10", "stretch 10,0,20,10 to 10,0,90,10 opacity 255",
        "tile 0,10,10,50 part 0,10,10,20 offset 0,0 tile 10x10", "tile 90,10,100,50 part 20,10,30,20 offset 0,0 tile 10x10",
        "stretch 10,20,20,30 to 10,50,90,60 opacity 255", "stretch 0,0,10,10 to 0,0,10,10 opacity 255",
        "stretch 20,0,30,10 to 90,0,100,10 opacity 255", "stretch 0,20,10,30 to 0,50,10,60 opacity 255",
        "stretch 20,20,30,30 to 90,50,100,60 opacity 255"}},
      {"fractional transform widens edges and centre, not corners", {30, 30}, {0, 0, 100, 60}, {},
       {10, 10, 10, 10, 2, 2, 2}, true,
       {"stretch 10,10,20,20 to 9,9,91,51 opacity 255", "stretch 10,0,20,10 to 9,0,91,10 opacity 255",
        "stretch 0,10,10,20 to 0,9,10,51 opacity 255", "stretch 20,10,30,20 to 90,9,100,51 opacity 255",
        "stretch 10,20,20,30 to 9,50,91,60 opacity 255", "stretch 0,0,10,10 to 0,0,10,10 opacity 255",
        "stretch 20,0,30,10 to 90,0,100,10 opacity 255", "stretch 0,20,10,30 to 0,50,10,60 opacity 255",
        "stretch 20,20,30,30 to 90,50,100,60 opacity 255"}},
      // Destination 15 wide under margins of 10 and 10: the left keeps 10, the right gets 5.
      {"narrow destination: the right margin gets the rest", {30, 10}, {0, 0, 15, 10}, {}, {10, 0, 10, 0, 2, 2, 2}, false,
       {"stretch 0,0,10,10 to 0,0,10,10 opacity 255", "stretch 20,0,30,10 to 10,0,15,10 opacity 255"}},
      // Destination 6 wide: the right margin would be negative, so the left takes it all.
      {"narrower still: the left margin takes the width", {30, 10}, {0, 0, 6, 10}, {}, {10, 0, 10, 0, 2, 2, 2}, false,
       {"stretch 0,0,10,10 to 0,0,6,10 opacity 255"}},
      {"zero left margin gives the right margin the width", {30, 10}, {0, 0, 6, 10}, {}, {0, 0, 10, 0, 2, 2, 2}, false,
       {"stretch 20,0,30,10 to 0,0,6,10 opacity 255"}},
      {"wide source edge is centred on a narrow destination edge", {100, 30}, {0, 0, 50, 30}, {}, {10, 10, 10, 10, 0, 0, 0},
       false,
       {"tile 10,10,40,20 part 10,10,90,20 offset 0,0 tile 80x10", "tile 10,0,40,10 part 10,0,90,10 offset -25,0 tile 80x10",
        "tile 0,10,10,20 part 0,10,10,20 offset 0,0 tile 10x10", "tile 40,10,50,20 part 90,10,100,20 offset 0,0 tile 10x10",
        "tile 10,20,40,30 part 10,20,90,30 offset -25,0 tile 80x10", "stretch 0,0,10,10 to 0,0,10,10 opacity 255",
        "stretch 90,0,100,10 to 40,0,50,10 opacity 255", "stretch 0,20,10,30 to 0,20,10,30 opacity 255",
        "stretch 90,20,100,30 to 40,20,50,30 opacity 255"}},
      {"a given source rectangle is cut instead of the image", {100, 100}, {0, 0, 4, 4}, {50, 50, 54, 54},
       {2, 2, 2, 2, 2, 2, 2}, false,
       {"stretch 50,50,52,52 to 0,0,2,2 opacity 255", "stretch 52,50,54,52 to 2,0,4,2 opacity 255",
        "stretch 50,52,52,54 to 0,2,2,4 opacity 255", "stretch 52,52,54,54 to 2,2,4,4 opacity 255"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    recording_graphics g;
    // Logs each tiling request as one entry with its offset and tile size, instead of the single
    // draws it would expand to.
    g.record_tiling = true;
    g.unaligned = r.unaligned;
    tool::handle<image> img = new test_image(r.image_size);
    g.draw_image_nine_part(img.ptr(), r.destination, r.parts, r.source);
    EXPECT_EQ(g.calls, r.expected);
  }
}

// The end cap is drawn before the start cap, and the line comes last. An arrow {2, 4} ending at x
// = 10 has its base at 10 - 4 = 6, two units to each side, and the line stops at that base. A
// circle shortens the line by half its second number, so 4 moves the end from 10 to 8. Coincident
// points give no direction, so the caps are dropped.
TEST(GraphicsLineWithCaps, CapsThenTheShortenedLine) {
  using cap = line_end_cap;
  struct row {
    const char* name;
    pointf start, end;
    cap start_cap, end_cap;
    calls expected;
  } rows[] = {
      {"no caps", {0, 0}, {10, 0}, {}, {}, {"line 0,0 10,0"}},
      {"coincident points", {3, 3}, {3, 3}, {cap::arrow, 2, 4}, {cap::arrow, 2, 4}, {"line 3,3 3,3"}},
      {"end arrow", {0, 0}, {10, 0}, {}, {cap::arrow, 2, 4}, {"polygon 6,2 10,0 6,-2 fill", "line 0,0 6,0"}},
      {"start arrow", {0, 0}, {10, 0}, {cap::arrow, 2, 4}, {}, {"polygon 4,2 0,0 4,-2 fill", "line 4,0 10,0"}},
      {"circles at both ends", {0, 0}, {0, 10}, {cap::circle, 1, 2}, {cap::circle, 3, 4},
       {"ellipse 0,10 r 3,4 fill", "ellipse 0,0 r 1,2 fill", "line 0,1 0,8"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    recording_graphics g;
    g.draw_line_with_caps(r.start, r.end, r.start_cap, r.end_cap);
    EXPECT_EQ(g.calls, r.expected);
  }
}

TEST(GraphicsFigures, ArcStarAndRoundedRectangle) {
  recording_graphics g;
  g.arc({0, 0}, {10, 10}, 0, 1, true, false);
  // Two points make four vertices a quarter turn apart, alternating between the radii 5 and 10 and
  // starting with 5 at angle 0.
  g.star({0, 0}, {10, 10}, {5, 5}, 0, 2, true, false);
  // With no points the polygon is empty, yet the call still goes out.
  g.star({0, 0}, {10, 10}, {5, 5}, 0, 0, false, true);
  // The first two radii belong to the top corners. They shrink to 50 and 6.25, so the two arcs
  // meet at x = 50 and the top edge has no length left. The lower corners have zero radii and
  // become plain line ends.
  sizef radii[4] = {{80, 10}, {80, 10}, {0, 0}, {0, 0}};
  g.rounded_rectangle({0, 0}, {100, 100}, radii, false, true);
  // The arc's flags reach draw_path the other way round; radii 80 + 80 over a width of 100
  // shrink every radius by 0.625.
  EXPECT_EQ(g.calls, (calls{"path [move 10,0] [arc 0,0 r 10,10 from 0 sweep 1] stroke",
                            "polygon 5,0 0,10 -5,0 0,-10 fill", "polygon stroke",
                            "path [move 50,0] [line 50,0] [arc 50,6.25 r 50,6.25 from -1.571 sweep 1.571] "
                            "[arc 50,6.25 r 50,6.25 from 0 sweep 0] [line 100,100] [line 0,100] [line 0,6.25] "
                            "[arc 50,6.25 r 50,6.25 from 3.142 sweep 1.571] [arc 50,6.25 r 50,6.25 from 4.712 sweep 0] "
                            "[close] stroke"}));
}

// Reference counts show who holds a style: 1 for the local handle, plus 1 while it is the current
// text style.
TEST(GraphicsTextStyle, KeptInTheTopStateRecord) {
  tool::handle<html::style> a = new html::style, b = new html::style;
  {
    recording_graphics g;
    EXPECT_EQ(g.get_text_style(), nullptr);
    g.set_text_style(a.ptr());
    // Setting the same style again must not add a second reference, so the count below stays at 2.
    g.set_text_style(a.ptr());
    EXPECT_EQ(a->get_ref_count(), 2);
    g.set_text_style(b.ptr());
    EXPECT_EQ(g.get_text_style(), b.ptr());
    EXPECT_EQ(a->get_ref_count(), 1);
    EXPECT_EQ(b->get_ref_count(), 2);
  }
  // Destroying the graphics object releases the style it still held, leaving only the local
  // handle.
  EXPECT_EQ(b->get_ref_count(), 1);
}

// Names must match in full and in lower case: "GPU", the empty name and the prefix "direct2" all
// give 0. Some names share a code, such as opengl and vulkan with 5.
TEST(GraphicsBackendCode, Names) {
  struct row {
    const char* name;
    int code;
  } rows[] = {{"raster", 1}, {"software", 1}, {"direct2d-warp", 2}, {"direct2d", 3}, {"opengl", 5}, {"vulkan", 5},
              {"metal", 7},  {"gpu", 9},      {"GPU", 0},           {"", 0},         {"direct2", 0}};
  for (const row& r : rows) EXPECT_EQ(backend_code_of(tool::chars(r.name)), r.code) << r.name;
}

}  // namespace
}  // namespace gool
