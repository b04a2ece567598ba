// The frames of the eighteen transition effects in pixels: a red snapshot before the change and
// a blue one after it, over a white surface, at the start, half-way and near the end of the
// effect; an effect leaving a state runs in the mirrored direction, and past its end time the
// effect draws nothing.
#include "html/paint/effect_animator.h"

#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "platform/windows/d2d_surface_fixture.h"

namespace mswin::testing {
namespace {

constexpr int effect_side = 40;

class EffectRender : public OnEachBackEnd<BitsSurfaceFixture> {
protected:
  static tool::handle<gool::bitmap> snapshot(gool::argb color) {
    tool::handle<gool::bitmap> b(new gool::bitmap({effect_side, effect_side}, true, true));
    b->fill(color);
    return b;
  }
  // An animator of the effect between the red and the blue snapshot, over 100 ms from 0, at
  // the time, with the element showing the style the state expects.
  tool::handle<html::effect_animator> animator(const char* effect, int32_t state, uint32_t now) {
    tool::handle<html::effect_animator> a(new html::effect_animator(state));
    a->effect = new html::animated_effect(html::transition_item(), html::transition_effect_code(effect));
    a->before = snapshot(red);
    a->after = snapshot(blue);
    a->old_style = new html::style();
    a->new_style = new html::style();
    a->new_style->background_color = gool::packed_from_argb(blue);
    a->area = {0, 0, effect_side, effect_side};
    a->pass = a->effect->effect_code <= 2 ? 0 : 1;
    a->start_time = 0;
    a->end_time = 100;
    a->current_time = now;
    bool back = state == html::effect_animator::backward || state == html::effect_animator::leaving_back;
    element->computed_style = back ? a->old_style : a->new_style;
    return a;
  }
  // The surface after the frame due at `now`; drew tells whether the effect drew at all.
  tool::handle<gool::bitmap> frame(html::effect_animator& a, bool& drew) {
    return draw(effect_side, effect_side, white, [&](gool::graphics& g) {
      drew = a.render_transition_effect(nullptr, &g, element.ptr(), {0, 0}, a.pass);
    });
  }

  html::element_handle element{new html::element(html::tag::id_div)};
};

// Half-way the new picture covers one half of the area: the half the direction leads into.
enum effect_half : int { whole = 0, lower = 1, upper = 2, right_half = 3, left_half = 4 };

TEST_P(EffectRender, EighteenEffectsAtStartMiddleAndEnd) {
  // The old picture at half opacity over white, for the fading slides.
  constexpr gool::argb faded_red = 0xFFFF8080;
  struct {
    const char* effect;
    effect_half new_side;
    gool::argb old_side_colour;  // half-way, where the new picture is not
  } cases[] = {
      // Red at 128/255 over white, then blue at 127/255; the atop blend keeps red opaque.
      {"blend", whole, 0xFF8040BF},
      {"blend-atop", whole, 0xFF80007F},
      {"slide-top", lower, faded_red},
      {"slide-bottom", upper, faded_red},
      {"slide-left", right_half, faded_red},
      {"slide-right", left_half, faded_red},
      {"slide-over-top", lower, red},
      {"slide-over-bottom", upper, red},
      {"slide-over-left", right_half, red},
      {"slide-over-right", left_half, red},
      {"remove-top", lower, red},
      {"remove-bottom", upper, red},
      {"remove-left", right_half, red},
      {"remove-right", left_half, red},
      {"scroll-top", lower, red},
      {"scroll-bottom", upper, red},
      {"scroll-left", right_half, red},
      {"scroll-right", left_half, red},
  };
  // Sample points in the middle of each half: {x, y} of the half the new picture takes and of
  // the other one.
  auto points = [](effect_half h) -> std::pair<gool::point, gool::point> {
    switch (h) {
      case lower: return {{20, 30}, {20, 10}};
      case upper: return {{20, 10}, {20, 30}};
      case right_half: return {{30, 20}, {10, 20}};
      case left_half: return {{10, 20}, {30, 20}};
      default: return {{20, 20}, {20, 20}};
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.effect);
    auto [new_point, old_point] = points(c.new_side);
    bool drew = false;
    tool::handle<gool::bitmap> start = frame(*animator(c.effect, html::effect_animator::forward, 0), drew);
    EXPECT_TRUE(drew);
    EXPECT_PIXEL(start.ptr(), new_point.x, new_point.y, red);
    EXPECT_PIXEL(start.ptr(), old_point.x, old_point.y, red);
    tool::handle<gool::bitmap> middle = frame(*animator(c.effect, html::effect_animator::forward, 50), drew);
    EXPECT_PIXEL(middle.ptr(), old_point.x, old_point.y, c.old_side_colour);
    if (c.new_side != whole) {
      EXPECT_PIXEL(middle.ptr(), new_point.x, new_point.y, blue);
    }
    tool::handle<gool::bitmap> late = frame(*animator(c.effect, html::effect_animator::forward, 99), drew);
    EXPECT_TRUE(near(at(late.ptr(), new_point.x, new_point.y), blue, 4)) << std::hex << at(late.ptr(), new_point.x, new_point.y);
    EXPECT_TRUE(near(at(late.ptr(), old_point.x, old_point.y), blue, 4)) << std::hex << at(late.ptr(), old_point.x, old_point.y);
    tool::handle<gool::bitmap> ended = frame(*animator(c.effect, html::effect_animator::forward, 100), drew);
    EXPECT_FALSE(drew);
    EXPECT_PIXEL(ended.ptr(), old_point.x, old_point.y, white);
  }
}

TEST_P(EffectRender, LeavingRunsMirroredAndBackwardPlaysBack) {
  bool drew = false;
  // Leaving the state that carries "slide-over-left", the new picture comes in from the left.
  tool::handle<gool::bitmap> leaving = frame(*animator("slide-over-left", html::effect_animator::leaving, 50), drew);
  EXPECT_TRUE(drew);
  EXPECT_PIXEL(leaving.ptr(), 10, 20, blue);
  EXPECT_PIXEL(leaving.ptr(), 30, 20, red);
  // Running back, 25 ms in shows the frame 75 ms into the forward run; and it needs the old
  // style shown.
  tool::handle<html::effect_animator> back = animator("slide-over-top", html::effect_animator::backward, 25);
  tool::handle<gool::bitmap> played_back = frame(*back, drew);
  EXPECT_TRUE(drew);
  EXPECT_PIXEL(played_back.ptr(), 20, 12, blue);
  EXPECT_PIXEL(played_back.ptr(), 20, 8, red);
  element->computed_style = back->new_style;
  frame(*back, drew);
  EXPECT_FALSE(drew) << "the element shows another style than the one playing back";
}

INSTANTIATE_ON_EACH_BACK_END(EffectRender);

}  // namespace
}  // namespace mswin::testing
