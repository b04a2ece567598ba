// A background or foreground image layer of the box part: the image, how it repeats and is
// attached, its position and size, its clip box and frame.
#pragma once

#include <cstdint>

#include "gool/image_filter.h"
#include "html/css/length.h"
#include "html/dom/image_rec.h"
#include "html/style/style_markers.h"

namespace html {

struct image_layer {
  bool equals(const image_layer& o) const;
  uint32_t hash() const;

  image_ref image;
  int32_t repeat = style_marker::not_set;
  int32_t attachment = style_marker::not_set;
  // left, top, right, bottom
  length position[4];
  // width, height
  length size[2];
  // The image's filter chain, and 1 when it adds to the chain it is merged over ("~").
  tool::handle<gool::image_filter> transformation;
  int32_t transformation_set = 0;
  int32_t clip = style_marker::not_set;
  int32_t image_frame = style_marker::not_set;
};

// The image as a url string; undefined without one.
tool::value image_ref_to_value(const image_ref& ref);

}  // namespace html
