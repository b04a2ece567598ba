// Vector images drawn from a line of path data, in the colours of the element being painted.
// A path image fits its path to the destination (or lays it out in the destination's box when
// the data measures from the box); a boxed path image maps its own view box onto the
// destination, as the named icons do. Styles compare path images by their text.
#pragma once

#include "gool/image.h"
#include "gool/path.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace gool {

class application;

class path_image : public image {
public:
  // The path data as UTF-8.
  explicit path_image(tool::string source_text) : source(std::move(source_text)) {}

  tool::chars get_type_name() const override { return "gool.path_image"; }
  // Drawing builds the path; there is no raster form.
  tool::handle<bitmap> render_to_bitmap(const void*, size) override;
  bool is_valid() override { return true; }
  bool has_alpha() const override { return true; }
  bool is_vector() const override { return true; }
  tool::handle<image> get_drawable(const void*, size) override { return this; }
  size get_size() const override { return get_intrinsic_size(); }
  void drop_caches() override;
  void draw(graphics* gx, rectf dst, rect src, uint8_t opacity) override;
  void draw_in_rect(graphics* gx, rect dst, rect src, uint8_t opacity) override;
  void draw_tiled(graphics* gx, rect clip, rect src, point offset, size tile) override;

  // The path text as a string value in path form.
  virtual tool::value get_source() const;
  // 10 x 10 for data that measures from the box, else the path's bounds.
  virtual size get_intrinsic_size() const;
  // The path built for that box and origin by the application (null: the process's), made
  // again only when the data depends on the box and the box changed, or for another application.
  tool::handle<path> get_path(application* app, size box, point origin);

  // The same object, or both present with equal path texts.
  static bool same_path(const path_image* a, const path_image* b) { return a == b || (a && b && a->source == b->source); }

  tool::string source;

protected:
  tool::handle<path> path_;
  application* path_application_ = nullptr;
  size box_{};
  point origin_{};
  bool box_dependent_ = false;
};

// A path image with a fixed view box: "left top width height;path data", or an icon name.
class boxed_path_image : public path_image {
public:
  boxed_path_image(tool::string source_text, rect view) : path_image(std::move(source_text)), view_box(view) {}

  tool::chars get_type_name() const override { return "gool.stock_icon"; }
  void draw(graphics* gx, rectf dst, rect src, uint8_t opacity) override;
  tool::value get_source() const override;
  size get_intrinsic_size() const override { return {24, 24}; }

  // Null when the box does not read as four integers, or for an unknown icon name.
  static tool::handle<boxed_path_image> parse(tool::chars text);
  // One of the built-in named icons, or null.
  static tool::handle<boxed_path_image> named(tool::chars name);

  rect view_box;
};

}  // namespace gool
