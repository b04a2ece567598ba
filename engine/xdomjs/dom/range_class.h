// The script class Range (range_class.cpp) and its character-mark members (range_marks.cpp).
#pragma once

#include "quickjs.h"
#include "xdomjs/dom/range.h"

namespace qjs {

// The range of a Range object; null for every other value.
range* range_of(JSValueConst v);
// Set, connected and in an element: a position reads clamp and marks work on.
bool is_live_position(const html::bookmark& b);
// A copy clamped to its node's items when the position is live; as stored otherwise.
html::bookmark clamped_copy(const html::bookmark& b);

namespace range_member {

// "applyMark" and "highlight", "clearMark" and "clearHighlight", "marks", "setToMark": on a
// receiver that is no Range they answer false, an empty array and the empty string.
JSValue apply_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue clear_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue marks(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue set_to_mark(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

}  // namespace range_member
}  // namespace qjs
