// The text flow's type identity, and the flow of an element.
#include "html/layout/text_flow.h"

#include "html/dom/element.h"

namespace html::tflow {

const void* text_flow::text_flow_type_id() {
  static const char id = 0;
  return &id;
}

text_flow* text_flow::of(const html::element* e) {
  if (!e || !e->has_layout_data() || !e->layout->is_of_type(text_flow_type_id())) return nullptr;
  return static_cast<text_flow*>(e->layout.ptr());
}

}  // namespace html::tflow
