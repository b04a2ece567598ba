// Image animators: each step shows the image's next frame for the view and waits the frame's
// delay; a frame fixed by style, a replaced image or an element no longer shown ends it.
#include "html/paint/image_animator.h"

#include "gool/animated_image.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "html/view/view_membership.h"

namespace html {

namespace {

tool::handle<gool::image> image_animator_current(view* v, element* e, bool foreground) {
  return foreground ? e->foreground_image(v) : e->background_image(v);
}

// The frame number the computed style fixes (1 the first), 0 when it fixes none.
int32_t image_animator_fixed_frame(const element* e, bool foreground) {
  // Unset and inherit values are filtered out so that their markers are not taken for frame
  // numbers.
  const style* s = e->computed_style.ptr();
  if (!s) return 0;
  int32_t n = foreground ? s->foreground.image_frame : s->background.image_frame;
  return int_is_set(n) && !int_is_inherit(n) ? n : 0;
}

// Gives null for a still image and for a null pointer alike, so callers test only the result.
gool::animated_image* image_animator_animated(gool::image* img) { return dynamic_cast<gool::animated_image*>(img); }

}  // namespace

// The address of the function's own static is the identity; each class has a separate one, so ids
// compare by pointer and the character's value is irrelevant.
const void* image_animator::image_animator_type_id() {
  static const char id = 0;
  return &id;
}
const void* fore_image_animator::fore_image_animator_type_id() {
  static const char id = 0;
  return &id;
}
const void* back_image_animator::back_image_animator_type_id() {
  static const char id = 0;
  return &id;
}

// The image is held from here on so that step() can notice a replacement; the first step runs at
// once and its delay is returned.
uint32_t image_animator::start(view* v, element* e, const style*, const style*) {
  image = image_animator_current(v, e, is_foreground());
  return step(v, e, v->get_time());
}

uint32_t image_animator::step(view* v, element* e, uint32_t) {
  tool::handle<gool::image> current = image_animator_current(v, e, is_foreground());
  // This is the held image, not the current one: after a replacement it is the old image that must
  // drop its state for the view.
  gool::animated_image* played = image_animator_animated(image.ptr());
  bool shown = view_membership(v).belongs(e) && e->is_visible_up_to(v);
  if (!shown || !current || current != image || !played) {
    if (played) played->drop_state(v);
    return 0;
  }
  if (int32_t n = image_animator_fixed_frame(e, is_foreground())) {
    // The image stays on that frame: ending must not forget it.
    played->seek_frame(n - 1, v);
    // Must be set before returning 0, since stop() reads it to decide whether to drop the state. A
    // style frame of 3 seeks index 2.
    fixed = true;
    return 0;
  }
  // The frame advances before the repaint is requested, so that the repaint shows the new one.
  uint32_t delay = played->step_frame(v);
  v->refresh_element_area(e, {});
  return delay;
}

void image_animator::stop(view* v, element* e) {
  animation::stop(v, e);
  gool::animated_image* played = image_animator_animated(image.ptr());
  if (played && !fixed) played->drop_state(v);
}

bool image_animator::draw_hook(view* v, gool::graphics*, element*, gool::point) {
  v->request_animation_frame();
  return false;
}

bool image_animator::play(view* v, element* e, bool foreground) {
  if (!v || !e) return false;
  tool::handle<gool::image> img = image_animator_current(v, e, foreground);
  gool::animated_image* animated = image_animator_animated(img.ptr());
  // Still images, and animated ones not animating for this view, need no animator.
  if (!animated || !animated->is_animating(v)) return false;
  // A fixed frame is selected directly here, so no animator is started just to end in its first
  // step.
  if (int32_t n = image_animator_fixed_frame(e, foreground)) {
    animated->seek_frame(n - 1, v);
    return false;
  }
  const void* kind = foreground ? fore_image_animator::fore_image_animator_type_id()
                                : back_image_animator::back_image_animator_type_id();
  // The concrete kind is compared, which makes the cast valid and lets one image play as
  // foreground and background at once. An animator still holding an earlier image does not block a
  // new one.
  for (animation* a = e->animations.ptr(); a; a = a->next.ptr())
    if (a->is_of_type(kind) && static_cast<image_animator*>(a)->image == img) return false;
  tool::handle<animation> animator;
  if (foreground)
    animator = new fore_image_animator();
  else
    animator = new back_image_animator();
  return v->add_animation(e, animator.ptr(), e->used_style.ptr(), e->previous_style.ptr());
}

}  // namespace html
