// The transition animator: set-up of every transitioned property from the two styles, the
// steps by time, the cross-faded images, turning a running transition toward a new style, and
// which style changes transition at all.
#include "html/paint/css_transition.h"

#include <algorithm>

#include "html/css/gradient.h"
#include "html/css/shadow_def.h"
#include "html/dom/element.h"
#include "html/paint/transition_ids.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/view.h"

namespace html {

namespace {

// Timing values not given (negative) count as 0.
int32_t transition_time(int32_t ms) { return ms < 0 ? 0 : ms; }

gool::image* transition_image(const style& s, bool background) {
  return (background ? s.background : s.foreground).image.get_image();
}

// The picture a new cross-fade starts from when it takes over a running one: the running blend,
// frozen where it stands. A blend nested in it gives way to the image that dominates it, so that
// turn after turn never nests more than two deep.
tool::handle<gool::image> transition_fade_start(gool::image* shown) {
  // A null or an ordinary image fails the cast and is returned as it is.
  auto* m = dynamic_cast<gool::morphing_image*>(shown);
  if (!m) return shown;
  if (m->progress <= 0) return m->from;
  if (m->progress >= 1) return m->to;
  auto* inner = dynamic_cast<gool::morphing_image*>(m->from.ptr());
  if (!inner) return shown;
  // With A to B at 0.3 nested as the start of a blend to C at 0.6, A dominates, so the result is A
  // to C at 0.6. The caller then uses that as the start of its new blend.
  gool::image* dominant = (inner->progress < 0.5f ? inner->from : inner->to).ptr();
  return new gool::morphing_image(dominant, m->to.ptr(), m->progress);
}

}  // namespace

css_std_property_animator::css_std_property_animator(const style* old_style, const style* new_style)
    : from_style(const_cast<style*>(old_style)), to_style(const_cast<style*>(new_style)) {}

// Used both by start and by retarget: the context for the property is created when missing and
// otherwise overwritten. Images are handled here, everything else by setup_values.
void css_std_property_animator::setup_property(view* v, element* e, const transition_item& item, const style& old_style,
                                               const style& new_style) {
  int64_t index = contexts.get_index_value(item.property_id, true);
  property_ctx& ctx = contexts.value_ref(size_t(index));
  ctx.property = item.property_id;
  ctx.duration = transition_time(item.forward_duration);
  ctx.delay = transition_time(item.forward_delay);
  ctx.easing = item.forward_easing;
  ctx.elapsed = 0;
  const transition_ids& ids = transition_ids::get();
  if (!ids.is_image(item.property_id)) return setup_values(v, e, ctx, old_style, new_style, true);
  // A cross-fade already running goes on from the picture it shows.
  bool background = int32_t(item.property_id) == ids.background_image;
  tool::handle<gool::morphing_image>& running = background ? background_morph : foreground_morph;
  // The start picture must be taken before the running blend is dropped below; the handle keeps it
  // alive until the new blend holds it.
  tool::handle<gool::image> a = transition_fade_start(running ? running.ptr() : transition_image(old_style, background));
  gool::image* b = transition_image(new_style, background);
  running = nullptr;
  ctx.from_transforms = ctx.to_transforms = ctx.current_transforms = nullptr;
  // Without an image on both sides, or with the same image on both, there is nothing to fade. The
  // morph member then stays null and the image getters pass on to the next animator.
  ctx.done = !a || !b || a == b;
  if (ctx.done) return;
  running = new gool::morphing_image(a.ptr(), b, 0);
  ctx.from = tool::value::make_resource(a.ptr());
  ctx.to = tool::value::make_resource(b);
  // The context's current value and the morph member are the same object, so progress made on one
  // shows in the other.
  ctx.current = tool::value::make_resource(running.ptr());
}

// Sets up a context for each transition item, measures the resulting change once, then takes the
// first step at once so that the start values are shown without waiting for a tick.
uint32_t css_std_property_animator::start(view* v, element* e, const style* new_style, const style* old_style) {
  current_time = v ? v->get_time() : 0;
  // A start time that is already set is kept.
  if (!start_time) start_time = current_time;
  if (!new_style || !old_style || !new_style->transition) return 0;
  definition = new_style->transition;
  size_t items = definition->entries.size();
  for (size_t i = 0; i < items; ++i) setup_property(v, e, definition->entries.value_ref(i), *old_style, *new_style);
  change = measure_change(contexts, *old_style);
  return items ? step(v, e, current_time) : 0;
}

uint32_t css_std_property_animator::step(view* v, element* e, uint32_t now) {
  current_time = now;
  int32_t t = int32_t(now - start_time);
  size_t running = 0;
  bool moved = false;
  // Contexts are walked from last to first, and those not yet done are counted; the transition
  // lasts as long as its slowest property.
  for (size_t i = contexts.size(); i-- > 0;) {
    property_ctx& ctx = contexts.value_ref(i);
    moved |= step_property(v, e, ctx, t);
    if (!ctx.done) ++running;
  }
  // The values are written on the last step too, before 0 is returned, so the end values reach the
  // used style. The largest kind is remembered for stop.
  max_change_kind = std::max(max_change_kind, show_animated_style(v, e, contexts, change, moved));
  uint32_t result = running && !finished ? 16 : 0;
  // Once finished is set, later steps return 0 until retarget clears it.
  if (!running) finished = true;
  return result;
}

void css_std_property_animator::stop(view* v, element* e) {
  animation::stop(v, e);
  if (v && max_change_kind) v->request_update(e, max_change_kind);
}

bool css_std_property_animator::apply_to_style(view* v, element* e, style* s) {
  apply_contexts(contexts, s);
  if (next) next->apply_to_style(v, e, s);
  return true;
}

// A cross-fade of this animator hides those further down the chain, which are asked only when
// there is none here.
gool::image* css_std_property_animator::get_foreground_image() {
  if (foreground_morph) return foreground_morph.ptr();
  return next ? next->get_foreground_image() : nullptr;
}

gool::image* css_std_property_animator::get_background_image() {
  if (background_morph) return background_morph.ptr();
  return next ? next->get_background_image() : nullptr;
}

// Keeps the definition the transition was started with, along with the delay and duration in each
// existing context, and changes where the values lead. The clock restarts, so those times count
// again from now.
uint32_t css_std_property_animator::retarget(view* v, element* e, const style* new_style, const style* old_style) {
  start_time = v ? v->get_time() : current_time;
  uint32_t longest = 0;
  if (!definition || !new_style) return 0;
  const transition_ids& ids = transition_ids::get();
  for (size_t i = 0; i < definition->entries.size(); ++i) {
    const transition_item& item = definition->entries.value_ref(i);
    // Items run side by side, so the longest sum counts: 100 + 300 and 0 + 350 give 400. Items
    // that turn out to have nothing to blend are included.
    longest = std::max(longest, uint32_t(transition_time(item.forward_delay) + transition_time(item.forward_duration)));
    // Cross-fades start over from the picture shown now.
    if (ids.is_image(item.property_id)) {
      // Without an old style the new one stands in for it; a running blend still supplies the
      // start picture, and with none both images are equal and the property is done.
      setup_property(v, e, item, old_style ? *old_style : *new_style, *new_style);
      continue;
    }
    int64_t index = contexts.get_index_value(item.property_id, false);
    property_ctx* ctx = index < 0 ? nullptr : &contexts.value_ref(size_t(index));
    // A context can be turned only if it has both ends, as values or as transform lists. Otherwise
    // the property is set up afresh from the old style, or left alone when there is none.
    bool complete = ctx && (!ctx->to.is_undefined() || ctx->to_transforms) && (!ctx->from.is_undefined() || ctx->from_transforms);
    if (!complete) {
      if (old_style) setup_property(v, e, item, *old_style, *new_style);
      continue;
    }
    tool::value end;
    tool::handle<transforms> end_transforms;
    // A new end that cannot blend from the shown value finishes this property, while the others go
    // on.
    if (!end_value(v, e, *ctx, *new_style, end, end_transforms)) {
      ctx->done = true;
      continue;
    }
    ctx->easing.reversed = 0;
    if (ctx->current_transforms) {
      // The start needs its own copy, since the current list changes as the steps go on.
      ctx->from_transforms = ctx->current_transforms->clone();
      ctx->to_transforms = end_transforms;
    } else {
      // Lists blend in place: the start keeps the list shown now, current blends a copy.
      ctx->from = ctx->current;
      if (shadow_def* shadows = shadow_def::from_value(ctx->from))
        ctx->current = shadow_def::to_value(shadow_def::clone_list(shadows));
      else if (auto* g = ctx->from.type() == tool::value::t_resource ? dynamic_cast<gradient*>(ctx->from.get_resource()) : nullptr)
        ctx->current = tool::value::make_resource(g->clone().ptr());
      ctx->to = end;
    }
    ctx->done = false;
    ctx->elapsed = 0;
  }
  // The contexts were given new ends, so step must be able to ask for ticks again and the change
  // has to be measured anew.
  finished = false;
  change = measure_change(contexts, *new_style);
  return longest;
}

// Tells whether any listed property gives a reason to transition, stopping at the first that does;
// an empty list gives false.
bool transition_def::differs(const style& old_style, const style& new_style) const {
  const transition_ids& ids = transition_ids::get();
  for (size_t i = 0; i < entries.size(); ++i) {
    uint32_t id = entries.key_at(int64_t(i));
    int32_t pid = int32_t(id);
    // A change of display or visibility alone does not count as a difference.
    if (pid == ids.display || pid == ids.visibility) continue;
    if (pid == ids.transform) {
      const transforms* a = old_style.transforms.ptr();
      const transforms* b = new_style.transforms.ptr();
      // A transform list on one side only counts as a change. Two lists count only when they have
      // the same shape and unequal values; lists of different shapes do not.
      if (bool(a) != bool(b)) return true;
      if (a && b && a->same_shape(*b) && !a->equals(b)) return true;
      continue;
    }
    if (ids.is_gradient(id)) {
      bool background = pid == ids.background_gradient;
      const gradient* a = (background ? old_style.background_gradient : old_style.foreground_gradient).ptr();
      const gradient* b = (background ? new_style.background_gradient : new_style.foreground_gradient).ptr();
      // Gradients must be present on both sides and be of one kind to count, so a gradient that
      // appears, disappears or changes kind gives no difference.
      if (a && b && a->kind() == b->kind() && !a->equals(*b)) return true;
      continue;
    }
    if (!get_style_property(old_style, id).equals(get_style_property(new_style, id))) return true;
  }
  return false;
}

}  // namespace html
