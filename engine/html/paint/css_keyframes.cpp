// Keyframe animations: the definition looked up by name (the rule's style set, the document,
// the built-in sheet), the delay, then segment after segment from one keyframe to the next,
// reversed by the direction, until the iterations are done.
#include "html/paint/css_keyframes.h"

#include <cmath>

#include "html/css/master_style_sheet.h"
#include "html/css/element_context.h"
#include "html/css/style_bag.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/debug_printf.h"
#include "html/view/view.h"

namespace html {

namespace {

// Durations and delays not given count as 0.
uint32_t keyframes_time(int32_t ms) { return ms < 0 ? 0 : uint32_t(ms); }

// The first match wins, so keyframes in the rule's own style set hide those of the same name in
// the document, and these hide the built-in ones.
tool::handle<keyframes> keyframes_find(const style& s, element* e, const tool::string& name) {
  tool::chars n = name.to_slice();
  if (style_bag* scope = s.animation_scope.ptr())
    if (tool::handle<keyframes> k = scope->find_keyframes(n)) return k;
  if (document* d = e->get_owner_document())
    if (tool::handle<keyframes> k = d->get_style_bag().find_keyframes(n)) return k;
  if (tool::handle<style_bag> master = get_master_style_bag()) return master->find_keyframes(n);
  return nullptr;
}

// The declarations of one keyframe written over a style.
void keyframes_apply(view* v, element* e, style& target, const keyframe_group* group) {
  if (!group) return;
  element_context ctx(v, e, e->get_owner_document());
  ctx.set_style(&target);
  for (const keyframe_group::declaration& d : group->declarations)
    set_style_property(&ctx, target, d.property, d.values.to_slice(), nullptr);
}

}  // namespace

// The definition, counts and timing are read only while there are no frames; a replay keeps them
// and resets just the clock and the segment counter.
uint32_t css_std_animate_animator::start(view* v, element* e, const style* new_style, const style*) {
  if (!frames) {
    if (!new_style || new_style->animation_name.is_empty()) return 0;
    name = new_style->animation_name;
    frames = keyframes_find(*new_style, e, name);
    if (!frames) {
      debug_printf(debug_source::css, debug_severity::warning, "keyframes: %s not found\n", name.c_str());
      return 0;
    }
    int32_t iterations = new_style->animation_iteration_count;
    // Counts of 0 and -2 play once; the other negative counts, such as -1, run without end.
    if (iterations == 0 || iterations == -2) iterations = 1;
    uint64_t count = frames->frames.length();
    if (count == 0) return 0;
    infinite = iterations < 0;
    // One more than the segments to play, because next_segment raises its counter before comparing
    // with >=. Three keyframes played twice give 2 * 2 + 1 = 5: segments 1 to 4 run and the fifth
    // call ends the animation. The zero check above keeps count - 1 from wrapping.
    total_segments = infinite ? 0 : (count - 1) * uint64_t(iterations) + 1;
    duration = keyframes_time(new_style->animation_duration);
    delay = keyframes_time(new_style->animation_delay);
  }
  segment_count = 0;
  current_time = v ? v->get_time() : 0;
  delay_end = current_time + delay;
  segment_start = segment_end = 0;
  return step(v, e, current_time);
}

// The name is compared at every step, so a restyle that names another animation ends this one by
// returning 0.
uint32_t css_std_animate_animator::step(view* v, element* e, uint32_t now) {
  current_time = now;
  const style* computed = e->computed_style.ptr();
  if (!computed || !(computed->animation_name == name)) return 0;
  if (computed->animation_play_state == 1) return 16;
  if (delay_end) {
    // The signed difference keeps the order right when the 32-bit clock wraps. Once the delay has
    // passed, delay_end is cleared and no longer tested.
    if (int32_t(now - delay_end) < 0) return 16;
    delay_end = 0;
  }
  // A step enters at most one new segment, so a zero duration with endless iterations cannot loop
  // inside a single step.
  if (int32_t(now - segment_end) >= 0 && !next_segment(v, e)) return 0;
  int32_t t = int32_t(current_time - segment_start);
  bool moved = false;
  for (size_t i = contexts.size(); i-- > 0;)
    moved |= css_std_property_animator::step_property(v, e, contexts.value_ref(i), t);
  int kind = css_std_property_animator::show_animated_style(v, e, contexts, change, moved);
  max_change_kind = std::max(max_change_kind, kind);
  return 16;
}

bool css_std_animate_animator::next_segment(view* v, element* e) {
  ++segment_count;
  if (!frames || frames->frames.length() < 2 || (!infinite && segment_count >= total_segments)) return false;
  uint64_t count = frames->frames.length();
  uint64_t k = count - 1;
  // With four keyframes k is 3, so the fifth segment has i = 1 in iteration 1, the second one.
  uint64_t i = (segment_count - 1) % k;
  uint64_t iteration = (segment_count - 1) / k;
  int32_t direction = e->computed_style ? e->computed_style->animation_direction : 0;
  // Direction 1 reverses every iteration, 2 the second, fourth and so on, 3 the first, third and
  // so on.
  bool reversed = direction == 1 || (direction == 2 && iteration % 2 == 1) || (direction == 3 && iteration % 2 == 0);
  const keyframes::frame& from = frames->frames[reversed ? count - 1 - i : i];
  const keyframes::frame& to = frames->frames[reversed ? count - 2 - i : i + 1];
  ease::easing easing = e->computed_style ? e->computed_style->animation_timing_function : ease::easing();
  if (!easing.curve) easing.curve = ease::curve_by_name(u"quad-in-out", 11);
  easing.reversed = reversed;
  // Boundaries count from the iteration's start, rounded: summed segment by segment, the
  // offsets' float noise (1 - 0.6f is 0.39999998) would make every iteration a little short.
  const keyframes::frame& first = frames->frames[reversed ? count - 1 : 0];
  // Milliseconds from the iteration's first keyframe in playing order. Positions 0, 0.6 and 1 over
  // 1000 ms give 0, 600 and 1000 forward, and 0, 400 and 1000 reversed; fabs covers the falling
  // positions.
  auto from_first = [&](const keyframes::frame& f) {
    return uint32_t(std::llround(std::fabs(double(f.position) - double(first.position)) * double(duration)));
  };
  // A later iteration begins where the last one ended, not at the time of this step, so late steps
  // do not add up to drift.
  if (i == 0) iteration_start = segment_end ? segment_end : current_time;
  segment_start = iteration_start + from_first(from);
  // The maximum keeps the end from falling before the start, which would wrap the unsigned length.
  segment_end = iteration_start + std::max(from_first(from), from_first(to));
  uint32_t length = segment_end - segment_start;
  tool::handle<style> from_style(new style()), to_style(new style());
  style::assign(*from_style, *e->used_style);
  keyframes_apply(v, e, *from_style, from.group.ptr());
  // The end style begins as a copy of the start style, so a property that the end keyframe does
  // not declare has equal values on both sides.
  style::assign(*to_style, *from_style);
  keyframes_apply(v, e, *to_style, to.group.ptr());
  change = css_std_property_animator::change_measure::between(*from_style, *to_style);
  if (!from.group) return true;
  // Contexts are made for what the start keyframe declares; they are kept by property id and
  // overwritten from segment to segment.
  for (const keyframe_group::declaration& d : from.group->declarations) {
    expand_transition_property(d.property, [&](uint32_t id) {
      int64_t index = contexts.get_index_value(id, true);
      css_std_property_animator::property_ctx& ctx = contexts.value_ref(size_t(index));
      ctx.property = id;
      ctx.duration = int32_t(length);
      ctx.delay = 0;
      ctx.easing = easing;
      ctx.elapsed = 0;
      css_std_property_animator::setup_values(v, e, ctx, *from_style, *to_style, false);
    });
  }
  return true;
}

void css_std_animate_animator::stop(view* v, element* e) {
  animation::stop(v, e);
  if (!v || !max_change_kind) return;
  e->refresh(v, 0);
  v->request_update(e, max_change_kind);
}

// This animation's values go in first and the next animator in the chain writes after them, so the
// later one wins where both set a property.
bool css_std_animate_animator::apply_to_style(view* v, element* e, style* s) {
  css_std_property_animator::apply_contexts(contexts, s);
  if (next) next->apply_to_style(v, e, s);
  return true;
}

}  // namespace html
