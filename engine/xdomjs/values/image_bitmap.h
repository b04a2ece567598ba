// createImageBitmap: a new bitmap Image from encoded bytes, a canvas's drawing, an element's
// foreground image, an Image or straight RGBA image data, optionally only a rectangle of it.
// The result is returned directly, not through a promise.
#pragma once

#include "quickjs.h"

namespace qjs {

// createImageBitmap(source, options) or (source, sx, sy, sw, sh, options): the second form
// when the third argument is a number. om::type_error "createImageBitmap: cannot get an image
// from source" (also for image data of negative size), "... cannot get bytes from source",
// "... cannot convert image to bitmap", "int expected"; om::range_error "dimensions are too
// large" for a side above the bitmaps' bound.
JSValue create_image_bitmap(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace qjs
