// The Image class's operations, each in a file of its own; the class table binds them.
#pragma once

#include "gool/bitmap.h"
#include "quickjs.h"

namespace html {
class element;
class view;
}  // namespace html

namespace qjs {

// Sides above this refuse as the bitmaps of the application do.
constexpr float max_image_side = 16384.0f;

// A colour argument: a Color object, colour text or a colour-word number; false for any other
// value, for text that names no colour and for the keep-content colour (image_construct.cpp).
bool read_image_color(JSContext* ctx, JSValueConst v, gool::argb& out);

// new Image(...): sizes, a start colour, a painter (image_construct.cpp).
JSValue construct_image(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv);
// Image.load(urlOrRequest, sync) (image_load.cpp).
JSValue load_image(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
// The pixel members (image_pixels.cpp).
JSValue image_color_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue image_crop(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue image_update(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue image_to_bytes(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// The element's border-box size once its styles and layout are current, and the element drawn
// into a new bitmap laid out at one size and shrunk to fit the target (image_snapshot.cpp).
gool::sizef element_snapshot_size(html::view* v, html::element* e);
tool::handle<gool::bitmap> snapshot_element(html::view* v, html::element* e, gool::sizef layout, gool::sizef target,
                                            gool::argb color);

// Runs a painter for the bitmap, scaled by (sx, sy) (0: the view's own scale); a painter's
// exception is passed on as exec_exception (image_painter.cpp).
void call_image_painter(JSContext* ctx, gool::bitmap* target, JSValueConst painter, float sx, float sy);

// The bitmap of the Image object this; null for other images, throws for other values.
gool::bitmap* bitmap_of_this(JSContext* ctx, JSValueConst self);

}  // namespace qjs
