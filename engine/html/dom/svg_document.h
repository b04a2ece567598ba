// The document whose root is an SVG image: laid out as an SVG root rather than as boxes.
#pragma once

#include "html/dom/document.h"
#include "html/layout/kinds/block_svg.h"

namespace html {

class svg_document : public document {
public:
  // The block record of the root together with its SVG user space.
  class layout_data : public block_svg::layout_data {
  public:
    // The root's size comes from its SVG data, never from measuring children.
    bool has_settled_size() const override { return true; }
    int get_layout_kind() const { return 16; }
  };

  svg_document(tool::wchars url, uint32_t tag);
  ~svg_document() override;

  static const void* svg_document_type_id();
  const void* get_type_id() const override { return svg_document_type_id(); }
  bool is_of_type(const void* id) const override;
  tool::chars get_type_name() const override { return tool::chars("html.svg_document"); }

  int get_layout_kind() const override { return 16; }
  bool is_svg_root() const override { return true; }

  // The style the root inherits from, when one is held.
  tool::handle<style> style_source;
};

}  // namespace html
