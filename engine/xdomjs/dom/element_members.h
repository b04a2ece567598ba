// The Element prototype's member table, and the members whose bodies live with the native work
// they drive (listeners and sending, element_listeners.cpp and element_sending.cpp; the
// controls' value and methods, element_control_members.cpp; the live collections,
// element_collection_members.cpp; geometry, scrolling, accessors and queries, below). Every member
// converts its arguments first, the last first, and then its receiver: null or anything without
// an element throws, as element_this says.
#pragma once

#include <vector>

#include "html/dom/element.h"
#include "quickjs.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {

// The table of Element.prototype in its order; built once per process.
const std::vector<JSCFunctionListEntry>& element_member_table();

// The element of a member's receiver: om::type_error "Element was deleted" for an element
// object without its element, "Element expected" for null and every other value.
html::element* element_this(JSContext* ctx, JSValueConst self);

namespace element_member {

// Script painting (element_paint_members.cpp); the painter members' magic is the layer:
// 0 background, 1 content, 2 foreground, 3 outline.
JSValue painter_get(JSContext* ctx, JSValueConst self, int magic);
JSValue painter_set(JSContext* ctx, JSValueConst self, JSValueConst value, int magic);
JSValue request_paint(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue flush_paint(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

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

// Tree mutation (element_mutation.cpp): the inserting members work on the element's container
// (mutation_container_of) and throw om::type_error "operation disabled" without one; a node
// that is the container or holds it throws "node contains the element", nothing changed.
JSValue append_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue insert_before(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue insert_after(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue swap_with(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue unwrap_in_place(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue wrap_nodes(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue remove_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue replace_child(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue replace_children(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue replace_with(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// Content as markup, text and values (element_content.cpp).
JSValue inner_html_get(JSContext* ctx, JSValueConst self);
JSValue inner_html_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue outer_html_get(JSContext* ctx, JSValueConst self);
JSValue outer_html_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue inner_text_get(JSContext* ctx, JSValueConst self);
JSValue inner_text_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue insert_adjacent_html(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue clear(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue prepend(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue append(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue owner_element_get(JSContext* ctx, JSValueConst self);
JSValue owner_element_set(JSContext* ctx, JSValueConst self, JSValueConst val);

// The element's value through the view, and a method of its controls by name
// (element_control_members.cpp).
JSValue value_get(JSContext* ctx, JSValueConst self);
JSValue value_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue xcall(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
// "style" and "elementStyle": a new Style object over the element; null for a null receiver
// (element_style.cpp).
JSValue style(JSContext* ctx, JSValueConst self);

// Geometry and hit tests (element_geometry.cpp), in units of 1/96 inch. A measure's number:
// one coordinate of the point or size the element's measure gives.
template <class T, T (html::element::*measure)(html::view*), float T::*part>
JSValue measured(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  return number_to_js((e->*measure)(e->get_document_view()).*part);
}
JSValue bounding_client_rect(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue offset_box(JSContext* ctx, JSValueConst self);
JSValue offset_parent(JSContext* ctx, JSValueConst self);
JSValue client_box(JSContext* ctx, JSValueConst self);
JSValue scroll_size(JSContext* ctx, JSValueConst self);
JSValue element_from_point(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue range_from_point(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// Scroll positions and requests (element_scrolling.cpp).
JSValue scroll_left_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue scroll_top_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue scroll_position_get(JSContext* ctx, JSValueConst self);
JSValue scroll_position_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue scroll_to(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue scroll_by(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue scroll_into_view(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// Attributes, identity, element children, state flags and the focus (element_accessors.cpp).
JSValue class_name_get(JSContext* ctx, JSValueConst self);
JSValue class_name_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue id_get(JSContext* ctx, JSValueConst self);
JSValue id_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue name_get(JSContext* ctx, JSValueConst self);
JSValue name_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue tag_name_upper(JSContext* ctx, JSValueConst self);
JSValue lang(JSContext* ctx, JSValueConst self);
JSValue src_get(JSContext* ctx, JSValueConst self);
JSValue src_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue first_element_child(JSContext* ctx, JSValueConst self);
JSValue last_element_child(JSContext* ctx, JSValueConst self);
JSValue child_element_count(JSContext* ctx, JSValueConst self);
JSValue child_element(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue get_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue get_attribute_names(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue has_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue remove_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue set_attribute(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue disabled_get(JSContext* ctx, JSValueConst self);
JSValue disabled_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue readonly_get(JSContext* ctx, JSValueConst self);
JSValue readonly_set(JSContext* ctx, JSValueConst self, JSValueConst val);
JSValue checked_get(JSContext* ctx, JSValueConst self);
JSValue checked_set(JSContext* ctx, JSValueConst self, JSValueConst val);
// Sets the bits of the state word when the value is truthy, else clears them, through the
// document model (also the state object's flags).
JSValue set_state_bits(JSContext* ctx, JSValueConst self, JSValueConst value, uint64_t mask);
JSValue focus(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// Selector matching up the tree, and the queries by class and name (element_queries.cpp).
JSValue closest(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue closest_owner(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue matches(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue elements_by_class_name(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue elements_by_name(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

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

// The first behavior's canvas (element_canvas_members.cpp): its size (magic 0 the width, 1 the
// height; the element's own in 1/96-inch units without one), its drawing context by kind and
// "canvasUpdate" (om::type_error "function expected" for a painter that is no function).
JSValue canvas_size_get(JSContext* ctx, JSValueConst self, int vertical);
JSValue canvas_size_set(JSContext* ctx, JSValueConst self, JSValueConst val, int vertical);
JSValue get_context(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);
JSValue canvas_update(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv);

// A new Selection over the element's selection context (selection_class.cpp).
JSValue selection(JSContext* ctx, JSValueConst self);

}  // namespace element_member
}  // namespace qjs
