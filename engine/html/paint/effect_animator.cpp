// The effect animator's life: the definition and timing chosen by state, the two snapshots
// taken around the change, the steps to the end time, and turning around in place.
#include "html/paint/effect_animator.h"

#include "gool/application.h"
#include "gool/graphics.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

namespace {

uint32_t animator_time(int32_t ms) { return ms < 0 ? 0 : uint32_t(ms); }

// The element drawn into a new transparent bitmap of the area's size, the area's corner at the
// bitmap's origin; null when no bitmap can be made (an empty or oversized area).
tool::handle<gool::bitmap> effect_snapshot(view* v, element* e, const gool::rect& area, bool whole) {
  gool::application* app = gool::application::current();
  if (!app) return nullptr;
  tool::handle<gool::bitmap> b = app->create_bitmap({area.width(), area.height()});
  if (!b) return nullptr;
  tool::handle<gool::graphics> gx = app->create_bits_graphics(b.ptr(), 0);
  if (!gx) return nullptr;
  // Moves the area's corner to the bitmap's origin: an area starting at (-5, -3) has the element
  // drawn at (5, 3).
  gool::point at{-area.left, -area.top};
  if (whole) {
    e->draw(v, gx.ptr(), at, false);
    e->draw_outline(v, gx.ptr(), at, true, true, false);
  } else {
    e->draw_with_effects(v, gx.ptr(), at, false);
    e->draw_outline(v, gx.ptr(), at, true, false, false);
  }
  return b;
}

}  // namespace

// Picks the effect and its timing, sets the clock, takes both snapshots and makes the first step.
// The snapshots must come first, because step returns 0 without them.
uint32_t effect_animator::start(view* v, element* e, const style* to, const style* from) {
  old_style = const_cast<style*>(from);
  new_style = const_cast<style*>(to);
  const animated_effect* definition = effect.ptr();
  bool backward_timing = false;
  if (!has_explicit_effect()) {
    const animated_effect* forward_effect = to ? to->effect.ptr() : nullptr;
    const animated_effect* old_effect = from ? from->effect.ptr() : nullptr;
    bool has_forward = forward_effect && forward_effect->effect_code;
    // An undecided animator goes forward when the new style has an effect; otherwise it is leaving
    // and takes the effect of the old style.
    if (state == undecided) state = has_forward ? forward : leaving;
    // Forward and the state 0x80000001 use the new style's effect with forward timing; the
    // remaining states use the old style's effect with backward timing.
    backward_timing = state != forward && state != int32_t(0x80000001);
    definition = backward_timing ? old_effect : forward_effect;
    effect = const_cast<animated_effect*>(definition);
  }
  if (!definition || !definition->effect_code) return 0;
  const transition_item& item = definition->item;
  easing = backward_timing ? item.backward_easing : item.forward_easing;
  duration = animator_time(item.forward_duration);
  // An unset backward duration falls back to the forward one, while the easing has no such
  // fallback.
  if (backward_timing && item.backward_duration != transition_item::unset_time) duration = animator_time(item.backward_duration);
  current_time = start_time = v ? v->get_time() : 0;
  end_time = start_time + duration;
  if (!v || !e->get_owner_document()) return 0;
  capture(v, e);
  return step(v, e, current_time);
}

// Codes up to 2 snapshot the whole element over its ink box in pass 0; higher codes use the
// content box and pass 1.
void effect_animator::capture(view* v, element* e) {
  bool blend = effect->effect_code <= 2;
  pass = blend ? 0 : 1;
  auto box = [&] { return blend ? e->ink_box(v) : e->content_box(v, 0); };
  gool::rect now = box();
  show_old_state(v, e);
  area = box();
  // The area joins the box as it stood on entry with the box in the old state, so both snapshots
  // share one size and origin. Boxes of 100 x 50 and 140 x 40 at the same corner give 140 x 50.
  area.unite(now);
  if (area.is_empty()) return;
  before = effect_snapshot(v, e, area, blend);
  show_new_state(v, e);
  after = effect_snapshot(v, e, area, blend);
  // One snapshot without the other is dropped, which makes step end the effect.
  if (!before || !after) before = after = nullptr;
}

bool effect_animator::show_old_state(view*, element* e) {
  if (old_style) e->used_style = old_style;
  note_content_changed();
  return true;
}

// The order matters: the style is swapped first, then styles and layout are brought up to date, so
// that the second snapshot draws the finished new state.
bool effect_animator::show_new_state(view* v, element* e) {
  if (new_style) e->used_style = new_style;
  note_content_changed();
  e->restyle_now(v);
  e->update_state_styles(v);
  e->ensure_layout(v);
  return true;
}

// The change itself is made here, between the two snapshots. The resulting style is known only
// afterwards, so new_style is taken from the element then, for reverse to compare with.
bool effect_animator_worker::show_new_state(view* v, element* e) {
  if (!change || !change(v, e)) return true;
  e->restyle_now(v);
  e->update_state_styles(v);
  e->ensure_layout(v);
  new_style = e->computed_style;
  return true;
}

uint32_t effect_animator::step(view* v, element* e, uint32_t now) {
  if (!before || !after) return 0;
  current_time = now;
  if (v) v->refresh_element_area(e, area);
  // The signed difference allows for the clock wrapping; a step exactly at the end time still asks
  // for another.
  return int32_t(end_time - current_time) >= 0 ? 16 : 0;
}

// Turns around only when the requested style is the one the effect came from, either the same
// object or an equal one.
bool effect_animator::reverse(view* v, element* e, const style* s) {
  const style* expected = nullptr;
  switch (state) {
    case forward:
    case undecided: state = backward, expected = old_style.ptr(); break;
    case backward: state = forward, expected = new_style.ptr(); break;
    case leaving: state = leaving_back, expected = old_style.ptr(); break;
    case leaving_back: state = leaving, expected = new_style.ptr(); break;
    default: return false;
  }
  if (!s || !expected || (s != expected && !style::equals(*s, *expected))) return false;
  uint32_t old_start = start_time;
  // Mirrors the times around the current moment, so what has been played becomes what is left.
  // Start 1000, end 1400 and current 1100 become start 800 and end 1200: 300 of 400 ms count as
  // played and 100 remain. The old start is saved because the end needs it.
  start_time = 2 * current_time - end_time;
  end_time = 2 * current_time - old_start;
  if (v) v->refresh_element_area(e, area);
  return true;
}

tool::handle<effect_animator> update_element_animated(view* v, element* e, effect_animator_worker::change_function change,
                                                      animated_effect* explicit_effect, int32_t initial_state) {
  const style* s = e->used_style.ptr();
  // The style is looked at before the change is made, so without an explicit effect it is the
  // element's present style that decides.
  bool has_effect = explicit_effect || (s && s->effect && s->effect->effect_code);
  if (v && has_effect) {
    // The worker takes over the change and makes it while capturing, so it must not also be called
    // here.
    tool::handle<effect_animator_worker> worker(new effect_animator_worker(std::move(change), explicit_effect, initial_state));
    v->start_element_animation(e, worker.ptr());
    return worker;
  }
  // With no view or no effect the change is made at once, and null tells the caller that nothing
  // is animating.
  if (change) change(v, e);
  if (v) v->update(false);
  return nullptr;
}

}  // namespace html
