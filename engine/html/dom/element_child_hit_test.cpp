// The hit test of an element's in-flow children: the positioned ones are asked through the
// positioned registry, so only children placed by the flow are tried here, topmost first.
#include "html/dom/element.h"
#include "html/layout/layout_data.h"

namespace html {

element* element::find_child_element_at(view* v, gool::point& p, int mode, bool /*strict*/) {
  element_list kids;
  collect_children_with_generated(kids);
  for (size_t i = kids.length(); i-- > 0;) {
    element* c = kids[i].ptr();
    if (!c->has_layout_data() || c->is_position_absolute(v) || c->is_position_fixed(v)) continue;
    gool::point at = c->get_offset_position(v);
    gool::point inside{p.x - at.x, p.y - at.y};
    if (element* hit = c->find_element_at(v, inside, mode, true)) {
      p = inside;
      return hit;
    }
  }
  return nullptr;
}

}  // namespace html
