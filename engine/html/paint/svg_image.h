// An SVG file used as an image: its own SVG document, laid out and painted into a bitmap of the
// size asked for, in the colours of the element that shows it. The bitmaps are kept per size
// and context colours in a ring of eight, bounded in bytes.
#pragma once

#include "gool/bitmap.h"
#include "gool/image.h"
#include "html/dom/svg_document.h"

namespace html {

class svg_image : public gool::image {
public:
  explicit svg_image(svg_document* doc) : document(doc) { format = gool::format_svg; }
  ~svg_image() override;

  tool::chars get_type_name() const override { return "html.svg_image"; }
  bool is_valid() override { return bool(document); }
  bool has_alpha() const override { return true; }
  bool is_vector() const override { return true; }
  // The bitmap of that size for the element the graphics (the owner) is painting.
  tool::handle<gool::image> get_drawable(const void* owner, gool::size sz) override;
  tool::handle<gool::bitmap> render_to_bitmap(const void* owner, gool::size sz) override;
  void draw(gool::graphics* gx, gool::rectf dst, gool::rect src, uint8_t opacity) override;
  void draw_in_rect(gool::graphics* gx, gool::rect dst, gool::rect src, uint8_t opacity) override;
  gool::size get_size() const override { return get_intrinsic_size(); }
  void drop_caches() override;
  // An image showing the element with that id alone; this image for an empty id.
  tool::handle<gool::image> get_fragment(tool::chars id) override;
  // The document's replaced size in device-independent pixels, as every image's size is (the
  // showing element scales it to its view); 10 x 10 without a document.
  virtual gool::size get_intrinsic_size() const;

  tool::handle<svg_document> document;

protected:
  // A replaced size (device pixels of the view; unset markers count as 0) in device-independent
  // pixels.
  static gool::size intrinsic_from_replaced(view* v, int32_t width, int32_t height);
  // Paints the document, laid out at the bitmap's size, into the bitmap's graphics.
  virtual void draw_document(view* v, gool::graphics* gx);

private:
  // What of the showing element's style reaches the picture: exactly its three colours, so
  // that no hash collision hands one element another's, and no style (which holds its
  // document, which may hold this image) is kept.
  struct context_key {
    gool::color_ref color = gool::color_unset, fill = gool::color_unset, stroke = gool::color_unset;
    bool operator==(const context_key&) const = default;
  };
  struct rendered {
    tool::handle<gool::bitmap> bitmap;
    context_key key;
  };
  static constexpr size_t ring_size = 8;
  static constexpr size_t ring_bytes = size_t(64) << 20;

  tool::handle<gool::bitmap> render(element* context, gool::size sz);
  void remember(const tool::handle<gool::bitmap>& b, const context_key& key);

  rendered ring_[ring_size];
  size_t next_ = 0;
};

// The start-up hook of the image reader: SVG bytes parsed into an image for the context
// document; null when they are not SVG or the document has no view.
tool::handle<gool::image> svg_image_parse(document* context, tool::bytes data, tool::chars url);

}  // namespace html
