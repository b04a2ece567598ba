// The animators a new style starts: an effect transition, property transitions and keyframe
// animations, made by the installed animator factory. Nothing starts before the document is
// ready, while the view suspends animations, or while behaviors are being attached.
#include "gool/morphing_image.h"
#include "html/dom/document.h"
#include "html/dom/edit_count.h"
#include "html/dom/element.h"
#include "html/dom/image_rec.h"
#include "html/paint/animator_factory.h"
#include "html/style/style.h"
#include "html/style/style_property.h"
#include "html/view/view.h"

namespace html {

namespace {

animation* animations_first_of(const element* e, int kind) {
  for (animation* a = e->animations.ptr(); a; a = a->next.ptr())
    if (a->kind() == kind) return a;
  return nullptr;
}

bool animations_have_transitions(const style& s) { return s.transition && !s.transition->entries.is_empty(); }

// The animation a style names: a name with a duration; null for none.
const tool::string* animations_named(const style& s) {
  return s.animation_name.is_empty() || s.animation_duration <= 0 ? nullptr : &s.animation_name;
}

// Cross-fades are no style values: the blends shown now stand in for the old images, so that the
// transition that takes over fades on from them instead of starting over.
void animations_carry_image(image_ref& ref, gool::image* shown) {
  if (!dynamic_cast<gool::morphing_image*>(shown)) return;
  ref.rec = new image_rec(tool::string(), shown);
  ref.base = nullptr;
}

}  // namespace

void element::animate_style_change(view* v, document* d, const style* started_from, const style* previous, int level) {
  const style& n = *computed_style;
  // A first style starts only the keyframe animations it names: most elements name none.
  if (previous->is_placeholder() && (!started_from->is_placeholder() || n.animation_name.is_empty())) return;
  if (!v || has_flag(flag::style_computed_guard) || v->animations_suspended() || v->updating_animations_of == this) return;
  if (previous->is_placeholder()) level = 0;
  else if (d->ready_state == document::ready_unset || d->ready_state == 0 || started_from->is_placeholder()) return;
  element_handle hold(this);
  element* outer = v->updating_animations_of;
  v->updating_animations_of = this;
  update_animations(v, d, started_from, level);
  v->updating_animations_of = outer;
}

void element::layer_animations_on_used_style(view* v) {
  if (!animations || computed_style->is_placeholder()) return;
  tool::handle<style> copy(new style());
  style::assign(*copy, *computed_style);
  copy->animator_copy = 1;
  animations->apply_to_style(v, this, copy.ptr());
  used_style = copy;
  note_content_changed();
}

void element::update_animations(view* v, document* d, const style* s, int level) {
  animator_factory* f = installed_animator_factory();
  if (!f) return;
  tool::handle<style> n = computed_style;
  auto start = [&](int kind, const style* from) {
    if (tool::handle<animation> a = f->create(kind, v, this, n.ptr(), from)) v->add_animation(this, a.ptr(), n.ptr(), from);
  };
  if (n->effect && n->effect->effect_code != 0 && level == 2) {
    animation* running = animations_first_of(this, animation::effect_animator);
    if (!running) return start(animation::effect_animator, s);
    if (!f->retarget(running, v, this, n.ptr(), s)) v->remove_animation(this, running);
    return;
  }
  animation* property = animations_first_of(this, animation::property_animator);
  if (animations_have_transitions(*n) && n->transition->differs(*s, *n)) {
    const style* from = s;
    tool::handle<style> animated;
    if (property) {
      // The restyle put the computed style in place: the values shown now are the running
      // chain's over the style it started from.
      animated = new style();
      style::assign(*animated, *s);
      property->apply_to_style(v, this, animated.ptr());
      animations_carry_image(animated->foreground.image, property->get_foreground_image());
      animations_carry_image(animated->background.image, property->get_background_image());
      from = animated.ptr();
      v->remove_animation(this, property);
    }
    start(animation::property_animator, from);
    if (used_style->is_placeholder()) compute_style(v, d, false, false);
  } else if (!animations_have_transitions(*n) && animations_have_transitions(*s)) {
    if (property) v->remove_animation(this, property);
    if (used_style->is_placeholder()) compute_style(v, d, false, false);
  }
  const tool::string* was = animations_named(*s);
  const tool::string* now = animations_named(*n);
  if (was && now && *was == *now) return;
  if (was)
    if (animation* k = animations_first_of(this, animation::keyframes_animator)) v->remove_animation(this, k);
  if (now) start(animation::keyframes_animator, s);
}

}  // namespace html
