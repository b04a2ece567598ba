// What CSS values ask of an element: its style variables, walked up the layout parents without
// recursion, method calls offered to its behaviors, and the images painting will supply.
#include "gool/image.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/dom/element_class.h"
#include "html/paint/animation.h"
#include "html/style/style.h"
#include "html/view/view.h"

namespace html {

bool element::resolve_css_variable(view* v, uint32_t name_id, tool::value& io, const style* s) {
  for (element* e = this; e; e = e->get_layout_parent(), s = nullptr) {
    if (visit_behaviors(e->behaviors, [&](ctl* b) { return b->get_style_value(v, e, name_id, io); })) return true;
    if (e->css_variables().get(name_id, io)) return true;
    if (s && s->vars.get(name_id, io)) return true;
    const style* used = e->current_style();
    if (used && used->vars.get(name_id, io)) return true;
  }
  return false;
}

bool element::call_behavior_method(view* v, method_params& call) {
  if (visit_behaviors(behaviors, [&](ctl* b) {
        return (b->subscriptions & ctl::subscription_methods) && b->call_method(v, this, call);
      }))
    return true;
  if (call.call_kind == method_params::click && v && is_focusable(v)) v->set_focus_guarded(this, 0, false);
  return false;
}

namespace {

// The "mapping" groups of the two image kinds, and their mirrored and transposed modes.
constexpr int values_background_image_group = 4, values_foreground_image_group = 6;
constexpr uint32_t values_mapping_mirrored = 3, values_mapping_transposed = 4;

tool::handle<gool::image> values_mapped_image(const style& s, gool::image* img, int group) {
  if (!img) return nullptr;
  uint32_t mode = (s.mapping >> (3 * group)) & 7;
  if (mode == values_mapping_mirrored) return img->get_mirrored();
  if (mode == values_mapping_transposed) return img->get_transposed();
  return img;
}

// What stands in for the style's foreground image: the first animation that supplies one (a
// transition started on a playing element goes ahead of the player's animation).
gool::image* values_supplied_foreground(element* e) {
  for (animation* a = e->animations.ptr(); a; a = a->next.ptr())
    if (gool::image* img = a->get_foreground_image()) return img;
  return nullptr;
}

}  // namespace

// The element's own image, else its controls' content image, else the style's images,
// mirrored or transposed as its mapping asks; while a transition cross-fades one, its blend
// stands in for it.
tool::handle<gool::image> element::foreground_image(view* v) {
  if (tool::handle<gool::image> own; klass().own_foreground_image(*this, v, own)) return own;
  tool::handle<gool::image> content;
  if (behaviors && visit_behaviors(behaviors, [&](ctl* c) { return bool(content = c->get_content_image(v, this)); }))
    return content;
  const style* s = get_style(v);
  if (!s) return nullptr;
  gool::image* supplied = values_supplied_foreground(this);
  return values_mapped_image(*s, supplied ? supplied : s->foreground.image.get_image(), values_foreground_image_group);
}
tool::handle<gool::image> element::background_image(view* v) {
  const style* s = get_style(v);
  if (!s) return nullptr;
  gool::image* fading = animations ? animations->get_background_image() : nullptr;
  return values_mapped_image(*s, fading ? fading : s->background.image.get_image(), values_background_image_group);
}

}  // namespace html
