// The element's state object, class "ElementState" (Element.State): a new one for each read of
// an element's "state", holding the element. Its flags read the element's effective state and
// set or clear the stored bits through the document model; its other members answer runtime
// facts (element_state_class.cpp) and layout and geometry questions
// (element_state_geometry.cpp). Every member takes its element as Element's members do.
#pragma once

#include "quickjs.h"

namespace qjs {

// The class with its prototype and constructor, Element.State (Element's class must exist).
void init_element_state_class(JSContext* ctx);

namespace element_member {
// Element's "state" and "elementState": a new state object, or null for an element that
// belongs to no document and for a null receiver.
JSValue state(JSContext* ctx, JSValueConst self);
}  // namespace element_member

namespace state_member {
JSValue occluded(JSContext* ctx, JSValueConst self);
JSValue flow(JSContext* ctx, JSValueConst self);
JSValue box(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue map_window_to_local(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue map_local_to_window(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue content_widths(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue content_height(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue pixels_in(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue dips_in(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue hidden(JSContext* ctx, JSValueConst self);
JSValue visible(JSContext* ctx, JSValueConst self);
JSValue request_delayed_measure(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
}  // namespace state_member

}  // namespace qjs
