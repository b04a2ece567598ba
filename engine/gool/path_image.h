// A vector image drawn from a line of path data. Styles hold it for "border-shape" and compare
// it by its text; the path is built from the text when it is first drawn.
#pragma once

#include "gool/image.h"
#include "tool/text/string.h"
#include "tool/value/value.h"

namespace gool {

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

  // The path text as a string value in path form.
  tool::value get_source() const;
  // The same object, or both present with equal path texts.
  static bool same_path(const path_image* a, const path_image* b) { return a == b || (a && b && a->source == b->source); }

  tool::string source;
};

}  // namespace gool
