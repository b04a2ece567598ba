// The Element member table in its order, and the members that read the element directly.
// Rows come in as the native work they drive is built; a later row goes into its place.
#include "xdomjs/dom/element_members.h"

#include "html/dom/selector_query.h"
#include "xdomjs/dom/element_boxes.h"
#include "xdomjs/dom/element_state_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/signal_class.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

// Gives the element behind a receiver or throws, so members use the result without a null test.
// The common case is answered from the object's opaque alone; the rest goes through
// unwrap_element. The pointer is borrowed: a member that changes the tree while it works, as patch
// does, puts it in a handle first.
html::element* element_this(JSContext* ctx, JSValueConst self) {
  // Every member's receiver, nearly always an element object that holds its element.
  JSClassID id;
  // QuickJS hands out the opaque of an object of any class, so a non-null payload proves nothing
  // until the class id is checked; only then does the cast below hold. The id is looked at only
  // when there is a payload.
  void* payload = JS_GetAnyOpaque(self, &id);
  if (payload && is_element_class(id)) [[likely]]
    return static_cast<html::element*>(node_payload(payload));
  // An element object whose opaque is null lands here too. The header's "Element was deleted" is
  // not thrown in this function, so it can only come out of this call; a null answer means that
  // the receiver is no element.
  html::element* e = unwrap_element(ctx, self);
  if (!e) throw om::type_error("Element expected");
  return e;
}

namespace {

// Serves as Symbol.toStringTag, so Object.prototype.toString puts this name after "[object ".
JSValue debug_tag(JSContext* ctx, JSValueConst self) {
  tool::string name = script_debug_name(element_this(ctx, self));
  return JS_NewStringLen(ctx, name.c_str(), name.length());
}

// The tag id is looked up among the runtime's atoms, so no string is built from characters on each
// read. Atom 0 is QuickJS's null atom; it is tested for and gives the empty string. The atom is
// not freed here, so it has to stay owned by the runtime.
JSValue tag_name(JSContext* ctx, JSValueConst self) {
  uint32_t atom = runtime::current().tag_name_atom(int32_t(element_this(ctx, self)->tag_id()));
  return atom ? JS_AtomToString(ctx, atom) : JS_NewString(ctx, "");
}

JSValue uid(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, element_this(ctx, self)->uid()); }

JSValue element_index(JSContext* ctx, JSValueConst self) {
  return JS_NewInt32(ctx, element_this(ctx, self)->element_index());
}

// No test for a missing sibling is made: the pointer goes on as it comes, and element_to_js
// decides what script sees after the last element.
JSValue next_element_sibling(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, element_this(ctx, self)->get_next_element_sibling());
}

JSValue previous_element_sibling(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, element_this(ctx, self)->get_previous_element_sibling());
}

// Runs for both querySelector and "$". The selector is converted before the receiver is looked at,
// so a failing conversion is reported ahead of a bad receiver.
JSValue query_first(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  return element_to_js(ctx, html::select_first(xcontext(ctx).get_view(), e, selector.to_slice(), false, false));
}

// Runs for querySelectorAll, "$$" and getElementsByTagName, so a tag name is passed on as a
// selector, with no check that it is a plain name. A change made for one of the three reaches the
// others.
JSValue query_all(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  // Filled once and gone when the method returns: the answer tells what matched at the time of the
  // call, and the wrapped list must not point into this local.
  html::element_list found;
  html::select_all(xcontext(ctx).get_view(), found, e, selector.to_slice());
  return wrap_element_list(ctx, found);
}

JSValue has_attributes(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return JS_NewBool(ctx, element_this(ctx, self)->attributes.size() > 0);
}

// Gives patch and component_update a type error instead of a null dereference when the script
// context has no context object. Both have resolved the receiver by then, so a bad receiver is
// reported first.
context& reactor_context(JSContext* ctx) {
  context* c = context::of(ctx);
  if (!c) throw om::type_error("no document context");
  return *c;
}

// The element's content (or, with the flag, only its children) patched to a rendered value.
JSValue patch(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The second argument is read only when the call passed it. JS_ToBool answers -1 on an
  // exception, which would count as true without the comparison. patch(v), patch(v, undefined) and
  // patch(v, "") give false, patch(v, 1) gives true.
  bool content_only = argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToBool(ctx, argv[1]) > 0;
  JSValueConst rendered = arg_at(argc, argv, 0);
  // A patch changes the tree while the element is in use, so the element is held for the whole
  // call and not just pointed to.
  html::element_handle e(element_this(ctx, self));
  html::element_handle patched = reactor_patch(reactor_context(ctx), e.ptr(), rendered, content_only);
  // Script gets the element that reactor_patch answered, which need not be the receiver; a caller
  // that goes on working with the element should take the result.
  return element_to_js(ctx, patched.ptr());
}

// The argument is passed on unchecked, and the element is held in a handle as in patch.
JSValue component_update(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst props = arg_at(argc, argv, 0);
  html::element_handle e(element_this(ctx, self));
  return element_to_js(ctx, reactor_component_update(reactor_context(ctx), e.ptr(), props));
}

// Asks the element for its view, while the two query members take the view of the running script's
// context.
JSValue window(JSContext* ctx, JSValueConst self) {
  return window_to_js(ctx, element_this(ctx, self)->get_document_view());
}

JSValue element_signal_member(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst initial = arg_at(argc, argv, 0);
  html::element* e = element_this(ctx, self);
  // The handle keeps the signal until signal_to_script has made the script value. An empty handle
  // gives null, not an error.
  tool::handle<qjs::signal> s = element_signal(ctx, e, initial);
  return s ? signal_to_script(ctx, s.ptr()) : JS_NULL;
}

}  // namespace

// The rows take their members in guarded wrappers, because members throw C++ exceptions and
// QuickJS is C code that cannot handle them. Some script names share a member: "$p" and closest,
// "$is" and matches, "style" and "elementStyle". A plain function pointer carries no state, so the
// measured rows choose by template arguments: offsetLeft and offsetTop use the same measure and
// differ in x and y. The magic number does this at run time: width passes 0 and height 1 to
// canvas_size_get.
const std::vector<JSCFunctionListEntry>& element_member_table() {
  using namespace element_member;
  // Lacks the enumerable bit, so such a property stays out of for-in loops, yet script can still
  // delete or redefine it. A row without this argument takes the default of its entry helper.
  constexpr uint8_t hidden = JS_PROP_CONFIGURABLE;
  // QuickJS can keep the address of a method's row until script first touches the method, so the
  // vector must stay alive and unchanged once built. The using directive puts element_member's
  // names on a level with those of qjs: a name found in both is ambiguous unless the row spells
  // out element_member::, the form used for box and clear. A member added to this file must not
  // reuse a name that element_member declares.
  static const std::vector<JSCFunctionListEntry> table = {
      entry::getter("[Symbol.toStringTag]", guarded_getter<debug_tag>),
      entry::getter_setter("className", guarded_getter<class_name_get>, guarded_setter<class_name_set>),
      entry::method("getBoundingClientRect", 0, guarded<bounding_client_rect>),
      entry::getter("offsetHeight", guarded_getter<measured<gool::sizef, &html::element::border_box_size_in_dips, &gool::sizef::height>>, hidden),
      entry::getter("offsetLeft", guarded_getter<measured<gool::pointf, &html::element::offset_in_dips, &gool::pointf::x>>, hidden),
      entry::getter("offsetTop", guarded_getter<measured<gool::pointf, &html::element::offset_in_dips, &gool::pointf::y>>, hidden),
      entry::getter("offsetWidth", guarded_getter<measured<gool::sizef, &html::element::border_box_size_in_dips, &gool::sizef::width>>, hidden),
      entry::getter("offsetBox", guarded_getter<offset_box>),
      entry::getter("offsetParent", guarded_getter<offset_parent>),
      entry::getter("clientHeight", guarded_getter<measured<gool::sizef, &html::element::viewport_size_in_dips, &gool::sizef::height>>, hidden),
      entry::getter("clientLeft", guarded_getter<measured<gool::pointf, &html::element::client_offset_in_dips, &gool::pointf::x>>, hidden),
      entry::getter("clientTop", guarded_getter<measured<gool::pointf, &html::element::client_offset_in_dips, &gool::pointf::y>>, hidden),
      entry::getter("clientWidth", guarded_getter<measured<gool::sizef, &html::element::viewport_size_in_dips, &gool::sizef::width>>, hidden),
      entry::getter("clientBox", guarded_getter<client_box>),
      entry::getter_setter("scrollLeft", guarded_getter<measured<gool::pointf, &html::element::scroll_position_in_dips, &gool::pointf::x>>, guarded_setter<scroll_left_set>, hidden),
      entry::getter_setter("scrollTop", guarded_getter<measured<gool::pointf, &html::element::scroll_position_in_dips, &gool::pointf::y>>, guarded_setter<scroll_top_set>, hidden),
      entry::getter("scrollHeight", guarded_getter<measured<gool::sizef, &html::element::scroll_extent_in_dips, &gool::sizef::height>>, hidden),
      entry::getter("scrollWidth", guarded_getter<measured<gool::sizef, &html::element::scroll_extent_in_dips, &gool::sizef::width>>, hidden),
      entry::getter_setter("scrollPosition", guarded_getter<scroll_position_get>, guarded_setter<scroll_position_set>),
      entry::getter("scrollSize", guarded_getter<scroll_size>),
      entry::getter_setter("id", guarded_getter<id_get>, guarded_setter<id_set>),
      entry::getter_setter("name", guarded_getter<name_get>, guarded_setter<name_set>),
      entry::getter("tag", guarded_getter<tag_name>),
      entry::getter("tagName", guarded_getter<tag_name_upper>),
      entry::getter_setter("innerHTML", guarded_getter<inner_html_get>, guarded_setter<inner_html_set>, hidden),
      entry::getter_setter("outerHTML", guarded_getter<outer_html_get>, guarded_setter<outer_html_set>, hidden),
      entry::getter("uid", guarded_getter<uid>, hidden),
      entry::getter_setter("innerText", guarded_getter<inner_text_get>, guarded_setter<inner_text_set>, hidden),
      entry::getter("elementIndex", guarded_getter<element_index>),
      entry::getter("lang", guarded_getter<lang>),
      entry::getter_setter("value", guarded_getter<value_get>, guarded_setter<value_set>),
      entry::getter("firstElementChild", guarded_getter<first_element_child>, hidden),
      entry::getter("lastElementChild", guarded_getter<last_element_child>, hidden),
      entry::getter("nextElementSibling", guarded_getter<next_element_sibling>, hidden),
      entry::getter("previousElementSibling", guarded_getter<previous_element_sibling>, hidden),
      entry::getter("childElementCount", guarded_getter<child_element_count>, hidden),
      entry::method("childElement", 1, guarded<child_element>),
      entry::getter("children", guarded_getter<children>, hidden),
      entry::getter("options", guarded_getter<options>, hidden),
      entry::getter("style", guarded_getter<style>, hidden),
      entry::getter("elementStyle", guarded_getter<style>, hidden),
      entry::getter("state", guarded_getter<state>, hidden),
      entry::getter("elementState", guarded_getter<state>, hidden),
      entry::method("appendChild", 1, guarded<append_child>),
      entry::method("insertBefore", 2, guarded<insert_before>),
      entry::method("insertAfter", 2, guarded<insert_after>),
      entry::method("swapWith", 1, guarded<swap_with>),
      entry::method("unwrapElement", 0, guarded<unwrap_in_place>),
      entry::method("wrapNodes", 3, guarded<wrap_nodes>),
      entry::method("removeChild", 1, guarded<remove_child>),
      entry::method("replaceChild", 2, guarded<element_member::replace_child>),
      entry::method("replaceChildren", 1, guarded<replace_children>),
      entry::method("replaceWith", 1, guarded<replace_with>),
      entry::getter("childNodes", guarded_getter<child_nodes>, hidden),
      entry::method("addEventListener", 3, guarded<add_event_listener>),
      entry::method("removeEventListener", 3, guarded<remove_event_listener>),
      entry::method("dispatchEvent", 2, guarded<dispatch_event>),
      entry::method("postEvent", 1, guarded<post_event>),
      entry::method("requestPaint", 0, guarded<request_paint>),
      entry::method("elementFromPoint", 3, guarded<element_from_point>),
      entry::method("insertAdjacentHTML", 2, guarded<insert_adjacent_html>),
      entry::method("querySelector", 1, guarded<query_first>),
      entry::method("querySelectorAll", 1, guarded<query_all>),
      entry::method("closest", 1, guarded<closest>),
      entry::method("matches", 1, guarded<matches>),
      entry::method("getElementsByClassName", 1, guarded<elements_by_class_name>),
      entry::method("getElementsByTagName", 1, guarded<query_all>),
      entry::method("getElementsByName", 1, guarded<elements_by_name>),
      entry::method("getAttribute", 1, guarded<get_attribute>),
      entry::method("getAttributeNames", 0, guarded<get_attribute_names>),
      entry::method("removeAttribute", 1, guarded<remove_attribute>),
      entry::method("setAttribute", 2, guarded<set_attribute>),
      entry::getter("classList", guarded_getter<class_list>, hidden),
      entry::method("hasAttributes", 0, guarded<has_attributes>),
      entry::method("hasAttribute", 1, guarded<has_attribute>),
      entry::getter("attributes", guarded_getter<attributes>, hidden),
      entry::getter_setter("disabled", guarded_getter<disabled_get>, guarded_setter<disabled_set>),
      entry::getter_setter("readonly", guarded_getter<readonly_get>, guarded_setter<readonly_set>),
      entry::getter_setter("checked", guarded_getter<checked_get>, guarded_setter<checked_set>),
      entry::getter_setter_magic("width", guarded_getter_magic<canvas_size_get>, guarded_setter_magic<canvas_size_set>, 0, hidden),
      entry::getter_setter_magic("height", guarded_getter_magic<canvas_size_get>, guarded_setter_magic<canvas_size_set>, 1, hidden),
      entry::method("getContext", 1, guarded<element_member::get_context>),
      entry::method("canvasUpdate", 1, guarded<element_member::canvas_update>),
      entry::method("click", 0, guarded<click>),
      entry::method("focus", 0, guarded<focus>),
      entry::getter_setter("src", guarded_getter<src_get>, guarded_setter<src_set>, hidden),
      entry::method("scrollTo", 2, guarded<scroll_to>),
      entry::method("scrollBy", 2, guarded<scroll_by>),
      entry::method("scrollIntoView", 1, guarded<scroll_into_view>),
      entry::method("$", 1, guarded<query_first>),
      entry::method("$$", 1, guarded<query_all>),
      entry::method("$p", 1, guarded<closest>),
      entry::method("$o", 1, guarded<closest_owner>),
      entry::method("$is", 1, guarded<matches>),
      entry::method("xcall", 2, guarded<xcall>),
      entry::method("post", 2, guarded<element_member::post>),
      entry::method("on", 3, guarded<on>),
      entry::method("off", 1, guarded<off>),
      entry::method("once", 3, guarded<once>),
      entry::method("queryCommand", 2, guarded<query_command>),
      entry::method("execCommand", 3, guarded<exec_command>),
      entry::method("onGlobalEvent", 2, guarded<on_global_event>),
      entry::method("offGlobalEvent", 1, guarded<off_global_event>),
      entry::method("timer", 2, guarded<timer>),
      entry::method("clear", 0, guarded<element_member::clear>),
      entry::method("content", 1, guarded<content>),
      entry::method("prepend", 1, guarded<prepend>),
      entry::method("append", 2, guarded<append>),
      entry::method("patch", 2, guarded<patch>),
      entry::method("componentUpdate", 1, guarded<component_update>),
      entry::getter_setter_magic("paintBackground", guarded_getter_magic<painter_get>, guarded_setter_magic<painter_set>, 0),
      entry::getter_setter_magic("paintContent", guarded_getter_magic<painter_get>, guarded_setter_magic<painter_set>, 1),
      entry::getter_setter_magic("paintForeground", guarded_getter_magic<painter_get>, guarded_setter_magic<painter_set>, 2),
      entry::getter_setter_magic("paintOutline", guarded_getter_magic<painter_get>, guarded_setter_magic<painter_set>, 3),
      entry::method("popupAt", 3, guarded<popup_at>),
      entry::method("popupFor", 3, guarded<popup_for>),
      entry::method("popup", 2, guarded<element_member::popup>),
      entry::method("takeOff", 1, guarded<take_off>),
      entry::method("animate", 3, guarded<animate>),
      entry::method("replaceContent", 2, guarded<replace_content>),
      entry::method("morphContent", 2, guarded<morph_content>),
      entry::getter("selection", guarded_getter<selection>),
      entry::getter("window", guarded_getter<window>),
      entry::method("signal", 1, guarded<element_signal_member>),
      entry::method("rangeFromPoint", 2, guarded<range_from_point>),
      entry::method("box", 3, guarded<element_member::box>),
      entry::method("flushPaint", 0, guarded<flush_paint>),
      entry::getter_setter("ownerElement", guarded_getter<owner_element_get>, guarded_setter<owner_element_set>),
  };
  // Bind the result to a reference: a copy would give the rows other addresses and end with its
  // owner.
  return table;
}

}  // namespace qjs
