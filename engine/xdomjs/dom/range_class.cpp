// The script class Range: two document positions that scripts make, move and read. Reads clamp
// a copy of a position that lies in the document; the stored positions stay as they were set.
// The character-mark members live in range_marks.cpp.
#include "xdomjs/dom/range_class.h"

#include "html/dom/common_ancestors.h"
#include "html/dom/tree_walker.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {

range* range_of(JSValueConst self) { return static_cast<range*>(payload_of(self, dom_class::range)); }

// The null test has to come first, because the other two go through the target.
bool is_live_position(const html::bookmark& b) {
  return b.target && b.target->is_connected() && b.target->get_element_self();
}

html::bookmark clamped_copy(const html::bookmark& b) {
  html::bookmark out = b;
  // Only the copy is passed to be clamped, so reading an offset never moves the range. A position
  // that is not live comes back with its stored values.
  if (is_live_position(b)) b.target->clamp_position(out);
  return out;
}

// Makes a new range of its own, so moving the ends of one Range object leaves the object it was
// made from alone.
JSValue wrap_range(JSContext* ctx, const html::bookmark& start, const html::bookmark& end) {
  tool::handle<range> r(new range(start, end));
  return new_dom_object(ctx, dom_class::range, r.ptr());
}

namespace {

// Throws instead of returning null, so the members built on it can use the reference without a
// further check.
range& range_this(JSValueConst self) {
  range* r = range_of(self);
  if (!r) throw om::type_error("Range expected");
  return *r;
}

// A position array [node, offset]; anything else gives `missing`.
html::bookmark range_position_arg(JSContext* ctx, JSValueConst v, const html::bookmark& missing) {
  if (!JS_IsArray(ctx, v)) return missing;
  // Reading the items can run script getters. Both results are owned before either is tested, so a
  // throw releases the two of them.
  hvalue node_value = hvalue::adopt(JS_GetPropertyUint32(ctx, v, 0));
  hvalue offset_value = hvalue::adopt(JS_GetPropertyUint32(ctx, v, 1));
  if (JS_IsException(node_value.get()) || JS_IsException(offset_value.get())) throw exec_exception();
  html::bookmark b;
  b.pos = 0;
  // A missing offset leaves the position at 0, so [node] means the same as [node, 0]. A value
  // whose conversion fails is refused with a type error.
  if (!JS_IsUndefined(offset_value.get()) && JS_ToInt32(ctx, &b.pos, offset_value.get()) < 0)
    throw om::type_error("int expected");
  // An array without a node as its first item gives an unset target; it does not fall back to the
  // missing position.
  b.target = unwrap_node(ctx, node_value.get());
  return b;
}

// Each argument that is no array takes the matching end of the document, so a Range made without
// arguments spans all of it. Without a document both defaults are empty positions. The arguments
// are read before the object is made, so one that throws leaves no half-built object behind.
JSValue construct_range(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  html::document* d = xcontext(ctx).get_document();
  html::bookmark doc_start = d ? d->make_start_position() : html::bookmark();
  html::bookmark doc_end = d ? d->make_end_position() : html::bookmark();
  html::bookmark end = range_position_arg(ctx, arg_at(argc, argv, 1), doc_end);
  html::bookmark start = range_position_arg(ctx, arg_at(argc, argv, 0), doc_start);
  JSValue obj = construct_unbound(ctx, new_target, dom_class::range);
  if (JS_IsException(obj)) return obj;
  tool::handle<range> r(new range(start, end));
  // The local handle gives up its reference on return. The one added here belongs to the object,
  // which keeps only a raw pointer; without it the range would be freed at the end of this
  // function.
  r->add_ref();
  JS_SetOpaque(obj, r.ptr());
  return obj;
}

// ---- Reading the ends ----

JSValue range_node_or_null(JSContext* ctx, const html::bookmark& b) { return b.target ? element_object_of(ctx, b.target.ptr()) : JS_NULL; }

// Gives the [node, offset] form that range_position_arg reads, with the offset clamped.
// JS_SetPropertyUint32 takes over the values it is given, so nothing is freed here.
JSValue range_position_array(JSContext* ctx, const html::bookmark& b) {
  JSValue out = JS_NewArray(ctx);
  if (JS_IsException(out)) return out;
  JS_SetPropertyUint32(ctx, out, 0, range_node_or_null(ctx, b));
  JS_SetPropertyUint32(ctx, out, 1, JS_NewInt32(ctx, clamped_copy(b).at()));
  return out;
}

// Compares the two positions as stored, not their clamped copies.
JSValue range_collapsed(JSContext* ctx, JSValueConst self) {
  range& r = range_this(self);
  return JS_NewBool(ctx, r.start.same_as(r.end));
}

JSValue range_common_ancestor(JSContext* ctx, JSValueConst self) {
  range& r = range_this(self);
  // An unset end has no ancestors to compare, so the answer is null as soon as one is missing.
  if (!r.start.target || !r.end.target) return JS_NULL;
  return element_to_js(ctx, html::common_ancestor_of_nodes(r.start.target.ptr(), r.end.target.ptr()));
}

// The template argument is a pointer to the start or end field, so one body serves both ends here
// and in the templates below.
template <html::bookmark range::*End>
JSValue range_container(JSContext* ctx, JSValueConst self) {
  return range_node_or_null(ctx, range_this(self).*End);
}

template <html::bookmark range::*End>
JSValue range_offset(JSContext* ctx, JSValueConst self) {
  // An offset beyond the node's items reads as the clamped one, while the stored number stays and
  // counts again if the node grows.
  return JS_NewInt32(ctx, clamped_copy(range_this(self).*End).at());
}

template <html::bookmark range::*End>
JSValue range_position(JSContext* ctx, JSValueConst self) {
  return range_position_array(ctx, range_this(self).*End);
}

// ---- Moving the ends ----

template <html::bookmark range::*End>
JSValue range_set_end(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The offset is converted first, since that can run script or throw; the range is still
  // unchanged if it does. With fewer than two arguments the offset is 0.
  int32_t at = 0;
  if (argc >= 2 && JS_ToInt32(ctx, &at, argv[1]) < 0) throw om::type_error("int expected");
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::bookmark& b = range_this(self).*End;
  // A null node is stored as well and unsets this end, whereas range_set_beside refuses it and
  // changes nothing.
  b.target = n;
  b.pos = at;
  // The end may have been taken from a position with this flag set, so it is reset together with
  // the node and offset.
  b.after = false;
  return JS_TRUE;
}

// The end goes before (or after) the node, in its parent.
template <html::bookmark range::*End, bool After>
JSValue range_set_beside(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  // The receiver is checked before the node, so a call on something that is no Range throws even
  // when the argument is no node.
  range& r = range_this(self);
  if (!n) return JS_FALSE;
  r.*End = n->get_position_in_parent(After);
  return JS_TRUE;
}

JSValue range_select_node(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  range& r = range_this(self);
  if (!n) return JS_FALSE;
  // The two positions lie in the parent, on either side of the node, so the range encloses the
  // node itself.
  r.start = n->get_position_in_parent(false);
  r.end = n->get_position_in_parent(true);
  return JS_TRUE;
}

JSValue range_select_node_contents(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  range& r = range_this(self);
  if (!n) return JS_FALSE;
  // Here the ends lie inside the node, so the range covers its content but not the node.
  r.start = n->make_start_position();
  r.end = n->make_end_position();
  return JS_TRUE;
}

// True collapses onto the end, false or nothing onto the start.
JSValue range_collapse(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // A failed conversion gives a negative number, which counts as false and so collapses onto the
  // start.
  bool to_end = argc > 0 && JS_ToBool(ctx, argv[0]) > 0;
  range& r = range_this(self);
  if (to_end) r.start = r.end;
  else r.end = r.start;
  return JS_TRUE;
}

JSValue range_clone(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  range& r = range_this(self);
  return wrap_range(ctx, r.start, r.end);
}

// Every node below the ends' common ancestor whose extent meets the range, in document order.
JSValue range_nodes(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  range& r = range_this(self);
  html::element* top = r.start.target && r.end.target ? html::common_ancestor_of_nodes(r.start.target.ptr(), r.end.target.ptr()) : nullptr;
  JSValue out = JS_NewArray(ctx);
  if (!top || JS_IsException(out)) return out;
  // A node is left out only if it ends before the range's start or starts after its end. Both
  // comparisons are strict, so a node that merely touches an end is kept.
  html::tree_walker walk(top);
  // Advances only for nodes that are kept, so the array has no holes.
  uint32_t count = 0;
  for (html::node_handle n; walk.next(n);)
    if (!(n->make_end_position() < r.start) && !(n->make_start_position() > r.end))
      JS_SetPropertyUint32(ctx, out, count++, element_object_of(ctx, n.ptr()));
  return out;
}

// Functions go in through guarded or guarded_getter because their bodies throw C++ exceptions,
// which must not unwind into the C code of QuickJS. The two highlight names share their functions
// with the mark names.
const JSCFunctionListEntry range_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Range", JS_PROP_CONFIGURABLE),
    entry::getter("collapsed", guarded_getter<range_collapsed>),
    entry::getter("commonAncestorContainer", guarded_getter<range_common_ancestor>),
    entry::getter("endContainer", guarded_getter<range_container<&range::end>>),
    entry::getter("startContainer", guarded_getter<range_container<&range::start>>),
    entry::getter("endOffset", guarded_getter<range_offset<&range::end>>),
    entry::getter("startOffset", guarded_getter<range_offset<&range::start>>),
    entry::getter("start", guarded_getter<range_position<&range::start>>),
    entry::getter("end", guarded_getter<range_position<&range::end>>),
    entry::method("setStart", 2, guarded<range_set_end<&range::start>>),
    entry::method("setEnd", 2, guarded<range_set_end<&range::end>>),
    entry::method("setStartBefore", 1, guarded<range_set_beside<&range::start, false>>),
    entry::method("setStartAfter", 1, guarded<range_set_beside<&range::start, true>>),
    entry::method("setEndBefore", 1, guarded<range_set_beside<&range::end, false>>),
    entry::method("setEndAfter", 1, guarded<range_set_beside<&range::end, true>>),
    entry::method("selectNode", 1, guarded<range_select_node>),
    entry::method("selectNodeContents", 1, guarded<range_select_node_contents>),
    entry::method("collapse", 1, guarded<range_collapse>),
    entry::method("cloneRange", 0, guarded<range_clone>),
    entry::method("applyMark", 1, guarded<range_member::apply_mark>),
    entry::method("highlight", 1, guarded<range_member::apply_mark>),
    entry::method("clearMark", 1, guarded<range_member::clear_mark>),
    entry::method("clearHighlight", 1, guarded<range_member::clear_mark>),
    entry::method("marks", 0, guarded<range_member::marks>),
    entry::method("setToMark", 1, guarded<range_member::set_to_mark>),
    entry::method("nodes", 0, guarded<range_nodes>),
};

}  // namespace

void register_range(JSContext* ctx) {
  // The count is taken from the table itself, so a new entry needs no second change.
  make_class_prototype(ctx, dom_class::range, dom_class::count, range_members, int(std::size(range_members)));
  make_class_constructor(ctx, dom_class::range, "Range", guarded<construct_range>, JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
