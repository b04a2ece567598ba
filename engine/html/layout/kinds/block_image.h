// The class of elements that show one image (IMG, PICTURE, ICON): the image comes from "src"
// through the document's image records, or is set as the element's value; its size at the
// view's resolution is the element's replaced size, and it is painted as the foreground.
#pragma once

#include "html/dom/image_rec.h"
#include "html/layout/kinds/kind_class.h"
#include "html/layout/layout_data.h"

namespace html {

class block_image : public kind_class<block, kind_image> {
public:
  class layout_data : public block_layout_data {
  public:
    static const void* image_type_id();
    const void* get_type_id() const override { return image_type_id(); }
    bool is_of_type(const void* id) const override { return id == image_type_id() || block_layout_data::is_of_type(id); }

    // Set from a value; it wins over the source.
    tool::handle<gool::image> explicit_image;
    // The document's record of the current source.
    html::image_ref image_ref;
    // The resolved source last loaded; empty for none.
    tool::string source;
  };

  static const block_image& instance();
  tool::chars type_name() const override { return tool::chars("html.block_image"); }

  // Re-classes the element into an image element, or reloads the source of one.
  static layout_data& morph(element& e, view* v);
  // The image element's record; null for any other element.
  static layout_data* data_of(element& e);
  static void load_source(element& e, view* v);
  // The image's size in device pixels at the view's resolution; 16 by 16 device-independent
  // pixels without an image.
  static gool::size pixel_size(view* v, gool::image* img);

  // Sizes (block_image.cpp).
  void measure_intrinsic_widths(element& e, view* v) const override;
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  bool replaced_size(element& e, view* v, int axis, int32_t& out) const override;
  bool own_foreground_image(element& e, view* v, tool::handle<gool::image>& out) const override;
  bool is_image_block() const override { return true; }
  // Text extraction takes the "alt" attribute.
  int tooltip_mode() const override { return 39; }

  // Over the image of an inline image element inside the focused editor's text selection,
  // the selection tint (layout/selection_paint.cpp).
  static void draw_selection_highlight(element& e, view* v, gool::graphics* gx, gool::point origin);

  // Source, loads and value (block_image_source.cpp).
  void on_image_loaded(element& e, view* v, const html::image_ref& ref) const override;
  bool on_attribute_change(element& e, uint32_t id, bool set) const override;
  bool set_element_value(element& e, view* v, const tool::value& val, bool& accepted) const override;
  bool get_element_value(element& e, view* v, tool::value& out) const override;
  void release_content(element& e, view* v) const override;
};

}  // namespace html
