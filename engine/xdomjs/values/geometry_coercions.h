// The rectangle and size coercions, beside the point coercion of binding_conversions.h: objects
// of the classes, arrays of exactly the right count of numbers and, for sizes, plain numbers;
// anything else is an om::type_error. The argument readers built on them are xcontext members
// (get_rect_args, get_size_args, get_point_args).
#pragma once

#include <span>

#include "gool/geom.h"
#include "quickjs.h"
#include "xdomjs/dom/binding_conversions.h"

namespace qjs {

// A Rect object, an array of left, top, right and bottom, or a Point object as a rectangle of
// no size; "Cannot coerce the value to rect" otherwise.
gool::rectf js_to_rect(JSContext* ctx, JSValueConst v);
// A Size object, an array of width and height, or a number for both; "Cannot coerce the value
// to size" otherwise.
gool::sizef js_to_size(JSContext* ctx, JSValueConst v);

// "[%f,%f ...]" of the numbers, as the geometry classes show themselves.
JSValue number_list_text(JSContext* ctx, std::span<const float> numbers);

// The xcontext readers over a call's arguments from index first on, zeros when there are none.
gool::rectf rect_args(JSContext* ctx, int argc, JSValueConst* argv, int first = 0);
gool::sizef size_args(JSContext* ctx, int argc, JSValueConst* argv, int first = 0);
gool::pointf point_args(JSContext* ctx, int argc, JSValueConst* argv, int first = 0);

}  // namespace qjs
