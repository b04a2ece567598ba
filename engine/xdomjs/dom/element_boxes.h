// The boxes of an element that scripts ask for by name, and the references that place them:
// Element's "box" and the state object's "box" share them, each with its own arguments and
// unit defaults.
#pragma once

#include "gool/geom.h"
#include "html/dom/element.h"
#include "quickjs.h"
#include "tool/text/slice.h"

namespace qjs {

// What placed a box: nothing (its own coordinates), an element or an origin it was moved to,
// the window's or the screen's origin (whose answers default to device pixels), or the name of
// a second box that the answer measures the distance to.
enum class box_reference { own, moved, window, screen, edge };

struct placed_box {
  gool::rect box;  // device pixels
  box_reference reference = box_reference::own;
  gool::rect edge;  // the second box, for box_reference::edge
};

// The box of the kind in the element's own coordinates, whose origin is the content box's
// corner: "" and "inner" the content box, "padding", "border", "margin", "client", "content",
// "clip", "caret", "selection", "icon"; zeros for any other kind.
gool::rect box_of_kind(html::view* v, html::element* e, tool::chars kind);

// The box of the kind moved by the reference: an element-carrying object (the offset from its
// element), else its text: "window", "screen", "document", "parent", "content", "container",
// "scroll", or a box kind other than "" (edge). Anything else leaves the box where it is. The
// caller brings the element's layout up to date first.
placed_box place_box(JSContext* ctx, html::view* v, html::element* e, tool::chars kind, JSValueConst reference);

namespace element_member {
// Element's "box"(kind, reference, pixels): a Rect, in device pixels for "screen" unless the
// third argument says otherwise.
JSValue box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
}  // namespace element_member

}  // namespace qjs
