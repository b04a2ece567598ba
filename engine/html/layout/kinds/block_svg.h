// The class of SVG roots: an "svg" element in a document, and the root of an SVG document.
// The root is a replaced box whose content is user space mapped onto it by its viewbox; its
// SVG children are drawn and hit-tested through that mapping, never laid out as boxes.
#pragma once

#include "html/dom/svg_root_data.h"
#include "html/layout/kinds/kind_class.h"
#include "html/layout/kinds/kind_record.h"
#include "html/layout/layout_data.h"

namespace html {

class block_svg : public kind_class<block, kind_svg> {
public:
  class layout_data : public kind_record<layout_data, block_layout_data>, public svg_root_data {};

  static const block_svg& instance();
  tool::chars type_name() const override { return tool::chars("html.block_svg"); }

  // Re-classes the element into an SVG root, keeping a root record it already has.
  static layout_data& morph(element& e);
  // The root record of an SVG root; null for any other element.
  static layout_data* data_of(element& e);

  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  bool replaced_size(element& e, view* v, int axis, int32_t& out) const override;
  // User space drawn at the content origin, clipped to the content box.
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  // The SVG child under a content point, found in user space; null over empty user space,
  // where the root itself is hit.
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
};

// The element itself or its nearest ancestor that is an SVG root, with its record when asked;
// null when there is none.
element* find_svg_root(element* e, svg_root_data** data = nullptr);

}  // namespace html
