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

  // The root keeps its SVG record: it is re-classed as an SVG root, with no boxes for children.
  void create_layout_object(view* v) override;
  // The held style source first, else the parent element's style, else the view's default.
  const style* get_inherited_style_source(view* v) override;

  // Parses SVG bytes into a new document attached to the context document's view, with its
  // layout object made; false when the bytes are not SVG or there is no view.
  static bool parse_image(document* context, tool::bytes data, tool::chars url, tool::handle<svg_document>& out);
  // The style source becomes the view's default style with the context's colour, fill and
  // stroke resolved, so that shapes left to the default paint take the showing
  // element's; none without a context. True when that changed it (a restyle is requested).
  bool set_context_colors(view* v, const style* context);
  // Whether the element lies in an SVG document shown as an image.
  static bool holds_image_element(const element* e);

  // The style the root inherits from, when one is held.
  tool::handle<style> style_source;
  // Shown as an image: it loads nothing but data: URLs, so that one that shows itself cannot
  // load without end, and its elements never wait in the view's updates (the image lays out
  // and draws the document whenever it is drawn).
  bool as_image = false;
};

}  // namespace html
