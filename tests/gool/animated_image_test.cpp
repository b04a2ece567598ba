// Animated images: frame stepping per owner with replace and premultiplied blend, disposal
// to transparent, restoring exactly the canvas under a frame at an offset, looping and the
// queries of the animation driver.
#include "gool/animated_image.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace gool {
namespace {

tool::handle<bitmap> solid_bitmap(int w, int h, argb c) {
  tool::handle<bitmap> b(new bitmap(size{w, h}, true, true));
  b->fill(c);
  return b;
}

// The canvas as rows of one letter per pixel: '.' transparent, or the letter of the colour.
std::vector<std::string> picture(bitmap& canvas) {
  std::vector<std::string> rows;
  for (int y = 0; y < canvas.height(); ++y) {
    std::string r;
    for (argb p : canvas.row(y)) r += p == 0 ? '.' : p == 0xFFFF0000 ? 'R' : p == 0xFF00FF00 ? 'G' : p == 0xFF0000FF ? 'B' : '?';
    rows.push_back(r);
  }
  return rows;
}

// Only the addresses matter: they are the keys under which an image keeps its cursors. The tests
// build their own images, so sharing these carries nothing over.
int owner_a, owner_b;

TEST(AnimatedImage, NewCursorShowsTheFirstFrameAndStepsWrap) {
  tool::handle<animated_image> a(new animated_image(size{2, 1}));
  a->add_frame(solid_bitmap(2, 1, 0xFFFF0000).ptr(), 100, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 100, 1, {1, 0}, 1);
  tool::handle<bitmap> c = a->get_current_frame(&owner_a);
  ASSERT_TRUE(c);
  EXPECT_EQ(picture(*c), (std::vector<std::string>{"RR"}));
  animated_image::frame_cursor* cur = a->state_for(&owner_a);
  a->step(*cur);
  EXPECT_EQ(picture(*cur->canvas), (std::vector<std::string>{"RG"}));
  a->step(*cur);
  EXPECT_EQ(cur->index, 0);
  EXPECT_EQ(picture(*cur->canvas), (std::vector<std::string>{"RR"}));
  // Another owner has its own cursor and canvas.
  EXPECT_EQ(a->state_for(&owner_b)->index, 0);
  EXPECT_NE(a->state_for(&owner_b)->canvas, cur->canvas);
}

TEST(AnimatedImage, DisposalToTransparentClearsThePreviousFrameOnly) {
  tool::handle<animated_image> a(new animated_image(size{3, 2}));
  a->add_frame(solid_bitmap(3, 2, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 10, 1, {1, 1}, 1);
  // The disposal passed with a frame acts on the frame before it: the 2 here clears the one pixel
  // of frame 1 at (1, 1) before blue is drawn at (0, 0). The red that frame 1 covered doesn't come
  // back, which gives "R.R" in the lower row.
  a->add_frame(solid_bitmap(1, 1, 0xFF0000FF).ptr(), 10, 2, {0, 0}, 1);
  ASSERT_TRUE(a->seek_frame(2, &owner_a));
  EXPECT_EQ(picture(*a->state_for(&owner_a)->canvas), (std::vector<std::string>{"BRR", "R.R"}));
}

TEST(AnimatedImage, DisposalToTransparentIsOneChangeOfTheCanvas) {
  tool::handle<animated_image> a(new animated_image(size{3, 3}));
  a->add_frame(solid_bitmap(3, 3, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 10, 2, {0, 0}, 1);
  animated_image::frame_cursor* c = a->state_for(&owner_a);
  uint32_t before = c->canvas->get_generation();
  a->step(*c);
  // If each of the three cleared rows counted as a change, the difference would be 4 with the
  // frame. Being unsigned, it stays right even if the counter wraps.
  EXPECT_EQ(c->canvas->get_generation() - before, 2u) << "the clear and the frame";
  EXPECT_EQ(picture(*c->canvas), (std::vector<std::string>{"G..", "...", "..."}));
}

TEST(AnimatedImage, RestoreBringsBackTheCanvasUnderTheFrame) {
  // Frame 1 at an offset is drawn over frame 0 and then restored away before frame 2.
  tool::handle<animated_image> a(new animated_image(size{3, 2}));
  a->add_frame(solid_bitmap(3, 2, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(2, 1, 0xFF00FF00).ptr(), 10, 1, {1, 1}, 1);
  // Disposal 3 puts back what frame 1 hid: green at (1, 1) and (2, 1) turns red again before blue
  // is drawn, where disposal 2 would leave "R..".
  a->add_frame(solid_bitmap(1, 1, 0xFF0000FF).ptr(), 10, 3, {0, 0}, 0);
  ASSERT_TRUE(a->seek_frame(1, &owner_a));
  EXPECT_EQ(picture(*a->state_for(&owner_a)->canvas), (std::vector<std::string>{"RRR", "RGG"}));
  ASSERT_TRUE(a->seek_frame(2, &owner_a));
  EXPECT_EQ(picture(*a->state_for(&owner_a)->canvas), (std::vector<std::string>{"BRR", "RRR"}));
  EXPECT_EQ(a->frames()[1].restored, 1);
}

TEST(AnimatedImage, RestoreAfterTheFirstFrameGivesBackTheEmptyCanvas) {
  tool::handle<animated_image> a(new animated_image(size{2, 1}));
  a->add_frame(solid_bitmap(1, 1, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  // What lay under the first frame is the empty canvas, so the restore makes (0, 0) transparent
  // before green goes to (1, 0).
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 10, 3, {1, 0}, 0);
  ASSERT_TRUE(a->seek_frame(1, &owner_a));
  EXPECT_EQ(picture(*a->state_for(&owner_a)->canvas), (std::vector<std::string>{".G"}));
}

TEST(AnimatedImage, FramesAtTheEndsOfTheCoordinateRangeLeaveTheCanvasAlone) {
  tool::handle<animated_image> a(new animated_image(size{2, 1}));
  a->add_frame(solid_bitmap(2, 1, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  // The bitmaps added below are 3 by 2, so at INT_MAX the right edge, INT_MAX + 3, doesn't fit an
  // int. Clipping that wrapped around could paint or clear pixels on the canvas.
  const point far[] = {{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX - 1, INT_MIN}, {INT_MIN, INT_MAX}};
  // After the first, each far frame is cleared or restored away before the next; they replace
  // and blend in turn.
  int disposal = 1;
  for (point at : far) {
    // The five frames get disposal 1, 2, 3, 2, 3 and blend 0, 1, 0, 1, 0. The first needs 1, since
    // a 2 or 3 would act on the red frame 0 and take it off the canvas.
    a->add_frame(solid_bitmap(3, 2, 0xFF00FF00).ptr(), 10, disposal, at, disposal == 2 ? 1 : 0);
    disposal = disposal == 2 ? 3 : 2;
  }
  animated_image::frame_cursor* c = a->state_for(&owner_a);
  // Five steps from index 0 show frames 1 to 5 and stop short of the wrap, where frame 0 would
  // paint the canvas red again and hide any damage.
  for (size_t i = 0; i < std::size(far); ++i) {
    SCOPED_TRACE(i);
    a->step(*c);
    EXPECT_EQ(picture(*c->canvas), (std::vector<std::string>{"RR"}));
  }
}

TEST(AnimatedImage, ACursorStaysPutWhileOtherOwnersAreAdded) {
  tool::handle<animated_image> a(new animated_image(size{1, 1}));
  a->add_frame(solid_bitmap(1, 1, 0xFFFF0000).ptr(), 10, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 10, 1, {0, 0}, 1);
  animated_image::frame_cursor* first = a->state_for(&owner_a);
  int others[20];
  // Twenty more owners would typically make a growing array move its elements; the pointer in
  // first has to stay valid all the same.
  for (int& o : others) ASSERT_TRUE(a->state_for(&o));
  EXPECT_EQ(a->state_for(&owner_a), first);
  a->step(*first);
  EXPECT_EQ(first->index, 1);
  EXPECT_EQ(picture(*first->canvas), (std::vector<std::string>{"G"}));
}

TEST(AnimatedImage, BlendedFramesComposePremultiplied) {
  tool::handle<animated_image> a(new animated_image(size{1, 1}));
  a->add_frame(solid_bitmap(1, 1, 0xFFFFFFFF).ptr(), 10, 0, {0, 0}, 1);
  a->add_frame(solid_bitmap(1, 1, 0x80FF0000).ptr(), 10, 1, {0, 0}, 0);
  ASSERT_TRUE(a->seek_frame(1, &owner_a));
  // Alpha 0x80 leaves 0x7F of the white below: green and blue are 0 + 0x7F, and alpha is 0x80 +
  // 0x7F = 0xFF.
  EXPECT_EQ(a->state_for(&owner_a)->canvas->pixels()[0], 0xFFFF7F7Fu);
}

TEST(AnimatedImage, AnimatingAndFirstFrame) {
  tool::handle<animated_image> a(new animated_image(size{1, 1}, 2));
  EXPECT_FALSE(a->first_frame());
  EXPECT_FALSE(a->is_animating(&owner_a));
  tool::handle<bitmap> f0 = solid_bitmap(1, 1, 0xFFFF0000);
  a->add_frame(f0.ptr(), 10, 0, {0, 0}, 1);
  EXPECT_EQ(a->first_frame(), tool::handle<image>(f0));
  EXPECT_FALSE(a->is_animating(&owner_a));
  a->add_frame(solid_bitmap(1, 1, 0xFF00FF00).ptr(), 10, 0, {0, 0}, 1);
  EXPECT_TRUE(a->is_animating(&owner_a));
  // The limit of 2 comes from the constructor. A count of 0, set below, means no limit, so the
  // same two finished loops no longer stop it.
  a->state_for(&owner_a)->completed_loops = 2;
  EXPECT_FALSE(a->is_animating(&owner_a));
  a->set_loop_count(0);
  EXPECT_TRUE(a->is_animating(&owner_a));
  EXPECT_EQ(a->get_size(), (size{1, 1}));
  EXPECT_FALSE(a->has_alpha());
  EXPECT_FALSE(a->render_to_bitmap(&owner_a, size{1, 1}));
  EXPECT_TRUE(a->seek_frame(0, &owner_b));
}

}  // namespace
}  // namespace gool

namespace gool {
namespace {

TEST(AnimatedImagePlaying, StepFrameShowsTheFirstFrameFirstAndClampsDelays) {
  tool::handle<animated_image> a(new animated_image(size{1, 1}));
  int view_a = 0, view_b = 0;
  EXPECT_EQ(a->step_frame(&view_a), 0u) << "no frames";
  // 0xFFFFFFF6 is -10 as an unsigned number, that is -1 hundredths turned into milliseconds, and
  // must count as huge rather than negative.
  uint32_t delays[] = {0, 250, 0xFFFFFFF6u};
  for (uint32_t d : delays) {
    tool::handle<bitmap> b(new bitmap({1, 1}, true, true));
    b->fill(0xFF000000 | d);
    a->add_frame(b.ptr(), d, animated_image::dispose_none, {0, 0}, animated_image::blend_replace);
  }
  // A zero delay is the shortest one; an unset one (-1 hundredths) the longest.
  EXPECT_EQ(a->step_frame(&view_a), 1u);
  EXPECT_EQ(a->state_for(&view_a)->index, 0);
  EXPECT_EQ(a->step_frame(&view_a), 250u);
  EXPECT_EQ(a->step_frame(&view_a), animated_image::longest_frame_delay);
  EXPECT_EQ(a->step_frame(&view_a), 1u) << "wraps to the first frame";
  EXPECT_EQ(a->step_frame(&view_b), 1u);
  EXPECT_EQ(a->state_for(&view_b)->index, 0);
  EXPECT_EQ(a->state_for(&view_a)->index, 0);
  // Moves view_a to frame 1 first, so that index 0 after the drop can only come from a new cursor.
  a->step_frame(&view_a);
  a->drop_state(&view_a);
  EXPECT_EQ(a->state_for(&view_a)->index, 0) << "a fresh cursor after dropping";
  EXPECT_EQ(a->state_for(&view_b)->index, 0);
}

}  // namespace
}  // namespace gool
