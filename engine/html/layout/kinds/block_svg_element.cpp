// SVG elements as a layout kind: the record that holds their geometry and paint, and the
// attribute changes that make it stale.
#include "html/layout/kinds/block_svg_element.h"

#include "html/layout/kinds/block_svg.h"
#include "html/view/view.h"

namespace html {

const block_svg_element& block_svg_element::instance() {
  static const block_svg_element k;
  return k;
}

block_svg_element::layout_data* block_svg_element::data_of(element& e) { return record_of<layout_data>(e); }

block_svg_element::layout_data& block_svg_element::morph(element& e) {
  return morph_with_record<layout_data>(e, instance());
}

bool block_svg_element::on_attribute_change(element& e, uint32_t, bool) const {
  // The ancestors' bounds hold this element's: they are rebuilt with it.
  element* root = nullptr;
  for (element* at = &e; at; at = at->parent()) {
    if (layout_data* d = data_of(*at)) d->dirty = true;
    else if (block_svg::data_of(*at)) {
      root = at;
      break;
    }
  }
  if (view* v = root ? root->get_document_view() : nullptr) v->refresh_element_area(root, root->border_box(v));
  return false;
}

}  // namespace html
