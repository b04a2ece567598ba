// An element without a size yet is laid out through its containing blocks, so that what
// contains it decides its size.
#include "api/layout_if_unsized.h"

#include "html/dom/element.h"

namespace engine_api {

void layout_if_unsized(html::element* e, html::view* v) {
  gool::size s = e->get_size();
  if (s.width == 0 || s.height == 0) e->ensure_layout_chain(v, e);
}

}  // namespace engine_api
