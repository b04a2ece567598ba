#include "html/view/script_class_walk.h"

#include "html/style/style.h"
#include "html/view/elements_in_order.h"
#include "html/view/view.h"

namespace html {
namespace {

// The style is passed as the old one too: the walk announces, nothing changed.
void announce(view* v, element* e) {
  const style* s = e->get_style(v);
  if (s && (!s->prototype_name.is_empty() || !s->aspects.is_empty())) v->on_element_style_resolved(e, s);
}

}  // namespace

void announce_script_classes(view* v, element* root) {
  if (!v || !root) return;
  element_handle hold(root);
  announce(v, root);
  for_each_element_below(root, [v](element* e) { announce(v, e); });
}

}  // namespace html
