// The Element prototype's member table, and the members whose bodies live with the native work
// they drive (listeners and sending, element_listeners.cpp and element_sending.cpp; the
// controls' value and methods, element_control_members.cpp; the live collections,
// element_collection_members.cpp). Every member
// converts its arguments first, the last first, and then its receiver: null or anything without
// an element throws, as element_this says.
#pragma once

#include <vector>

#include "html/dom/element.h"
#include "quickjs.h"

namespace qjs {

// The table of Element.prototype in its order; built once per process.
const std::vector<JSCFunctionListEntry>& element_member_table();

// The element of a member's receiver: om::type_error "Element was deleted" for an element
// object without its element, "Element expected" for null and every other value.
html::element* element_this(JSContext* ctx, JSValueConst self);

namespace element_member {

JSValue add_event_listener(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue remove_event_listener(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue on(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue once(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue off(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue on_global_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue off_global_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

JSValue dispatch_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue post_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue post(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue click(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue query_command(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue exec_command(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// The element's value through the view, and a method of its controls by name
// (element_control_members.cpp).
JSValue value_get(JSContext* ctx, JSValueConst self);
JSValue value_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue xcall(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// The live collections over the element (element_collection_members.cpp).
JSValue children(JSContext* ctx, JSValueConst self);
JSValue options(JSContext* ctx, JSValueConst self);
JSValue child_nodes(JSContext* ctx, JSValueConst self);
JSValue class_list(JSContext* ctx, JSValueConst self);
JSValue attributes(JSContext* ctx, JSValueConst self);

// Popups and take-off (element_popups.cpp), animations (element_animation.cpp) and the
// element's timers (element_timer.cpp).
JSValue popup_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue popup_for(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue popup(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue take_off(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue animate(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue replace_content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue morph_content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue timer(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// A new Selection over the element's selection context (selection_class.cpp).
JSValue selection(JSContext* ctx, JSValueConst self);

}  // namespace element_member
}  // namespace qjs
