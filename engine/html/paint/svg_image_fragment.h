// An SVG image showing one element of its document, addressed by its id ("icons.svg#save"):
// the element's viewbox mapped onto the bitmap, at the element's own intrinsic size. It shares
// the document of the image it was made from and keeps bitmaps of its own.
#pragma once

#include "html/dom/svg_root_data.h"
#include "html/paint/svg_image.h"

namespace html {

class svg_image_fragment : public svg_image {
public:
  svg_image_fragment(svg_document* doc, tool::chars id);

  tool::chars get_type_name() const override { return "html.svg_image_fragment"; }
  tool::handle<gool::image> get_fragment(tool::chars) override { return this; }
  // The element's viewbox size in the document's units; the document's size when no element
  // has the id.
  gool::size get_intrinsic_size() const override;

protected:
  void draw_document(view* v, gool::graphics* gx) override;

private:
  // Resolved again when the document's style changes.
  svg_fragment_view& resolve() const;

  tool::ustring fragment_id_;
  mutable svg_fragment_view fragment_;
};

}  // namespace html
