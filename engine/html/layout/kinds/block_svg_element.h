// The class of the elements inside an SVG root that draw or group SVG content: shapes, groups,
// "use", "switch" and gradients. Instead of boxes they keep a path built from their
// attributes, a matrix from their "transform", and the brushes and stroke their style gives.
#pragma once

#include "gool/affine_matrix.h"
#include "gool/brush.h"
#include "gool/path.h"
#include "html/layout/kinds/kind_class.h"
#include "html/layout/kinds/kind_record.h"
#include "html/layout/layout_data.h"
#include "html/style/style.h"

namespace html {

class block_svg_element : public kind_class<block, kind_svg_element> {
public:
  class layout_data : public kind_record<layout_data, block_layout_data> {
  public:

    // Rebuild at the next build even when the style did not change.
    bool dirty = true;
    // Bounds in user units: the geometry's, grown by the stroke, and the children's.
    gool::rectf bounds{};
    tool::handle<gool::path> geometry;
    gool::affine_matrix matrix;
    tool::handle<gool::brush> fill;
    tool::handle<gool::brush> stroke;
    float stroke_width = 1;
    int32_t line_join = 0;
    float miter_limit = 4;
    int32_t line_cap = 0;
    tool::array<float> dashes;
    float dash_offset = 0;
    // The style the geometry was last built with.
    tool::handle<style> built_style;
  };

  static const block_svg_element& instance();
  tool::chars type_name() const override { return tool::chars("html.block_svg_element"); }

  static layout_data& morph(element& e);
  // The record of an SVG element; null for any other element.
  static layout_data* data_of(element& e);

  // No boxes: the passes lay out nothing.
  int layout_for_width(element&, view*, int) const override { return 0; }
  int layout_for_height(element&, view*, int) const override { return 0; }
  // Any attribute may change the geometry: the element and the bounds of its SVG ancestors
  // are rebuilt at the next build.
  bool on_attribute_change(element& e, uint32_t id, bool set) const override;
};

}  // namespace html
