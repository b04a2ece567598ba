// The script class Selection: the live caret and anchor of an element's selection context, read
// and moved by scripts. An object holds a reference to the context and nothing of its own, so
// the control sees each change at once and scripts see the user's. Positions a member hands
// over that lie outside the control's element are refused by the context (false, no change).
#include "xdomjs/dom/selection_class.h"

#include <mutex>

#include "html/behaviors/ctl.h"
#include "html/dom/common_ancestors.h"
#include "html/layout/selection_ctx.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/range_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Zero until init_selection_class allocates it. The receiver check, the finalizer and
// selection_to_js all go through this id, so that function has to run before any Selection object
// is made or read.
JSClassID selection_class_id;

// Drops the reference that selection_to_js added. An object that never got its context has a null
// opaque pointer and releases nothing.
void finalize_selection(JSRuntime*, JSValue v) {
  if (auto* s = static_cast<html::selection_ctx*>(JS_GetOpaque(v, selection_class_id))) s->release();
}

// JS_GetOpaque gives null for a value that is not an object of this class, so a member taken off a
// Selection and called on something else ends in the type error. So does a getter read on the
// prototype itself, which is a plain object without a context.
html::selection_ctx& selection_this(JSValueConst self) {
  auto* s = static_cast<html::selection_ctx*>(JS_GetOpaque(self, selection_class_id));
  if (!s) throw om::type_error("Selection expected");
  return *s;
}

html::view* selection_view(JSContext* ctx) { return xcontext(ctx).get_view(); }

// An end without a target, as select receives it from selection_empty, reads as null in scripts.
JSValue selection_node(JSContext* ctx, const html::bookmark& b) { return b.target ? element_object_of(ctx, b.target.ptr()) : JS_NULL; }

// {node, offset, before} clamped to the node's items when it is live.
html::bookmark selection_place(html::node_handle n, int32_t offset) {
  html::bookmark b;
  b.target = std::move(n);
  b.pos = offset;
  return clamped_copy(b);
}

// ToInt32 of the argument when the call has it; "int expected" when it does not convert.
int32_t selection_offset_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  // A missing argument keeps the 0 set here. One that is present goes through ToInt32, so
  // undefined also gives 0 and 2.9 gives 2, while a value that cannot be converted, such as a
  // symbol, throws.
  int32_t out = 0;
  if (i < argc && JS_ToInt32(ctx, &out, argv[i]) < 0) throw om::type_error("int expected");
  return out;
}

// ---- Getters ----

JSValue selection_is_collapsed(JSContext* ctx, JSValueConst self) {
  html::selection_ctx& s = selection_this(self);
  return JS_NewBool(ctx, s.anchor.same_as(s.caret));
}

// Both ends must be live before their targets are handed to the ancestor search; with either one
// gone the answer is null.
JSValue selection_common_ancestor(JSContext* ctx, JSValueConst self) {
  html::selection_ctx& s = selection_this(self);
  if (!s.anchor.is_live() || !s.caret.is_live()) return JS_NULL;
  return element_to_js(ctx, html::common_ancestor_of_nodes(s.anchor.target.ptr(), s.caret.target.ptr()));
}

// The pointer to member picks the end at compile time, so one body serves both getters: anchorNode
// is made with the anchor, focusNode with the caret. What scripts call the focus is the caret
// throughout this code.
template <html::bookmark html::selection_ctx::*End>
JSValue selection_end_node(JSContext* ctx, JSValueConst self) {
  return selection_node(ctx, selection_this(self).*End);
}

// The position plus its after flag: the caret after the last of "abc" reads 3.
template <html::bookmark html::selection_ctx::*End>
JSValue selection_end_offset(JSContext* ctx, JSValueConst self) {
  return JS_NewInt32(ctx, (selection_this(self).*End).caret_offset());
}

// A cell selection counts one range per selected cell, so six cells read 6. Types from type_caret
// upwards otherwise count 1 and lower ones 0. The test for cells has to stay first, or a cell
// selection could be caught by the ordered comparison.
JSValue selection_range_count(JSContext* ctx, JSValueConst self) {
  html::selection_ctx& s = selection_this(self);
  int t = s.selection_type(selection_view(ctx));
  int count = t == html::selection_ctx::type_cells ? int(s.selected.length()) : t >= html::selection_ctx::type_caret ? 1 : 0;
  return JS_NewInt32(ctx, count);
}

// The numeric type is the index into names, so the array must keep the order of the selection_ctx
// type constants. A number outside the array gives the empty string instead of reading past it.
JSValue selection_type_name(JSContext* ctx, JSValueConst self) {
  static const char* const names[] = {"", "Caret", "Range", "Element", "TableCells"};
  int t = selection_this(self).selection_type(selection_view(ctx));
  return JS_NewString(ctx, t >= 0 && t < int(std::size(names)) ? names[t] : "");
}

JSValue selection_in_table_cell(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, selection_this(self).caret_element(selection_view(ctx)));
}

// [first column, first row, last column, last row] of a cell selection.
JSValue selection_cell_range(JSContext* ctx, JSValueConst self) {
  html::selection_ctx& s = selection_this(self);
  if (!s.has_valid_position() || s.selection_type(selection_view(ctx)) != html::selection_ctx::type_cells) return JS_NULL;
  // JS_SetPropertyUint32 takes over each number it is given, so only the array itself is handed
  // out. Columns come before rows: a selection from column 1, row 0 to column 2, row 3 reads [1,
  // 0, 2, 3].
  JSValue out = JS_NewArray(ctx);
  if (JS_IsException(out)) return out;
  int32_t items[] = {s.first_column, s.first_row, s.last_column, s.last_row};
  for (uint32_t i = 0; i < std::size(items); ++i) JS_SetPropertyUint32(ctx, out, i, JS_NewInt32(ctx, items[i]));
  return out;
}

// ---- Moving the ends ----

// A failed offset conversion, like a missing one, is 0 here.
JSValue selection_collapse(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t offset = 0;
  // Undefined is treated like a missing offset. When the conversion fails, the engine holds a
  // pending exception; it has to be taken and freed, because this member then goes on and returns
  // normally.
  if (argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &offset, argv[1]) < 0) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    offset = 0;
  }
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::selection_ctx& s = selection_this(self);
  // Without a node both ends become empty bookmarks, which is the same request selection_empty
  // makes. With one, the same place is given as caret and as anchor, and that is what collapses
  // the selection.
  html::bookmark b = n ? selection_place(n, offset) : html::bookmark();
  return JS_NewBool(ctx, s.select(selection_view(ctx), b, b));
}

// Moves both ends to the later one (ToEnd) or the earlier one. The result is true whenever the
// caret was live, whatever select answers.
template <bool ToEnd>
JSValue selection_collapse_to(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::selection_ctx& s = selection_this(self);
  if (!s.caret.is_live()) return JS_FALSE;
  bool anchor_first = s.anchor.is_live() && s.anchor < s.caret;
  // The comparison picks the end for both directions. With the anchor at 2 and the caret at 5,
  // anchor_first is true, so ToEnd takes the caret (5) and the other form the anchor (2). With the
  // anchor at 5 and the caret at 2 it is false, so ToEnd takes the anchor (5) and the other form
  // the caret (2). The copy keeps the chosen place independent of the ends that select moves.
  html::bookmark to = anchor_first == ToEnd ? s.caret : s.anchor;
  // A dead anchor makes anchor_first false, so ToEnd would choose it; the caret, known to be live,
  // stands in.
  if (!to.is_live()) to = s.caret;
  s.select(selection_view(ctx), to, to);
  return JS_TRUE;
}

// Tests the two edge positions of the node against the selection. By default both must be inside;
// with a true second argument one is enough, so a node that starts inside and ends beyond the
// selection is contained only in the partial sense. A second argument whose conversion to a
// boolean fails counts as false.
JSValue selection_contains_node(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  bool partly = argc > 1 && JS_ToBool(ctx, argv[1]) > 0;
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::selection_ctx& s = selection_this(self);
  if (!n) return JS_FALSE;
  html::view* v = selection_view(ctx);
  bool start = s.contains_position(v, n->make_start_position()), end = s.contains_position(v, n->make_end_position());
  return JS_NewBool(ctx, partly ? start || end : start && end);
}

// Two empty bookmarks ask the context for no selection at all. The result is true whatever select
// answers.
JSValue selection_empty(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  selection_this(self).select(selection_view(ctx), html::bookmark(), html::bookmark());
  return JS_TRUE;
}

// Moves the caret and passes the present anchor back in, so the selection grows or shrinks from
// its fixed end. select takes the caret first and the anchor second; swapping them would turn the
// selection round. Without a node nothing is changed and the result is false.
JSValue selection_extend(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t offset = argc >= 2 ? selection_offset_arg(ctx, argc, argv, 1) : 0;
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::selection_ctx& s = selection_this(self);
  if (!n) return JS_FALSE;
  html::bookmark to;
  to.target = n;
  to.pos = offset;
  return JS_NewBool(ctx, s.select(selection_view(ctx), to, s.anchor));
}

// A missing index means 0, the first range. The bookmarks of the range found are wrapped in a new
// script object by wrap_range.
JSValue selection_range_at(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t index = selection_offset_arg(ctx, argc, argv, 0);
  html::bookmark_range r = selection_this(self).range_at(selection_view(ctx), index);
  return wrap_range(ctx, r.start, r.end);
}

// The caret at the node's end, the anchor at its start.
JSValue select_whole(JSContext* ctx, html::selection_ctx& s, html::node* n) {
  // The callers may pass a null node, which has no positions to ask for, so this test has to come
  // before select.
  if (!n) return JS_FALSE;
  return JS_NewBool(ctx, s.select(selection_view(ctx), n->make_end_position(), n->make_start_position()));
}

// Differs from selection_select_node_content in how the argument is unwrapped: this one asks for
// an element, the other for any node. Both leave the selecting to select_whole.
JSValue selection_select_element(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element_handle e(unwrap_element(ctx, arg_at(argc, argv, 0)));
  return select_whole(ctx, selection_this(self), e.ptr());
}

// Listed in the member table under two names, selectNodeContent and selectAllChildren, so a change
// here alters both.
JSValue selection_select_node_content(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::node_handle n = unwrap_node(ctx, arg_at(argc, argv, 0));
  return select_whole(ctx, selection_this(self), n.ptr());
}

// Scripts pass anchor node, anchor offset, focus node, focus offset. They are read from the last
// to the first, so a bad focus offset throws before the anchor offset is converted. For (a, 1, b,
// 4) the caret goes to 4 in b and the anchor to 1 in a. An end without a node is sent as an empty
// bookmark.
JSValue selection_set_base_and_extent(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  int32_t focus_offset = selection_offset_arg(ctx, argc, argv, 3);
  html::node_handle focus = unwrap_node(ctx, arg_at(argc, argv, 2));
  int32_t anchor_offset = selection_offset_arg(ctx, argc, argv, 1);
  html::node_handle anchor = unwrap_node(ctx, arg_at(argc, argv, 0));
  html::selection_ctx& s = selection_this(self);
  html::bookmark to_anchor = anchor ? selection_place(anchor, anchor_offset) : html::bookmark();
  html::bookmark to_caret = focus ? selection_place(focus, focus_offset) : html::bookmark();
  return JS_NewBool(ctx, s.select(selection_view(ctx), to_caret, to_anchor));
}

// ---- Queries ----

JSValue selection_find_first(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The string has to stay in a local variable, since the search gets a slice that points into it.
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  return element_to_js(ctx, selection_this(self).find_first_in_selection(selection_view(ctx), selector.to_slice()));
}

JSValue selection_find_all(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_list found;
  selection_this(self).find_all_in_selection(selection_view(ctx), found, selector.to_slice());
  return wrap_element_list(ctx, found);
}

JSValue selection_to_string(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  tool::ustring text = selection_this(self).get_selected_text(selection_view(ctx));
  return wstring_to_js(ctx, text.to_slice());
}

// The constructor exists so that scripts can name the class and reach its prototype; objects come
// from selection_to_js.
JSValue selection_refuse_construct(JSContext*, JSValueConst, int, JSValueConst*) { throw om::type_error("Selection: no constructor"); }

// QuickJS may build the functions from these entries later, on first use, so the table must keep
// static storage. Each function goes in through guarded or guarded_getter, because the members
// report bad arguments by throwing C++ exceptions.
const JSCFunctionListEntry selection_members[] = {
    entry::string_property("[Symbol.toStringTag]", "Selection", JS_PROP_CONFIGURABLE),
    entry::getter("isCollapsed", guarded_getter<selection_is_collapsed>),
    entry::getter("commonAncestorContainer", guarded_getter<selection_common_ancestor>),
    entry::getter("anchorNode", guarded_getter<selection_end_node<&html::selection_ctx::anchor>>),
    entry::getter("anchorOffset", guarded_getter<selection_end_offset<&html::selection_ctx::anchor>>),
    entry::getter("focusNode", guarded_getter<selection_end_node<&html::selection_ctx::caret>>),
    entry::getter("focusOffset", guarded_getter<selection_end_offset<&html::selection_ctx::caret>>),
    entry::getter("rangeCount", guarded_getter<selection_range_count>),
    entry::getter("type", guarded_getter<selection_type_name>),
    entry::getter("isInTableCell", guarded_getter<selection_in_table_cell>),
    entry::getter("isTableCellRange", guarded_getter<selection_cell_range>),
    entry::method("collapse", 2, guarded<selection_collapse>),
    entry::method("collapseToEnd", 0, guarded<selection_collapse_to<true>>),
    entry::method("collapseToStart", 0, guarded<selection_collapse_to<false>>),
    entry::method("containsNode", 2, guarded<selection_contains_node>),
    entry::method("empty", 0, guarded<selection_empty>),
    entry::method("extend", 2, guarded<selection_extend>),
    entry::method("getRangeAt", 1, guarded<selection_range_at>),
    entry::method("selectElement", 1, guarded<selection_select_element>),
    entry::method("selectNodeContent", 1, guarded<selection_select_node_content>),
    entry::method("selectAllChildren", 1, guarded<selection_select_node_content>),
    entry::method("setBaseAndExtent", 4, guarded<selection_set_base_and_extent>),
    entry::method("$", 1, guarded<selection_find_first>),
    entry::method("$$", 1, guarded<selection_find_all>),
    entry::method("toString", 0, guarded<selection_to_string>),
};

}  // namespace

// Three scopes meet here: the class id is made once per process, the class record once per
// runtime, the prototype and constructor once per context. Each step uses the one before it, so
// the order is fixed.
void init_selection_class(JSContext* ctx, JSValueConst element_constructor) {
  static std::once_flag allocated;
  // Runtimes on different threads may arrive here together, and the id is a shared variable, so
  // one caller allocates it while the others wait.
  std::call_once(allocated, [] { JS_NewClassID(&selection_class_id); });
  JSRuntime* rt = JS_GetRuntime(ctx);
  // Another context of the same runtime finds the record already there and goes on to make its own
  // prototype.
  if (!JS_IsRegisteredClass(rt, selection_class_id)) {
    JSClassDef def{};
    def.class_name = "Selection";
    def.finalizer = finalize_selection;
    JS_NewClass(rt, selection_class_id, &def);
  }
  JSValue proto = JS_NewObject(ctx);
  JS_SetPropertyFunctionList(ctx, proto, selection_members, int(std::size(selection_members)));
  // The constructor_or_func kind lets the refusal answer both new Selection() and a plain
  // Selection() call.
  JSValue ctor = JS_NewCFunction2(ctx, guarded<selection_refuse_construct>, "Selection", 0, JS_CFUNC_constructor_or_func, 0);
  JS_SetConstructor(ctx, ctor, proto);
  // The context takes over the reference to proto here, which is why it is not freed.
  JS_SetClassProto(ctx, selection_class_id, proto);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // Defining a property consumes the value given. The constructor is stored twice, so the first
  // store gets a duplicate and the second the original reference.
  JS_DefinePropertyValueStr(ctx, global.get(), "Selection", JS_DupValue(ctx, ctor), JS_PROP_CONFIGURABLE);
  JS_DefinePropertyValueStr(ctx, element_constructor, "Selection", ctor, JS_PROP_CONFIGURABLE);
}

// Each call makes a new object, so two wrappers of one context are not equal in scripts although
// they show the same selection. The reference is added after the exception test, so a failed
// creation leaves the count unchanged.
JSValue selection_to_js(JSContext* ctx, html::selection_ctx* s) {
  if (!s) return JS_NULL;
  JSValue obj = JS_NewObjectClass(ctx, int(selection_class_id));
  if (JS_IsException(obj)) return obj;
  s->add_ref();
  JS_SetOpaque(obj, s);
  return obj;
}

namespace element_member {

// The selection context of the element's first control that has one.
JSValue selection(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  html::selection_ctx* found = nullptr;
  // The callback answers true as soon as a control yields a context, which ends the walk with
  // found set. If none does, found is null and scripts get null.
  html::visit_behaviors(e->behaviors, [&](html::ctl* b) { return (found = b->get_selection_ctx()) != nullptr; });
  return selection_to_js(ctx, found);
}

}  // namespace element_member
}  // namespace qjs
