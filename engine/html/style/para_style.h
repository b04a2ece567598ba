// The paragraph part of the computed style: list markers, text alignment, style sets and a few
// element options.
#pragma once

#include <cstdint>

#include "gool/color.h"
#include "html/css/length.h"
#include "html/dom/image_rec.h"
#include "html/style/style_markers.h"
#include "tool/text/string.h"

namespace html {

class style;

class para_style {
public:
  // Takes the parent's value where a field says "inherit", and for the inherited options also
  // where it is not set.
  void inherit(const style& parent);
  bool equals(const para_style& o) const;
  uint32_t hash() const;
  void merge_defined(const para_style& source);

  int32_t text_align = style_marker::not_set;
  length text_indent;
  image_ref list_style_image;
  int32_t list_style_position = style_marker::not_set;
  int32_t list_style_type = style_marker::not_set;
  gool::color_ref list_marker_color = gool::color_unset;
  length list_marker_size;
  int32_t list_marker_style = style_marker::not_set;
  tool::string style_set;
  tool::string style_set_base;
  int32_t appearance = style_marker::not_set;
  int32_t pointer_events = style_marker::not_set;
  tool::string vertical_scrollbar;
  tool::string horizontal_scrollbar;
  int32_t content_isolate = style_marker::not_set;
};

}  // namespace html
