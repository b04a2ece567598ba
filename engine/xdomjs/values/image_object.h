// The Image script object's payload: the native image and the URL it is known by.
#pragma once

#include "gool/image.h"
#include "quickjs.h"
#include "tool/text/string.h"

namespace qjs {

class image_payload : public tool::resource {
public:
  tool::string url;
  tool::handle<gool::image> image;
};

// A new Image object holding the image (reference added); null for no image.
JSValue new_image_object(JSContext* ctx, gool::image* img, const tool::string& url);
// The payload of an Image object; null for any other value.
image_payload* image_of(JSValueConst v);
// The picture of an Image object at the image's own size; null for any other value and for an
// image that renders none.
tool::handle<gool::bitmap> bitmap_of_image(JSValueConst v);

}  // namespace qjs
