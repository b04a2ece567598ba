// SVG elements as a layout kind: the record that holds their geometry and paint, and the
// attribute changes that make it stale.
#include "html/layout/kinds/block_svg_element.h"

#include "html/layout/kinds/block_svg.h"
#include "html/view/view.h"

namespace html {

const void* block_svg_element::layout_data::svg_element_type_id() {
  static const char id = 0;
  return &id;
}

const block_svg_element& block_svg_element::instance() {
  static const block_svg_element k;
  return k;
}

block_svg_element::layout_data* block_svg_element::data_of(element& e) {
  if (!e.has_layout_data() || !e.layout->is_of_type(layout_data::svg_element_type_id())) return nullptr;
  return static_cast<layout_data*>(e.layout.ptr());
}

block_svg_element::layout_data& block_svg_element::morph(element& e) {
  e.internal_flags |= flag::has_layout_object;
  if (&e.klass() != &instance()) e.reclass(instance());
  if (layout_data* d = data_of(e)) return *d;
  tool::handle<layout_data> fresh(new layout_data());
  e.layout = fresh;
  return *fresh;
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
  if (view* v = root ? root->get_document_view() : nullptr) v->refresh_element(root, root->border_box(v));
  return false;
}

}  // namespace html
