// SVG image fragments: the element the id names, drawn alone through its own viewbox.
#include "html/paint/svg_image_fragment.h"

#include "html/layout/svg/svg_paint.h"
#include "html/view/view.h"

namespace html {

svg_image_fragment::svg_image_fragment(svg_document* doc, tool::chars id)
    : svg_image(doc),
      fragment_id_(tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id.start), id.length))) {
  // The base constructor has already set the document; without a view, resolving waits for the
  // first size query or paint.
  if (document && document->get_document_view()) resolve();
}

// Sizing and painting both go through here, so neither reads a stale fragment_; it is mutable so
// that the const size query can refresh it.
svg_fragment_view& svg_image_fragment::resolve() const {
  if (document) fragment_.update_for_fragment(document->get_document_view(), *document, fragment_id_.to_slice());
  return fragment_;
}

gool::size svg_image_fragment::get_intrinsic_size() const {
  if (!document) return svg_image::get_intrinsic_size();
  const svg_fragment_view& f = resolve();
  view* v = document->get_document_view();
  // Index 0 is the width and 1 the height; at 192 dpi a replaced width of 48 becomes 24.
  return intrinsic_from_replaced(v, f.replaced(v, 0), f.replaced(v, 1));
}

void svg_image_fragment::draw_document(view* v, gool::graphics* gx) {
  svg_fragment_view& f = resolve();
  // With no element resolved for the id, the document's root is drawn instead, already laid out at
  // the bitmap's size by render.
  element& drawn = f.resolved ? *f.resolved : static_cast<element&>(*document);
  draw_svg_viewport(f, v, drawn, gx, {0, 0});
}

}  // namespace html
