// The graphics table's drawing entries, checked by the pixels of images painted through it:
// figures, strokes, gradients, clip layers, transforms, images, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "graphics_table_fixture.h"

namespace api_test {
namespace {

using GraphicsDrawing = GraphicsTableFixture;

// A pixel is 0xAARRGGBB, so shift 16 gives red, 8 green and 0 blue. The shift binds tighter than
// the mask: 0xFFFF0000 with shift 16 becomes 0xFFFF, and the mask leaves 255.
uint32_t channel(uint32_t argb, int shift) { return argb >> shift & 0xFF; }

// Each figure gets its own white 40 x 40 image through painted, which sets a red fill and a zero
// line width. One pixel inside and one outside are then compared exactly, so both points lie clear
// of the edges, where a pixel could be partly covered and come out as a mixed colour.
TEST_F(GraphicsDrawing, FiguresFillWhereTheyLie) {
  struct figure {
    const char* name;
    std::function<int32_t(trovex_handle)> draw;
    int in_x, in_y, out_x, out_y;
  };
  const float radii[8] = {15, 15, 15, 15, 15, 15, 15, 15};
  const trovex_pointf triangle[3] = {{0, 0}, {40, 0}, {0, 40}};
  auto triangle_path = [&](uint32_t mode) {
    // The mode is copied because it is a parameter of triangle_path and is gone by the time the
    // returned painter runs. The rest may stay references, since the fixture outlives the painter.
    return [&, mode](trovex_handle gx) {
      trovex_handle p = 0;
      g->path_create(&p);
      g->path_move_to(p, 0, 0, 0);
      g->path_line_to(p, 40, 0, 0);
      g->path_line_to(p, -40, 40, 1);
      g->path_close(p);
      // The answer is taken before the release, so that the painter reports what draw_path said
      // and still gives back the path it made on this run.
      int32_t answer = g->draw_path(gx, p, mode);
      g->path_release(p);
      return answer;
    };
  };
  // The points are chosen to catch swapped or mirrored arguments. The ellipse has radii 10 and 5:
  // (28, 20) is 8 to the side and inside, (20, 12) is 8 up and outside. The arc from 0 to pi fills
  // the lower half, as y grows downwards, so (20, 24) is red and (20, 16) is not. The rounded
  // corner has radius 15, and (1, 1) lies about 19 from its centre at (15, 15).
  const figure figures[] = {
      {"rectangle", [&](trovex_handle gx) { return g->draw_rectangle(gx, 10, 10, 30, 30); }, 20, 20, 5, 5},
      {"rounded", [&](trovex_handle gx) { return g->draw_rounded_rectangle(gx, 0, 0, 40, 40, radii); }, 20, 20, 1, 1},
      {"ellipse", [&](trovex_handle gx) { return g->draw_ellipse(gx, 20, 20, 10, 5); }, 28, 20, 20, 12},
      {"arc", [&](trovex_handle gx) { return g->draw_arc(gx, 20, 20, 10, 10, 0, float(M_PI)); }, 20, 24, 20, 16},
      {"star", [&](trovex_handle gx) { return g->draw_star(gx, 20, 20, 15, 6, 0, 5); }, 20, 20, 1, 1},
      {"polygon", [&](trovex_handle gx) { return g->draw_polygon(gx, triangle, 3); }, 5, 5, 35, 35},
      {"path", triangle_path(TROVEX_PATH_FILL), 5, 5, 35, 35},
      {"path mode 0", triangle_path(0), 35, 35, 5, 5},
  };
  for (const figure& f : figures) {
    // Starts at a value no figure is expected to answer, so a painter that was never called fails
    // the next check instead of passing with a leftover 0.
    int32_t answer = -9;
    trovex_handle img = painted(40, 40, table_red, [&](trovex_handle gx) { answer = f.draw(gx); });
    EXPECT_EQ(answer, 0) << f.name;
    // Mode 0 is accepted with answer 0 but paints nothing, so both of its points must stay white.
    bool drawn = std::string(f.name) != "path mode 0";
    EXPECT_EQ(pixel(img, f.in_x, f.in_y), drawn ? red : white) << f.name;
    EXPECT_EQ(pixel(img, f.out_x, f.out_y), white) << f.name;
  }
}

TEST_F(GraphicsDrawing, LinesAndPolylinesAreStrokedOnly) {
  // With a width of 4 the top side covers y from 3 to 7, and the slanted side from (35, 5) to (5,
  // 35) passes through (20, 20). Closing the figure would colour (5, 20), and filling it would
  // turn (10, 10) red.
  const trovex_pointf open_triangle[3] = {{5, 5}, {35, 5}, {5, 35}};
  trovex_handle img = painted(40, 40, table_red, [&](trovex_handle gx) {
    // painted leaves the line width at 0, so a test that wants strokes has to set its own.
    g->set_line_width(gx, 4);
    g->set_line_color(gx, table_blue);
    EXPECT_EQ(g->draw_polyline(gx, open_triangle, 3), 0);
    g->set_line_color(gx, table_green);
    EXPECT_EQ(g->draw_line(gx, 0, 30, 40, 30), 0);
  });
  // Open and unfilled: nothing along the left side or inside.
  expect_pixels(img, {{20, 5, blue}, {20, 20, blue}, {5, 20, white}, {10, 10, white}, {30, 30, green}, {30, 34, white}});
}

// The first stop is red and the second blue, so the channels show how far along the gradient a
// pixel lies. Ranges are checked rather than exact colours, which leaves room for rounding in the
// blend.
TEST_F(GraphicsDrawing, GradientsRunFromTheirFirstStopToTheirLast) {
  const trovex_color_stop stops[2] = {{table_red, 0}, {table_blue, 1}};
  trovex_handle linear = painted(40, 40, 0, [&](trovex_handle gx) {
    EXPECT_EQ(g->set_fill_linear_gradient(gx, 0, 0, 40, 0, stops, 2), 0);
    g->draw_rectangle(gx, 0, 0, 40, 20);
    g->set_line_width(gx, 6);
    EXPECT_EQ(g->set_line_linear_gradient(gx, 0, 0, 0, 40, stops, 2), 0);
    // The stroke starts at y 22, below the rectangle that ends at 20, so the samples at y 24 and
    // 38 read the line's gradient and not the fill's.
    g->draw_line(gx, 20, 22, 20, 40);
  });
  // Pixel 2 has its centre at 2.5 of 40, about 6% along: red is near 239 and blue near 16. Pixel
  // 37 mirrors it at 94%.
  uint32_t left = pixel(linear, 2, 10), right = pixel(linear, 37, 10);
  EXPECT_GT(channel(left, 16), 200u);
  EXPECT_LT(channel(left, 0), 40u);
  EXPECT_GT(channel(right, 0), 200u);
  EXPECT_LT(channel(right, 16), 40u);
  // The stroke's gradient runs downwards.
  EXPECT_GT(channel(pixel(linear, 20, 38), 0), channel(pixel(linear, 20, 24), 0));

  trovex_handle radial = painted(40, 40, 0, [&](trovex_handle gx) {
    EXPECT_EQ(g->set_fill_radial_gradient(gx, 20, 20, 20, 20, stops, 2), 0);
    g->draw_rectangle(gx, 0, 0, 40, 40);
  });
  // The centre pixel lies under 1 from the middle of a gradient with radius 20, so it is nearly
  // pure red. Pixel 39 is 19.5 away, about 97% of the way to blue.
  uint32_t centre = pixel(radial, 20, 20), edge = pixel(radial, 39, 20);
  EXPECT_GT(channel(centre, 16), 200u);
  EXPECT_GT(channel(edge, 0), 200u);
}

TEST_F(GraphicsDrawing, StateRestoreUnwindsTheClipsPushedSinceItsSave) {
  trovex_handle clip_path = 0;
  ASSERT_EQ(g->path_create(&clip_path), 0);
  keep(clip_path);
  // The clip is the triangle (20, 0), (40, 0), (40, 20) in the upper right: (38, 2) is inside it,
  // while (22, 18) lies below its slanted side.
  g->path_move_to(clip_path, 20, 0, 0);
  g->path_line_to(clip_path, 40, 0, 0);
  g->path_line_to(clip_path, 40, 20, 0);
  g->path_close(clip_path);
  trovex_handle img = painted(40, 40, table_red, [&](trovex_handle gx) {
    EXPECT_EQ(g->push_clip_box(gx, 0, 0, 10, 40, 1), 0);  // pushed before the save: stays
    EXPECT_EQ(g->state_save(gx), 0);
    EXPECT_EQ(g->push_clip_box(gx, 0, 0, 10, 10, 1), 0);
    EXPECT_EQ(g->push_clip_box(gx, 0, 0, 5, 5, 0.5f), 0);
    // Two clips were pushed since the save and both must go here. If the 10 x 10 box stayed, (8,
    // 20) would be white; if the half-opaque one stayed, red would be faded or missing.
    EXPECT_EQ(g->state_restore(gx), 0);
    g->draw_rectangle(gx, 0, 0, 40, 40);  // the first clip only
    // The clip from before the save is still on the stack and is removed here. Otherwise it would
    // cut the blue drawing at x 10 and (38, 2) could not be blue.
    EXPECT_EQ(g->pop_clip(gx), 0);
    g->set_fill_color(gx, table_blue);
    EXPECT_EQ(g->push_clip_path(gx, clip_path, 1), 0);
    g->draw_rectangle(gx, 0, 0, 40, 40);
    EXPECT_EQ(g->pop_clip(gx), 0);
    EXPECT_EQ(g->pop_clip(gx), 0);  // none left: nothing happens
    g->set_fill_color(gx, table_green);
    // This layer is left open when the painter returns, and its content must still reach the
    // image. The rectangle spans the full height, but only the part from y 30 shows, at half
    // strength: (15, 20) stays white.
    EXPECT_EQ(g->push_clip_box(gx, 0, 30, 40, 40, 0.5f), 0);
    g->draw_rectangle(gx, 12, 0, 18, 40);
  });
  expect_pixels(img, {{2, 2, red}, {8, 20, red}, {11, 20, white}, {38, 2, blue}, {22, 18, white}, {15, 20, white}});
  expect_half_over_white(img, 15, 35, 8, 16);  // green
}

TEST_F(GraphicsDrawing, TransformsMoveDrawingAndConvertPoints) {
  trovex_handle img = painted(40, 40, table_red, [&](trovex_handle gx) {
    EXPECT_EQ(g->scale(gx, 2, 2), 0);
    float x = 10, y = 10, length = 5;
    EXPECT_EQ(g->world_to_screen(gx, &x, &y), 0);
    EXPECT_FLOAT_EQ(x, 20);
    EXPECT_FLOAT_EQ(y, 20);
    // With no y given, a single length is converted: 5 becomes 10 under the scale of 2. The x may
    // not be left out, as the later call with a null x answers 1.
    EXPECT_EQ(g->world_to_screen(gx, &length, nullptr), 0);
    EXPECT_FLOAT_EQ(length, 10);
    EXPECT_EQ(g->screen_to_world(gx, &x, &y), 0);
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 10);
    EXPECT_EQ(g->world_to_screen(gx, nullptr, &y), 1);
    g->draw_rectangle(gx, 0, 0, 5, 5);  // (0, 0) to (10, 10) on the surface
    EXPECT_EQ(g->state_save(gx), 0);
    // The move is measured in scaled units, so 10 becomes 20 pixels. The restore below must drop
    // it, or the green rectangle would be turned about the wrong point.
    EXPECT_EQ(g->translate(gx, 10, 0), 0);
    g->set_fill_color(gx, table_blue);
    g->draw_rectangle(gx, 0, 0, 5, 5);  // (20, 0) to (30, 10)
    EXPECT_EQ(g->state_restore(gx), 0);
    const float centre = 10;
    EXPECT_EQ(g->rotate(gx, float(M_PI / 2), &centre, &centre), 0);  // around (20, 20) on the surface
    g->set_fill_color(gx, table_green);
    g->draw_rectangle(gx, 10, 9, 19, 11);  // (20, 18)-(38, 22) turned to run downwards
    // An identity matrix and a zero skew: only the answers are checked here, as nothing is drawn
    // afterwards.
    EXPECT_EQ(g->transform(gx, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(g->skew(gx, 0, 0), 0);
  });
  expect_pixels(img, {{8, 8, red}, {12, 8, white}, {25, 5, blue}, {20, 34, green}, {34, 20, white}});
}

TEST_F(GraphicsDrawing, ImagesAreDrawnWholeOrInPartAndFaded) {
  // Only the top left pixel is red, so a part taken from the wrong place or a mirrored image shows
  // up as red where blue is expected.
  const uint32_t quarters[4] = {0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu};
  trovex_handle source = 0;
  ASSERT_EQ(g->image_create_from_pixmap(&source, 2, 2, 0, quarters), 0);
  keep(source);
  // The optional numbers go in by pointer, and null leaves one out. The part starting at (1, 1)
  // with size 1 x 1 is the blue lower right pixel, stretched here to 20 x 20. Without any of them
  // the image is drawn at its own 2 x 2 size, so (3, 3) stays white.
  const float w = 20, h = 20, ix = 1, iy = 1, iw = 1, ih = 1, half = 0.5f;
  trovex_handle img = painted(40, 40, 0, [&](trovex_handle gx) {
    EXPECT_EQ(g->draw_image(gx, source, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(g->draw_image(gx, source, 20, 0, &w, &h, &ix, &iy, &iw, &ih, nullptr), 0);
    EXPECT_EQ(g->draw_image(gx, source, 0, 20, &w, &h, &ix, &iy, &iw, &ih, &half), 0);
    // A surface is a live handle but not an image, so it is refused with 1.
    EXPECT_EQ(g->draw_image(gx, gx, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  });
  expect_pixels(img, {{0, 0, red}, {1, 1, blue}, {3, 3, white}, {30, 10, blue}});
  expect_half_over_white(img, 10, 30, 0, 16);  // blue
}

TEST_F(GraphicsDrawing, BadNumbersAndPointersAnswerOneAndDrawNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // The bad number sits in the middle of the array, so checking only the first radius would let it
  // through.
  const float bad_radii[8] = {1, 1, 1, nan, 1, 1, 1, 1};
  const trovex_pointf bad_points[2] = {{0, 0}, {inf, 1}};
  const trovex_color_stop stops[1] = {{table_red, 0}}, bad_stops[1] = {{table_red, nan}};
  trovex_handle path = 0;
  ASSERT_EQ(g->path_create(&path), 0);
  keep(path);
  trovex_handle img = painted(16, 16, table_red, [&](trovex_handle gx) {
    // The calls are kept as functions and run inside the painter, since the surface handle is live
    // only there. They cover numbers that are not finite, null arrays, zero counts, an enormous
    // star count, handles of the wrong kind and clips that could show nothing.
    const std::function<int32_t()> calls[] = {
        [&] { return g->draw_line(gx, nan, 0, 1, 1); },
        [&] { return g->draw_rectangle(gx, 0, 0, inf, 16); },
        [&] { return g->draw_rounded_rectangle(gx, 0, 0, 16, 16, nullptr); },
        [&] { return g->draw_rounded_rectangle(gx, 0, 0, 16, 16, bad_radii); },
        [&] { return g->draw_ellipse(gx, 8, 8, -inf, 2); },
        [&] { return g->draw_arc(gx, 8, 8, 4, 4, 0, nan); },
        [&] { return g->draw_star(gx, 8, 8, 4, 2, 0, 0xFFFFFFFFu); },
        [&] { return g->draw_star(gx, nan, 8, 4, 2, 0, 5); },
        [&] { return g->draw_polygon(gx, nullptr, 3); },
        [&] { return g->draw_polygon(gx, bad_points, 2); },
        [&] { return g->draw_polyline(gx, bad_points, 0); },
        [&] { return g->draw_path(gx, img, 3); },
        [&] { return g->rotate(gx, nan, nullptr, nullptr); },
        [&] { return g->translate(gx, inf, 0); },
        [&] { return g->scale(gx, nan, 1); },
        [&] { return g->transform(gx, 1, 0, 0, 1, nan, 0); },
        [&] { return g->set_line_width(gx, inf); },
        [&] { return g->set_fill_linear_gradient(gx, 0, 0, nan, 0, stops, 1); },
        [&] { return g->set_fill_radial_gradient(gx, 0, 0, 1, 1, bad_stops, 1); },
        [&] { return g->set_line_linear_gradient(gx, 0, 0, 1, 0, nullptr, 1); },
        [&] { return g->set_line_radial_gradient(gx, 0, 0, 1, 1, stops, 0); },
        [&] { return g->push_clip_box(gx, 4, 4, 4, 10, 1); },     // empty
        [&] { return g->push_clip_box(gx, 0, 0, 16, 16, 0.001f); }, // invisible
        [&] { return g->push_clip_box(gx, 0, 0, 16, nan, 1); },
        [&] { return g->push_clip_path(gx, path, 0); },
        [&] { return g->push_clip_path(gx, gx, 1); },
        [&] { return g->graphics_native_target(gx, 0, nullptr); },
        [&] { return g->path_move_to(path, nan, 0, 0); },
        [&] { return g->path_arc_to(path, 1, 1, inf, 1, 1, 0, 0, 0); },
        [&] { return g->path_bezier_to(path, 0, 0, 0, 0, 0, nan, 0); },
    };
    int index = 0;
    for (const auto& call : calls) EXPECT_EQ(call(), 1) << "call " << index++;
    // Huge but finite numbers draw (or not) without harm.
    EXPECT_EQ(g->draw_rectangle(gx, -3e38f, -3e38f, 3e38f, 3e38f), 0);
    // Each number is finite, but squaring 1e30 passes the float limit of about 3.4e38, as does the
    // width of the rectangle above, 6e38. Only the arguments are judged, so these calls answer 0.
    EXPECT_EQ(g->draw_ellipse(gx, 1e30f, 1e30f, 1e30f, 1e30f), 0);
    EXPECT_EQ(g->push_clip_box(gx, -1e30f, -1e30f, 1e30f, 1e30f, 1), 0);
    EXPECT_EQ(g->draw_star(gx, 8, 8, 1e20f, 1, 0, 3), 0);
  });
  // 0xDEADBEEF is what pixel returns when it cannot read the image. The colour itself is left
  // open, since the huge figures may or may not cover this point.
  EXPECT_NE(pixel(img, 8, 8), 0xDEADBEEFu);
}

}  // namespace
}  // namespace api_test
