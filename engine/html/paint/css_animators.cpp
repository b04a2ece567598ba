// The animators of style changes by kind, and the turn of a running effect.
#include "html/paint/css_animators.h"

#include "html/paint/css_keyframes.h"
#include "html/paint/css_transition.h"
#include "html/paint/effect_animator.h"

namespace html {

// The styles arrive here new one first, while css_std_property_animator takes the old one first,
// so the two are swapped.
tool::handle<animation> css_animator_factory::create(int kind, view*, element*, const style* to, const style* from) {
  switch (kind) {
    case animation::property_animator: return new css_std_property_animator(from, to);
    case animation::keyframes_animator: return new css_std_animate_animator();
    case animation::effect_animator: return new html::effect_animator();
    default: return nullptr;
  }
}

// The kind test has to come before the cast, because reverse belongs to effect_animator; a
// transition or keyframe animation gives false here.
bool css_animator_factory::retarget(animation* a, view* v, element* e, const style* to, const style*) {
  return a->kind() == animation::effect_animator && static_cast<effect_animator*>(a)->reverse(v, e, to);
}

css_animator_factory& css_animators() {
  static css_animator_factory factory;
  return factory;
}

}  // namespace html
