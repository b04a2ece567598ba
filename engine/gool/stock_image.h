// Stock glyph images: small built-in arrows, chevrons, a check mark, a cross, a disk and a
// block that style sheets and controls name ("stock:arrow-up"), drawn as polygons or shapes
// in the colours of the element being painted. Indices 0-19 are filled, 100-119 stroked only.
#pragma once

#include "gool/image.h"

namespace gool {

class stock_image : public image {
public:
  stock_image(int index, tool::chars name);

  // The shared image of a stock name (exact, case-sensitive), or null.
  static tool::handle<stock_image> by_name(tool::chars name);
  // The stock index of a name, -1 for an unknown one.
  static int index_of(tool::chars name);

  tool::chars get_type_name() const override { return "gool.stock_image"; }
  tool::handle<bitmap> render_to_bitmap(const void*, size) override { return nullptr; }
  bool is_valid() override { return true; }
  bool has_alpha() const override { return true; }
  bool is_vector() const override { return true; }
  tool::handle<image> get_drawable(const void*, size) override { return this; }
  void draw(graphics* gx, rectf dst, rect src, uint8_t opacity) override;
  void draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) override;
  void draw_nine_part(graphics*, rect, const nine_part&, rect) override {}
  // The glyph's size at the screen's resolution.
  size get_size() const override;
  // The glyph pointing the other way for the left-right shapes; itself for the others.
  tool::handle<image> get_mirrored() override;

  int index;
};

}  // namespace gool
