// Command-list graphics: a scene recorded through the surface and replayed on a surface of the
// recording device gives the pixels of the scene drawn there directly.
#include <gtest/gtest.h>

#include <functional>

#include "platform/windows/d2d/command_list_graphics.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

using paint_function = std::function<void(gool::graphics&)>;

// The shapes overlap so that order shows: the half-transparent blue round rect covers the red one
// from x 10 to 20 and y 8 to 18, giving purple there. Drawn the other way round, the opaque red
// would hide it. The curved corners and the sloping line add antialiased edges.
void draw_scene(gool::graphics& g) {
  g.fill_rect_color({4, 4, 20, 18}, red);
  g.fill_round_rect_color({10, 8, 34, 30}, {5, 4}, 0x800000FF);
  g.draw_line_color({2, 36}, {38, 26}, 0xFF00A000, 2.5f);
}
// Covers part of each shape of draw_scene, so a square painted before the replayed scene instead
// of after it would change pixels.
void draw_square(gool::graphics& g) { g.fill_rect_color({16, 16, 36, 36}, blue); }

class CommandListGraphics : public Direct2DSurfaceFixture {
protected:
  // Records onto the image from a surface over `on`: each recording in turn, then replays
  // the image's recording on that surface.
  void record_and_replay(gool::bitmap* on, d2d::recording_image* image, const std::vector<paint_function>& recordings) {
    // Recording and replay both happen while this one surface is open, so the recording is
    // replayed on the device it was made with.
    draw_on(on, white, [&](d2d::graphics& source) {
      for (const paint_function& record : recordings) {
        // The handle lives for one pass of the loop: its release leaves the recording in the
        // image, where the next surface, or the draw after the loop, finds it.
        tool::handle<d2d::command_list_graphics> g = d2d::command_list_graphics::create(&source, image);
        // A failed assertion returns from this lambda only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(g);
        EXPECT_EQ(g->clip_box, (gool::rect{0, 0, 40, 40}));
        record(*g.ptr());
      }
      image->draw(&source, {0, 0, 40, 40}, {0, 0, 40, 40}, 255);
    });
  }
  // Pixels further apart than an antialiased edge's rounding.
  static int differing(gool::bitmap* a, gool::bitmap* b) {
    // Counts pixels over the size of `a`, so `b` must be at least as large.
    int n = 0;
    for (int y = 0; y < a->height(); ++y)
      for (int x = 0; x < a->width(); ++x) n += !near(at(a, x, y), at(b, x, y));
    return n;
  }
};

TEST_F(CommandListGraphics, ReplayedRecordingsMatchTheSceneDrawnDirectly) {
  struct replay_case {
    const char* name;
    std::vector<paint_function> recordings;
    paint_function direct;
  } cases[] = {
      {"one scene", {draw_scene}, draw_scene},
      {"a recording without drawing replays nothing", {[](gool::graphics&) {}}, [](gool::graphics&) {}},
      {"replaying with no previous recording draws nothing", {[](gool::graphics& g) { g.replay_recording(); }},
       [](gool::graphics&) {}},
      {"a second recording holds the first, then its own drawing",
       {draw_scene, [](gool::graphics& g) { g.replay_recording(), draw_square(g); }},
       [](gool::graphics& g) { draw_scene(g), draw_square(g); }},
      {"a discarded recording is not replayed",
       {draw_scene, [](gool::graphics& g) { g.discard_recording(), g.replay_recording(), draw_square(g); }},
       draw_square},
      {"the replay ignores the recording surface's own transform",
       {draw_scene, [](gool::graphics& g) { g.translate({7, 5}), g.replay_recording(); }}, draw_scene},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new image for each case, so that no recording carries over from the case before.
    tool::handle<d2d::recording_image> image(new d2d::recording_image({40, 40}));
    tool::handle<gool::bitmap> replayed(new gool::bitmap({40, 40}, true, true));
    record_and_replay(replayed.ptr(), image.ptr(), c.recordings);
    // This holds for the cases that draw nothing too: an empty recording still leaves a command
    // list.
    EXPECT_TRUE(image->command_list) << "every released surface leaves its recording";
    tool::handle<gool::bitmap> direct = draw(40, 40, white, [&](d2d::graphics& g) { c.direct(g); });
    EXPECT_EQ(differing(replayed.ptr(), direct.ptr()), 0);
  }
}

TEST_F(CommandListGraphics, NoSurfaceWithoutASourceOrARecordingImage) {
  tool::handle<d2d::recording_image> image(new d2d::recording_image({10, 10}));
  EXPECT_FALSE(d2d::command_list_graphics::create(nullptr, image.ptr()));
  draw(10, 10, white, [&](d2d::graphics& source) { EXPECT_FALSE(d2d::command_list_graphics::create(&source, nullptr)); });
  EXPECT_FALSE(app()->create_command_list_graphics(nullptr, image.ptr(), 0)) << "no view";
  tool::handle<gool::bitmap> plain(new gool::bitmap({10, 10}, true, true));
  EXPECT_FALSE(app()->create_command_list_graphics(nullptr, plain.ptr(), 0)) << "not a recording image";

  // A recording drawn on a surface of another device is not drawn (nor fails that surface).
  draw(10, 10, white, [&](d2d::graphics& source) {
    // Released at the end of the lambda, so the image holds a red recording before the second
    // surface below is opened.
    tool::handle<d2d::command_list_graphics> g = d2d::command_list_graphics::create(&source, image.ptr());
    ASSERT_TRUE(g);
    g->fill_rect_color({0, 0, 10, 10}, red);
  });
  tool::handle<gool::bitmap> other = draw(10, 10, white, [&](d2d::graphics& g) {
    image->draw(&g, {0, 0, 10, 10}, {0, 0, 10, 10}, 255);
    // Drawn after the refused replay and only in the corner: pixel (5, 5) shows whether red got
    // through, pixel (1, 1) whether later drawing still lands.
    g.fill_rect_color({0, 0, 2, 2}, blue);
  });
  EXPECT_PIXEL(other.ptr(), 5, 5, white);
  EXPECT_PIXEL(other.ptr(), 1, 1, blue) << "the surface still draws";
}

}  // namespace
}  // namespace mswin::testing
