// Animated foreground and background images of frame windows' elements played on the manual
// clock: frames at their delays, a single frame, a frame fixed by style, a replaced image and
// two views playing one image apart.
#include "gool/animated_image.h"
#include "html/dom/document.h"
#include "html/markup/tags.h"
#include "html/paint/image_animator.h"
#include "html/style/style.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Images made of one-colour frames are played on elements of real frame windows, and the colour of
// one pixel tells which frame a view is showing. open_window() builds a window, a document and an
// element and puts the styles on last; a test then gives the element an image, starts it with
// image_animator::play and moves the manual clock with run_for(). The image keeps the current
// frame for each view, while the running animator hangs on the element. TearDown unloads the
// documents before the windows are let go.
constexpr gool::argb played_red = 0xFFFF0000, played_green = 0xFF00FF00, played_blue = 0xFF0000FF;

// An element whose images the test sets.
class imaged_element : public html::element {
public:
  imaged_element() : html::element(html::tag::id_div) {}
  tool::handle<gool::image> foreground_image(html::view*) override { return fore; }
  tool::handle<gool::image> background_image(html::view*) override { return back; }
  tool::handle<gool::image> fore, back;
};

tool::handle<gool::animated_image> played_image(std::initializer_list<std::pair<gool::argb, uint32_t>> frames) {
  tool::handle<gool::animated_image> img(new gool::animated_image({2, 2}));
  for (auto [color, delay] : frames) {
    tool::handle<gool::bitmap> b(new gool::bitmap({2, 2}, true, true));
    // The fill covers the whole frame, and the frame replaces what was there instead of blending,
    // so any pixel shown is exactly this colour.
    b->fill(color);
    img->add_frame(b.ptr(), delay, gool::animated_image::dispose_none, {0, 0}, gool::animated_image::blend_replace);
  }
  return img;
}

// Each call makes a new object, so a test can change a field without touching the style of another
// element.
tool::handle<html::style> shown_style() {
  tool::handle<html::style> s(new html::style());
  s->display = html::style::display_block;
  s->visibility = html::style::visible;
  return s;
}

class WindowImageAnimations : public WindowFixture {
protected:
  struct shown_window {
    tool::handle<d2d::frame_window> w;
    tool::handle<html::document> doc;
    tool::handle<imaged_element> e;
  };
  shown_window open_window() {
    shown_window s;
    s.w = make_frame();
    ShowWindow(s.w->get_hwnd(), SW_SHOW);
    s.doc = new html::document(u"file:///a.htm", html::tag::id_html);
    s.doc->used_style = shown_style();
    s.w->current_document = s.doc;
    s.doc->attach_view(s.w.ptr());
    s.e = new imaged_element();
    s.doc->append_child(html::element_handle(s.e.ptr()), s.w.ptr());
    // Set once the restyle that insertion asks for has run: the test's styles then stay.
    s.w->do_idle();
    s.e->used_style = shown_style();
    // Both pointers share one style object here; a test that wants them to differ assigns a new
    // one.
    s.e->computed_style = s.e->used_style;
    return s;
  }
  void TearDown() override {
    // A test may have opened only one window or none, so an empty slot is skipped.
    for (shown_window* s : {&a, &b})
      if (s->w) s->w->unload_document(true);
    a = b = {};
    WindowFixture::TearDown();
  }
  // Goes in steps of one animation frame, so that the animation can run at each of them. A time
  // that is not a multiple of the step is rounded up to the next one.
  void run_for(DWORD ms) {
    for (DWORD t = 0; t < ms; t += d2d::window::animation_frame_ms) advance(d2d::window::animation_frame_ms);
  }
  static gool::argb shown_in(gool::animated_image* img, html::view* v) {
    tool::handle<gool::bitmap> frame = img->get_current_frame(v);
    // Zero is fully transparent, so a missing frame cannot be taken for one of the three opaque
    // colours.
    return frame ? frame->pixels()[0] : 0;
  }
  shown_window a, b;
};

TEST_F(WindowImageAnimations, FramesFollowTheirDelays) {
  a = open_window();
  auto img = played_image({{played_red, 30}, {played_green, 50}, {played_blue, 20}});
  a.e->back = img;
  // play answers true only when it starts an animator: the same image a second time, or a
  // foreground that is null, gives false.
  EXPECT_TRUE(html::image_animator::play(a.w.ptr(), a.e.ptr(), false));
  EXPECT_FALSE(html::image_animator::play(a.w.ptr(), a.e.ptr(), false)) << "one animator per image";
  EXPECT_FALSE(html::image_animator::play(a.w.ptr(), a.e.ptr(), true)) << "no foreground image";
  ASSERT_TRUE(a.e->animations);
  EXPECT_TRUE(a.e->animations->is_of_type(html::back_image_animator::back_image_animator_type_id()));
  EXPECT_TRUE(a.e->animations->is_of_type(html::image_animator::image_animator_type_id()));
  // With delays of 30, 50 and 20 ms the frame changes at 30, 80, 100 and 130 ms. The checks fall
  // at 10, 40, 90, 110 and 140 ms, so each lies 10 ms past a change, and the fourth is already in
  // the second round.
  struct due {
    DWORD after;
    gool::argb shown;
  } timeline[] = {{10, played_red}, {30, played_green}, {50, played_blue}, {20, played_red}, {30, played_green}};
  for (const due& d : timeline) {
    run_for(d.after);
    EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), d.shown) << std::hex << d.shown;
  }
  // View-wide stopping of finite animations leaves it playing.
  a.w->stop_stoppable_animations();
  EXPECT_TRUE(a.e->animations);
}

TEST_F(WindowImageAnimations, ASingleFrameWaitsTheLongestDelay) {
  a = open_window();
  auto img = played_image({{played_red, 30}});
  a.e->fore = img;
  EXPECT_TRUE(html::image_animator::play(a.w.ptr(), a.e.ptr(), true));
  ASSERT_TRUE(a.e->animations);
  // The frame's own delay of 30 ms is not used, since there is no other frame to change to.
  EXPECT_EQ(a.e->animations->next_step_time - a.e->animations->start_time, gool::animated_image::longest_frame_delay);
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_red);
}

TEST_F(WindowImageAnimations, AFrameFixedByStyleStays) {
  a = open_window();
  auto img = played_image({{played_red, 30}, {played_green, 30}, {played_blue, 30}});
  a.e->back = img;
  html::image_animator::play(a.w.ptr(), a.e.ptr(), false);
  tool::handle<html::style> fixed = shown_style();
  // Frames are counted from 1 here: 2 is green and 3, set further down, is blue.
  fixed->background.image_frame = 2;
  a.e->computed_style = fixed;
  run_for(40);
  EXPECT_FALSE(a.e->animations) << "the animator ended on the fixed frame";
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_green);
  run_for(100);
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_green);
  // Painting with the frame fixed shows it without an animator; once the setting goes, the
  // next paint plays the image again.
  fixed->background.image_frame = 3;
  // The animator's end restyled the element: the test puts its style back.
  a.e->computed_style = fixed;
  EXPECT_FALSE(html::image_animator::play(a.w.ptr(), a.e.ptr(), false));
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_blue);
  // Blue was the last frame, so playing on from it wraps round to red.
  a.e->used_style = a.e->computed_style = shown_style();
  EXPECT_TRUE(html::image_animator::play(a.w.ptr(), a.e.ptr(), false));
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_red) << "on from the fixed frame";
  run_for(40);
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_green);
}

TEST_F(WindowImageAnimations, AReplacedOrHiddenImageEndsItsAnimator) {
  a = open_window();
  auto img = played_image({{played_red, 30}, {played_green, 30}, {played_blue, 30}});
  a.e->fore = img;
  html::image_animator::play(a.w.ptr(), a.e.ptr(), true);
  run_for(40);
  ASSERT_EQ(shown_in(img.ptr(), a.w.ptr()), played_green);
  // The new image is noticed at the animator's next step, due after 30 ms, so 40 ms are enough to
  // see it end.
  a.e->fore = played_image({{played_blue, 30}, {played_red, 30}});
  run_for(40);
  EXPECT_FALSE(a.e->animations);
  // The old image forgot this view: asked again, it starts from its first frame.
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_red);

  a.e->fore = img;
  html::image_animator::play(a.w.ptr(), a.e.ptr(), true);
  a.e->used_style->display = html::style::display_none;
  run_for(40);
  EXPECT_FALSE(a.e->animations) << "an element no longer shown stops playing";
}

TEST_F(WindowImageAnimations, TwoViewsKeepTheirOwnFrames) {
  a = open_window();
  b = open_window();
  auto img = played_image({{played_red, 30}, {played_green, 30}, {played_blue, 30}});
  a.e->back = img;
  b.e->back = img;
  html::image_animator::play(a.w.ptr(), a.e.ptr(), false);
  // This head start sets the views apart. The first changes at 30 and 60 ms, the second, started
  // at 40, changes at 70; at 70 ms they show blue and green.
  run_for(40);
  html::image_animator::play(b.w.ptr(), b.e.ptr(), false);
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_green);
  EXPECT_EQ(shown_in(img.ptr(), b.w.ptr()), played_red);
  run_for(30);
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_blue);
  EXPECT_EQ(shown_in(img.ptr(), b.w.ptr()), played_green);
  // Unloading one view's document frees only that view's frame.
  b.w->unload_document(true);
  b.doc = nullptr;
  EXPECT_EQ(shown_in(img.ptr(), a.w.ptr()), played_blue);
}

}  // namespace
}  // namespace mswin::testing
