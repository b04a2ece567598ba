// The document's record of one image name (a URL, a path text or an image-map fragment key)
// and the two-handle reference through which styles and elements hold an image that may still
// be on its way.
#pragma once

#include <cstdint>

#include "gool/image.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class element;
class view;

class image_rec : public tool::resource {
public:
  // 255, 0 and -1: not asked for yet; 1 once asked for or arrived; 2 when the fetch or the
  // decoding failed, so that nobody waits for it any longer.
  static constexpr int32_t not_requested = 255;
  static constexpr int32_t requested = 1;
  static constexpr int32_t failed = 2;

  image_rec() = default;
  image_rec(tool::string name, gool::image* img) : image(img), url(std::move(name)) {}
  tool::chars get_type_name() const override { return tool::chars("html.image_rec"); }

  bool was_requested() const { return state != not_requested && state != 0 && state != -1; }
  // Still on its way: asked for, with no image, and not failed.
  bool is_on_its_way() const { return was_requested() && state != failed && !image; }
  // The state after a fetch ended: failed unless it gave the record an image.
  void settle() { state = image ? requested : failed; }

  int32_t state = not_requested;
  tool::handle<gool::image> image;
  // The name the document keeps the record under.
  tool::string url;
};

struct image_ref {
  // Points at the process-wide empty record (made once, kept until exit) and drops the base.
  void reset();
  // Makes sure the image is there or on its way (image_loading.cpp); true while it is
  // still on its way, false once it is there or has failed.
  bool ensure_loaded(view* v, element* e) const;

  gool::image* get_image() const { return rec ? rec->image.ptr() : nullptr; }
  bool operator==(const image_ref& o) const { return rec == o.rec && base == o.base; }

  tool::handle<image_rec> rec;
  // For a name with a "#" part, the record of the name before the first "#".
  tool::handle<image_rec> base;
};

}  // namespace html
