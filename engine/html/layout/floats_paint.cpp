// Painting and hit testing of the floats of a floats context: the owner draws them over its
// in-flow content and asks them first for the element under a point, since they lie above the
// blocks and lines that flow around them. A float's position is kept in the owner's content,
// whichever block between them holds it. A relatively positioned float is painted and hit here
// too, shifted by its offsets: layout places it as a float, never as a positioned member.
#include "html/dom/element.h"
#include "html/layout/floats_ctx.h"
#include "html/layout/layout_data.h"

namespace html {

void floats_ctx::draw_floats(view* v, gool::graphics* gx, gool::point origin) {
  for (tool::array<placed>* list : {&left_, &right_}) {
    for (size_t i = 0; i < list->length();) {
      element* f = (*list)[i].e.ptr();
      if (!f || !f->is_connected()) {
        drop(*list, i);
        continue;
      }
      ++i;
      if (f->is_out_of_flow(v) || f->is_not_rendered()) continue;
      gool::point at = f->get_offset_position(v);
      at = {origin.x + at.x, origin.y + at.y};
      f->draw(v, gx, at, true);
      f->draw_own_outline(v, gx, at);
    }
  }
}

element* floats_ctx::find_element_at(view* v, gool::point p, int mode) {
  for (const tool::array<placed>* list : {&left_, &right_}) {
    for (const placed& entry : *list) {
      element* f = entry.e.ptr();
      if (!f || !f->is_connected() || f->is_out_of_flow(v) || f->is_not_rendered()) continue;
      gool::point at = f->get_offset_position(v);
      gool::point inside{p.x - at.x, p.y - at.y};
      if (element* hit = f->find_element_at(v, inside, mode, true)) return hit;
    }
  }
  return nullptr;
}

}  // namespace html
