// Transitions on style records the test makes: a background colour passing through its
// intermediate colours as the manual clock advances, the stepping rules of each kind of value,
// shadows fading in, images cross-fading, transform lists and gradients blending, a running
// transition turned toward a new style (a cross-fade going on from the blend it shows), all on
// the view's clock, and which changes transition at all.
#include "html/paint/css_transition.h"

#include <gtest/gtest.h>

#include "gool/bitmap.h"
#include "html/dom/dom_fixture.h"
#include "html/css/gradient.h"
#include "html/dom/image_rec.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"
#include "winapi_testing.h"

namespace {

using html::css_std_property_animator;
using tool::handle;

// Drives the property animator on a detached element with hand-made style records and checks what
// the element would show at chosen times. Most tests go through a scene that owns the manual
// clock, the view, the element and the animator: run starts a transition, then advance moves the
// clock and steps it, so run has to come first. The blended values are read back from the
// element's used style or from the animator's images. The stepping rules are checked without a
// scene, by handing the elapsed time straight to the step function.
uint32_t transition_test_id(const char* name) { return uint32_t(html::css_property_id_scan(name)); }

// A style transitioning the named properties over the duration after the delay, linearly.
handle<html::style> transitioning_style(std::initializer_list<const char*> names, int32_t duration, int32_t delay = 0) {
  handle<html::style> s(new html::style());
  s->transition = new html::transition_def();
  for (const char* name : names) {
    uint32_t id = transition_test_id(name);
    // The definition is new and empty, so the entry is made on request and then filled through a
    // reference into the list. The reference is used only until the next name is looked up.
    html::transition_item& item = s->transition->entries.value_ref(size_t(s->transition->entry_for(id, true)));
    item.property_id = id;
    item.forward_duration = duration;
    item.forward_delay = delay;
  }
  return s;
}

// A view whose animation clock runs apart from the tick count, so that an animator reading
// another clock than the view's shows.
struct clocked_view : dom_test::recording_view {
  uint32_t get_time() const override { return get_tick_count() + 100000; }
};

// Holds the manual clock for its own lifetime, so a test that leaves early through a failed ASSERT
// still gives the clock back.
struct transition_scene {
  transition_scene() { winapi_testing::use_manual_clock(true); }
  ~transition_scene() { winapi_testing::use_manual_clock(false); }

  // Starts the transition from old_style to new_style on the element, as the view adds it.
  uint32_t run(const handle<html::style>& old_style, const handle<html::style>& new_style) {
    // The element is put in the state of a style change before the animator starts: still showing
    // the old style, already computed to the new one.
    e->used_style = old_style;
    e->computed_style = new_style;
    // The argument order differs: the constructor takes the old style first, while start and
    // retarget take the new one first.
    animator = new css_std_property_animator(old_style.ptr(), new_style.ptr());
    e->animations = animator;
    // Must come from the view's clock, as advance does. A start taken from the plain tick count
    // would make the first step see 100000 ms gone, far past the 100 and 1000 ms durations used
    // here.
    animator->start_time = v->get_time();
    return animator->start(v.ptr(), e.ptr(), new_style.ptr(), old_style.ptr());
  }
  // Passes on the step's answer: 16 while the transition goes on, 0 once it has ended.
  uint32_t advance(uint32_t ms) {
    winapi_testing::advance_clock(ms);
    return animator->step(v.ptr(), e.ptr(), v->get_time());
  }

  handle<clocked_view> v{new clocked_view()};
  html::element_handle e = dom_test::build_element("div");
  handle<css_std_property_animator> animator;
};

TEST(CssTransition, BackgroundColourPassesThroughIntermediateColours) {
  transition_scene scene;
  handle<html::style> from(new html::style());
  from->background_color = gool::packed_from_argb(0xFFFF0000);
  handle<html::style> to = transitioning_style({"background-color"}, 1000);
  to->background_color = gool::packed_from_argb(0xFF0000FF);
  EXPECT_EQ(scene.run(from, to), 16u);
  auto shown = [&] { return gool::resolve_color(scene.e->used_style->background_color); };
  // Starting already installs the first frame, which still has the old colour.
  EXPECT_EQ(shown(), 0xFFFF0000u);
  // The used style is the element's own animated copy, not either record.
  EXPECT_NE(scene.e->used_style.ptr(), from.ptr());
  EXPECT_NE(scene.e->used_style.ptr(), to.ptr());
  EXPECT_EQ(scene.advance(250), 16u);
  // A quarter of the way: red 255 * 0.75 = 191.25 and blue 255 * 0.25 = 63.75, cut down to BF and
  // 3F rather than rounded.
  EXPECT_EQ(shown(), 0xFFBF003Fu);
  EXPECT_EQ(scene.advance(250), 16u);
  EXPECT_EQ(shown(), 0xFF7F007Fu);
  EXPECT_EQ(scene.advance(500), 0u);
  EXPECT_EQ(shown(), 0xFF0000FFu);
  EXPECT_TRUE(scene.animator->finished);
  EXPECT_EQ(scene.animator->max_change_kind, 2);
  // Takes away what the view recorded so far, so the next take shows only what stop caused: an
  // update of the div with the change kind checked above.
  scene.v->take();
  scene.animator->stop(scene.v.ptr(), scene.e.ptr());
  EXPECT_EQ(scene.v->take(), "update div 2");
}

// Each row is one call with the time t counted from the start, delay included. Numbers: 2 to 4 at
// 25 of 100 gives 2.5. Mixed units: 1 in is 96 device pixels, and halfway to 4 that is 50. Only
// the zero duration row is done, because the others stop short of their end.
TEST(CssTransition, SteppingRulesByKindOfValue) {
  using tv = tool::value;
  uint32_t visibility = transition_test_id("visibility");
  // A property without a rule of its own in these rows, so the type of the value decides. The same
  // integers under visibility switch past the half instead of at the first step.
  uint32_t other = transition_test_id("width");
  struct {
    const char* name;
    uint32_t property;
    tv from, to;
    int32_t delay, duration, t;
    tv expected;
    bool done;
  } cases[] = {
      {"a delay keeps the old value", other, tv::make_float(0), tv::make_float(1), 200, 0, 100, tv::make_float(0), false},
      {"a zero duration jumps at the delay", other, tv::make_float(0), tv::make_float(1), 200, 0, 200, tv::make_float(1), true},
      {"numbers blend", other, tv::make_float(2), tv::make_float(4), 0, 100, 25, tv::make_float(2.5), false},
      {"discrete below half", visibility, tv::make_int(0), tv::make_int(1), 0, 100, 50, tv::make_int(0), false},
      {"discrete past half", visibility, tv::make_int(0), tv::make_int(1), 0, 100, 51, tv::make_int(1), false},
      {"integers jump at the first step", other, tv::make_int(3), tv::make_int(7), 0, 100, 1, tv::make_int(7), false},
      {"integers stay at zero progress", other, tv::make_int(3), tv::make_int(7), 0, 100, 0, tv::make_int(3), false},
      {"strings switch past zero", other, tv::make_string(u"a"), tv::make_string(u"b"), 0, 100, 1, tv::make_string(u"b"), false},
      {"pixels blend", other, tv::make_length(10, html::length::px), tv::make_length(20, html::length::px), 0, 100, 50,
       tv::make_length(15, html::length::px), false},
      {"flex against pixels blends toward zero flex", other, tv::make_length(1, html::length::flex),
       tv::make_length(10, html::length::px), 0, 100, 50, tv::make_length(0.5, html::length::flex), false},
      {"mixed units meet in device pixels", other, tv::make_length(1, html::length::in),
       tv::make_length(4, html::length::px), 0, 100, 50, tv::make_length(50, html::length::ppx), false},
      {"keywords jump at the end", other, tv::make_length_keyword(html::length::kw_auto),
       tv::make_length(4, html::length::px), 0, 100, 99, tv::make_length_keyword(html::length::kw_auto), false},
  };
  handle<dom_test::recording_view> v(new dom_test::recording_view());
  html::element_handle e = dom_test::build_element("div");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    css_std_property_animator::property_ctx ctx;
    ctx.property = c.property;
    ctx.from = c.from;
    ctx.to = c.to;
    // Begins at the old value, so rows that expect no change hold whether the step writes that
    // value or leaves it alone.
    ctx.current = c.from;
    ctx.delay = c.delay;
    ctx.duration = c.duration;
    css_std_property_animator::step_property(v.ptr(), e.ptr(), ctx, c.t);
    EXPECT_TRUE(ctx.current.equals(c.expected)) << ctx.current.get_double(-1);
    EXPECT_EQ(ctx.done, c.done);
  }
}

TEST(CssTransition, ShadowFadesInAndImagesCrossFade) {
  transition_scene scene;
  handle<html::style> from(new html::style());
  handle<html::style> to = transitioning_style({"box-shadow", "background-image"}, 100);
  to->box_shadow = new html::shadow_def();
  // Raw lengths count thousandths, so this is 4 px.
  to->box_shadow->blur = html::length(4000, html::length::px);
  to->box_shadow->color = gool::packed_from_argb(0xFF000000);
  handle<gool::bitmap> old_image(new gool::bitmap({2, 2}, true, true)), new_image(new gool::bitmap({2, 2}, true, true));
  for (auto [s, img] : {std::pair{from, old_image}, std::pair{to, new_image}}) {
    // Each style gets its own record and bitmap; the blend's two ends are told apart by pointer,
    // not by pixels.
    s->background.image.rec = new html::image_rec();
    s->background.image.rec->image = img.ptr();
  }
  scene.run(from, to);
  scene.advance(50);
  const html::shadow_def* shown = scene.e->used_style->box_shadow.ptr();
  ASSERT_TRUE(shown);
  // The old style has no shadow, so only the alpha fades in, 255 * 0.5 cut down to 7F, while the
  // blur has its full size from the start.
  EXPECT_EQ(gool::resolve_color(shown->color), 0x7F000000u);
  EXPECT_EQ(shown->blur, html::length(4000, html::length::px));
  auto* morph = static_cast<gool::morphing_image*>(scene.animator->get_background_image());
  ASSERT_TRUE(morph);
  EXPECT_EQ(morph->from.ptr(), old_image.ptr());
  EXPECT_EQ(morph->to.ptr(), new_image.ptr());
  EXPECT_FLOAT_EQ(morph->progress, 0.5f);
  scene.advance(50);
  // The blend is advanced in place: the pointer fetched at the half-way step shows the new
  // progress.
  EXPECT_FLOAT_EQ(morph->progress, 1.0f);
}

// A style transitioning "foreground-image" over 100 ms that shows the image.
handle<html::style> transition_fading_to(gool::bitmap* img) {
  handle<html::style> s = transitioning_style({"foreground-image"}, 100);
  s->foreground.image.rec = new html::image_rec();
  s->foreground.image.rec->image = img;
  return s;
}

TEST(CssTransition, TurnedCrossFadeGoesOnFromTheBlendShown) {
  transition_scene scene;
  handle<gool::bitmap> red(new gool::bitmap({2, 2}, true, true)), blue(new gool::bitmap({2, 2}, true, true)),
      green(new gool::bitmap({2, 2}, true, true));
  handle<html::style> to_red = transition_fading_to(red.ptr()), to_blue = transition_fading_to(blue.ptr()),
                      to_green = transition_fading_to(green.ptr());
  scene.run(to_red, to_blue);
  scene.advance(50);
  // A handle rather than a bare pointer, because the blend is still examined after the animator
  // has turned to another one.
  handle<gool::morphing_image> first(static_cast<gool::morphing_image*>(scene.animator->get_foreground_image()));
  ASSERT_TRUE(first);
  auto turn = [&](const handle<html::style>& target, const handle<html::style>& was) {
    // The computed style is switched before retargeting, as run does before starting.
    scene.e->computed_style = target;
    scene.animator->retarget(scene.v.ptr(), scene.e.ptr(), target.ptr(), was.ptr());
    return handle<gool::morphing_image>(static_cast<gool::morphing_image*>(scene.animator->get_foreground_image()));
  };
  handle<gool::morphing_image> second = turn(to_green, to_blue);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->from.ptr(), first.ptr()) << "from the half-way blend, not from the start";
  EXPECT_EQ(second->to.ptr(), green.ptr());
  EXPECT_FLOAT_EQ(second->progress, 0);
  EXPECT_EQ(scene.advance(50), 16u);
  EXPECT_FLOAT_EQ(second->progress, 0.5f);
  EXPECT_FLOAT_EQ(first->progress, 0.5f) << "the blend left behind stays where it stood";
  EXPECT_EQ(scene.e->foreground_image(scene.v.ptr()).ptr(), second.ptr()) << "painting shows the blend";
  // Turned again: the blend nested in the one shown gives way to the image that dominates it.
  handle<gool::morphing_image> third = turn(to_red, to_green);
  // The start of a blend may be a plain picture or another blend, so its type is checked here
  // instead of assumed.
  auto* start = dynamic_cast<gool::morphing_image*>(third->from.ptr());
  ASSERT_TRUE(start);
  // The blend shown was (red to blue at 0.5) to green at 0.5. The inner one is replaced by blue,
  // its target, which wins the tie at one half, so turning again and again does not nest blends
  // ever deeper.
  EXPECT_EQ(start->from.ptr(), blue.ptr());
  EXPECT_EQ(start->to.ptr(), green.ptr());
  EXPECT_FLOAT_EQ(start->progress, 0.5f);
  EXPECT_EQ(third->to.ptr(), red.ptr());
  EXPECT_EQ(scene.advance(100), 0u);
  EXPECT_FLOAT_EQ(third->progress, 1.0f);
}

TEST(CssTransition, WhichChangesTransition) {
  handle<html::style> a = transitioning_style({"display", "visibility", "background-color"}, 100);
  handle<html::style> b(new html::style());
  html::style::assign(*b, *a);
  b->display = html::style::display_block;
  // Display is named in the transition and differs, yet it does not count as a change to animate.
  EXPECT_FALSE(a->transition->differs(*a, *b));
  b->background_color = gool::packed_from_argb(0xFF00FF00);
  EXPECT_TRUE(a->transition->differs(*a, *b));
  // Nothing to transition: no first step.
  transition_scene scene;
  // The transition is taken from the new style. This one names none, so the change of background
  // colour applies without animation.
  EXPECT_EQ(scene.run(b, handle<html::style>(new html::style())), 0u);
}

// A list of one translation by x pixels.
handle<html::transforms> transition_translation(int x) {
  handle<html::transforms> list(new html::transforms());
  handle<html::x_translation> t(new html::x_translation());
  // Whole pixels turned into the thousandths that a raw length holds.
  t->x = html::length(x * 1000, html::length::px);
  t->y = html::length(0, html::length::px);
  list->items.push(t.ptr());
  return list;
}

// Reads the shift from the applied matrix, so the checks do not depend on how the blended list is
// built.
float transition_shift_x(const html::style& s) {
  gool::affine_matrix m;
  if (s.transforms) s.transforms->apply(nullptr, nullptr, m);
  return m.dx;
}

handle<html::linear_gradient> transition_gradient(gool::color_ref a, gool::color_ref b) {
  handle<html::linear_gradient> g(new html::linear_gradient());
  g->add_stop(0, a);
  g->add_stop(1, b);
  // Called after both stops are in, since it works on the finished list.
  g->normalize_stops();
  return g;
}

TEST(CssTransition, TransformListsAndGradientsBlend) {
  transition_scene scene;
  handle<html::style> from(new html::style());
  handle<html::style> to = transitioning_style({"transform", "background-gradient"}, 100);
  // No list on the old side: it blends from the neutral list of the new one's shape.
  to->transforms = transition_translation(40);
  from->background_gradient = transition_gradient(gool::packed_from_argb(0xFF000000), gool::packed_from_argb(0xFF000000));
  to->background_gradient = transition_gradient(gool::packed_from_argb(0xFFFFFFFF), gool::packed_from_argb(0xFF0000FF));
  EXPECT_TRUE(to->transition->differs(*from, *to));
  EXPECT_EQ(scene.run(from, to), 16u);
  EXPECT_FLOAT_EQ(transition_shift_x(*scene.e->used_style), 0);
  scene.advance(25);
  // A quarter of the way from the neutral 0 to 40 px.
  EXPECT_FLOAT_EQ(transition_shift_x(*scene.e->used_style), 10);
  const html::gradient* shown = scene.e->used_style->background_gradient.ptr();
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, from->background_gradient.ptr());
  // Stops blend pairwise, first with first and second with second: black to white gives 3F in each
  // channel, black to blue gives 3F in blue only, and the alpha stays full.
  EXPECT_EQ(gool::resolve_color(shown->stop_at(0).color), 0xFF3F3F3Fu);
  EXPECT_EQ(gool::resolve_color(shown->stop_at(1).color), 0xFF00003Fu);
  EXPECT_EQ(scene.advance(75), 0u);
  EXPECT_FLOAT_EQ(transition_shift_x(*scene.e->used_style), 40);
  // Lists of another shape, or gradients of another kind, do not transition.
  handle<html::style> other(new html::style());
  html::style::assign(*other, *to);
  other->transforms->items.push(new html::x_rotation());
  other->background_gradient = new html::radial_gradient();
  EXPECT_FALSE(to->transition->differs(*to, *other));
}

TEST(CssTransition, RetargetGoesOnFromTheValuesShown) {
  transition_scene scene;
  handle<html::style> from(new html::style());
  from->background_color = gool::packed_from_argb(0xFF000000);
  from->transforms = transition_translation(0);
  handle<html::style> to = transitioning_style({"background-color", "transform"}, 100);
  to->background_color = gool::packed_from_argb(0xFF0000FF);
  to->transforms = transition_translation(100);
  scene.run(from, to);
  scene.advance(50);
  // Back toward the old style, from the half-way values, over the whole duration again.
  handle<html::style> back = transitioning_style({"background-color", "transform"}, 100);
  back->background_color = from->background_color;
  back->transforms = transition_translation(0);
  scene.e->computed_style = back;
  // The answer matches the full 100 ms of the new style, not the 50 ms that were left of the first
  // run.
  EXPECT_EQ(scene.animator->retarget(scene.v.ptr(), scene.e.ptr(), back.ptr(), to.ptr()), 100u);
  EXPECT_EQ(scene.advance(50), 16u);
  // The turn came at blue 7F and 50 px, so half of the way back leaves 3F and 25 px. Starting
  // again from the first target would show 7F and 50 px here.
  EXPECT_EQ(gool::resolve_color(scene.e->used_style->background_color), 0xFF00003Fu);
  EXPECT_FLOAT_EQ(transition_shift_x(*scene.e->used_style), 25);
  // Ends 100 ms after the turn, exactly on the values of the style turned to.
  EXPECT_EQ(scene.advance(50), 0u);
  EXPECT_EQ(gool::resolve_color(scene.e->used_style->background_color), 0xFF000000u);
  EXPECT_FLOAT_EQ(transition_shift_x(*scene.e->used_style), 0);
}

}  // namespace
