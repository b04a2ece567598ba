// The script class "Image" (Graphics.Image): a native image with the URL it is known by. Made
// by painting, decoding bytes or loading a URL; its members read and change its pixels.
#pragma once

#include "quickjs.h"

namespace qjs {

// Gives the class its members and hangs its constructor on the namespace object.
void register_image_class(JSContext* ctx, JSValueConst namespace_object);

}  // namespace qjs
