// An SVG document starts with a layout record of its own instead of the shared default one.
#include "html/dom/svg_document.h"

#include "html/style/style.h"

namespace html {

svg_document::svg_document(tool::wchars url, uint32_t t) : document(url, t) { layout = new layout_data(); }

svg_document::~svg_document() = default;

const void* svg_document::svg_document_type_id() {
  static const char id = 0;
  return &id;
}

bool svg_document::is_of_type(const void* id) const { return id == svg_document_type_id() || document::is_of_type(id); }

}  // namespace html
