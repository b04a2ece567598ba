// The members that every node shares: navigation, kind, text, removal and re-attachment,
// comparison, the node-type constants; and the text members of Text and Comment. The receiver is
// the node of a node object ("Node was deleted" otherwise); changes of the document are made with
// the calling context's view, and never to the placeholder nodes of the prototypes.
#include "xdomjs/dom/node_members.h"

#include "html/dom/common_ancestors.h"
#include "html/dom/document.h"
#include "html/dom/element.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/dom/placeholder_nodes.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/modules/window_object.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Throwing here lets the members below use the result without a null test. The pointer holds no
// reference of its own, so code that may release the node has to take a handle.
html::node* node_this(JSContext* ctx, JSValueConst self) {
  html::node* n = node_of(ctx, self);
  if (!n) throw_node_deleted();
  return n;
}

// The node a member changes; null for a placeholder, which stays as it is.
html::node* changed_node(JSContext* ctx, JSValueConst self) {
  // The receiver check runs before the placeholder test, so null has a single meaning for callers:
  // skip the change silently. A receiver without a node has thrown by then.
  html::node* n = node_this(ctx, self);
  return is_placeholder(n) ? nullptr : n;
}

// The view belongs to the context that runs the call, which need not be the one that shows the
// node; parent_window() asks the node for that one.
html::view* calling_view(JSContext* ctx) { return xcontext(ctx).get_view(); }

JSValue debug_name(JSContext* ctx, JSValueConst self) {
  tool::string name = script_debug_name(node_this(ctx, self));
  return JS_NewStringLen(ctx, name.c_str(), name.length());
}

// The same text as the "[Symbol.toStringTag]" getter, so both ways of printing a node agree.
JSValue node_to_string(JSContext* ctx, JSValueConst self, int, JSValueConst*) { return debug_name(ctx, self); }

// The navigation method is a template argument, so each instantiation is a plain function with the
// getter's signature, as the member table needs.
template <html::node* (html::node::*Step)() const>
JSValue step(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, (node_this(ctx, self)->*Step)());
}

// The array is a snapshot filled at the time of the call: children added later do not appear in
// it, and a script that changes the array leaves the document alone. NodeList is the live
// counterpart.
JSValue child_nodes(JSContext* ctx, JSValueConst self) {
  tool::slice<html::node_handle> children = node_this(ctx, self)->get_child_nodes_slice();
  JSValue array = JS_NewArray(ctx);
  for (uint32_t i = 0; i < children.length; ++i)
    JS_DefinePropertyValueUint32(ctx, array, i, element_to_js(ctx, children[i].ptr()), JS_PROP_C_W_E);
  return array;
}

template <bool (html::node::*Test)() const>
JSValue node_test(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, (node_this(ctx, self)->*Test)());
}

// A document is an element natively, so it has to be excluded by name; for it nodeIsElement is
// false and nodeIsDocument is true.
JSValue is_element(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  return JS_NewBool(ctx, n->is_element() && !n->is_document());
}

JSValue node_name(JSContext* ctx, JSValueConst self) {
  tool::string name = node_this(ctx, self)->get_node_name();
  return JS_NewStringLen(ctx, name.c_str(), name.length());
}

JSValue node_type(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, node_this(ctx, self)->get_node_type()); }

JSValue node_index(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  // get_index() is asked just for a node that has a parent to be counted in; without one, the
  // number stored with the node is reported.
  return JS_NewInt32(ctx, n->parent() ? n->get_index() : n->index_as_numbered());
}

JSValue node_value(JSContext* ctx, JSValueConst self) { return wstring_to_js(ctx, node_this(ctx, self)->get_text_slice()); }

JSValue set_node_value(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // Conversion comes before the node is fetched: turning an object into text can run its
  // toString(), which may throw or change the document. A failed conversion therefore leaves the
  // node untouched. The other text setters keep this order too.
  tool::ustring text = js_to_wstring(ctx, value);
  if (html::node* n = changed_node(ctx, self)) n->set_text_slice(text.to_slice(), calling_view(ctx));
  return JS_UNDEFINED;
}

JSValue owner_document(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  // A document has no owner document, so it answers null instead of itself.
  if (n->is_document()) return JS_NULL;
  html::element* host = n->get_document_host();
  // The host is typed as a plain element and need not be a document, so the test has to precede
  // the static_cast; a host of another kind gives null.
  return host && host->is_document() ? document_to_js(ctx, static_cast<html::document*>(host)) : JS_NULL;
}

JSValue parent_node(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  // The parent link alone does not prove membership: after remove(true) or detach() it may still
  // point at the document. Testing the connection first makes such a node answer null.
  return n->is_connected() ? element_to_js(ctx, n->parent()) : JS_NULL;
}

JSValue parent_window(JSContext* ctx, JSValueConst self) {
  return window_to_js(ctx, node_this(ctx, self)->get_document_view());
}

JSValue text_content(JSContext* ctx, JSValueConst self) { return wstring_to_js(ctx, node_this(ctx, self)->get_text().to_slice()); }

JSValue set_text_content(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::ustring text = js_to_wstring(ctx, value);
  if (html::node* n = changed_node(ctx, self)) n->set_text(text, calling_view(ctx));
  return JS_UNDEFINED;
}

// The node leaves its parent: its parent link cleared, or with keep pointed at its document.
JSValue remove(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The native flag is the reverse of the script argument: remove() passes true and clears the
  // link, remove(true) passes false and keeps it. The comparison with 0 also counts a failed
  // conversion, -1, as not keeping.
  bool keep = argc > 0 && JS_ToBool(ctx, argv[0]) > 0;
  if (html::node* n = changed_node(ctx, self)) n->remove_from_parent(!keep, calling_view(ctx));
  return JS_UNDEFINED;
}

// The node leaves its parent and waits in the context until a script inserts it again.
JSValue detach(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // Leaving the parent gives up the parent's reference, which may be the last native one, so the
  // handle has to carry the node over to adopt_detached_element().
  html::node_handle n(changed_node(ctx, self));
  if (!n) return JS_UNDEFINED;
  // The same removal as remove(true). It comes before the adoption, so the context takes in a node
  // that has already left its parent.
  n->remove_from_parent(false, calling_view(ctx));
  xcontext(ctx).adopt_detached_element(n.ptr());
  return JS_UNDEFINED;
}

// The element the node is laid out under without being its child; no element clears the link.
JSValue attach(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::element_handle owner(argc > 0 ? unwrap_element(ctx, argv[0]) : nullptr);
  // Both the owner and the node are held by handles for the rest of the call. The argument is
  // unwrapped first, so a bad owner is reported before a bad receiver.
  tool::handle<html::node> n = unwrap_node(ctx, self);
  if (!n) throw_node_deleted();
  // Attaching to the current owner changes nothing. This covers attach() on a node without an
  // owner as well, where both sides are null.
  if (is_placeholder(n.ptr()) || owner.ptr() == n->owner_link()) return JS_UNDEFINED;
  if (owner) {
    // Guards against links that would close a loop. A text or comment node contains nothing, so
    // its parent is tested in its place. With P a child of D, D.attach(P) fails the first test
    // because P is inside D, and P.attach(D) fails the second because P is already there. Clearing
    // the link skips all this, as it cannot form a loop.
    html::element* anchor = n->is_element() ? static_cast<html::element*>(n.ptr()) : n->parent();
    if ((anchor && owner->is_inside(anchor, true)) || n->is_inside(owner.ptr(), false))
      throw om::type_error("is already owned");
  }
  n->set_parent(owner.ptr());
  // The new owner can change the styles that apply, so an element is restyled. The type test
  // protects the cast, and a context without a view has nothing to restyle with.
  if (n->is_element())
    if (html::view* v = calling_view(ctx)) static_cast<html::element*>(n.ptr())->request_restyle(v);
  return JS_UNDEFINED;
}

JSValue clone_node(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  // The copy has no parent to hold it, so the handle keeps it alive until element_to_js() has made
  // an object for it.
  tool::handle<html::node> copy = node_this(ctx, self)->clone_node();
  return element_to_js(ctx, copy.ptr());
}

JSValue contains(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> other = unwrap_node(ctx, arg_at(argc, argv, 0));
  return JS_NewBool(ctx, node_this(ctx, self)->contains(other.ptr()));
}

JSValue root_node(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return element_to_js(ctx, node_this(ctx, self)->get_owner_document());
}

JSValue has_child_nodes(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return JS_NewBool(ctx, node_this(ctx, self)->has_child_nodes());
}

JSValue is_equal_node(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> other = unwrap_node(ctx, arg_at(argc, argv, 0));
  return JS_NewBool(ctx, node_this(ctx, self)->is_equal_node(other.ptr()));
}

JSValue is_same_node(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::node> other = unwrap_node(ctx, arg_at(argc, argv, 0));
  // Compares native nodes and not script objects. An argument that gives no node yields false,
  // because the receiver is never null once node_this() has returned.
  return JS_NewBool(ctx, node_this(ctx, self) == other.ptr());
}

// A function of the Node constructor, so the receiver is ignored and both nodes are arguments. If
// either gives no node the search is skipped, since it needs two real nodes. The handles keep the
// first one alive while the second is unwrapped.
JSValue common_parent(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::handle<html::node> b = unwrap_node(ctx, arg_at(argc, argv, 1));
  tool::handle<html::node> a = unwrap_node(ctx, arg_at(argc, argv, 0));
  return element_to_js(ctx, a && b ? html::common_ancestor_of_nodes(a.ptr(), b.ptr()) : nullptr);
}

// ---- Text and Comment ----

bool is_character_data(const html::node* n) { return n->is_text() || n->is_comment(); }

JSValue character_data(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  // Script can borrow the getter and call it on another kind of node; that answers undefined
  // instead of throwing, and the setter below ignores such a node.
  return is_character_data(n) ? wstring_to_js(ctx, n->get_text_slice()) : JS_UNDEFINED;
}

JSValue set_character_data(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::ustring text = js_to_wstring(ctx, value);
  html::node* n = changed_node(ctx, self);
  if (n && is_character_data(n)) n->set_text(text, calling_view(ctx));
  return JS_UNDEFINED;
}

JSValue character_length(JSContext* ctx, JSValueConst self) {
  html::node* n = node_this(ctx, self);
  // Text is counted in UTF-16 units, so a character outside the basic plane counts as two. For a
  // node without character data the number of its children is given.
  size_t count = is_character_data(n) ? n->get_text_slice().length : n->get_child_nodes_slice().length;
  return JS_NewInt32(ctx, int32_t(count));
}

// The texts of the run of text nodes around this one, in document order.
JSValue whole_text(JSContext* ctx, JSValueConst self) {
  html::node* n = text_of(ctx, self);
  if (!n) throw_node_deleted();
  html::node* first = n;
  // Walks back to the start of the run and stops at the first sibling that is not text. Given the
  // siblings "a", "b", an element and "c", a call on "b" moves first back to "a"; the loop below
  // then collects "ab" and ends at the element. A call on "c" gives just "c".
  while (html::node* before = first->get_previous_sibling()) {
    if (!before->is_text()) break;
    first = before;
  }
  tool::array<char16_t> text;
  // The node itself is accepted without the text test, so its own text is part of the result even
  // if is_text() denies it.
  for (html::node* t = first; t && (t == n || t->is_text()); t = t->get_next_sibling()) text.append(t->get_text_slice());
  return wstring_to_js(ctx, text.to_slice());
}

// ---- Tables ----

constexpr struct {
  // The function-list entries keep this pointer, so names have to outlive the tables; string
  // literals do.
  const char* name;
  int value;
} node_types[] = {
    {"ELEMENT_NODE", 1},   {"ATTRIBUTE_NODE", 2}, {"TEXT_NODE", 3},          {"CDATA_SECTION_NODE", 4},
    {"PROCESSING_INSTRUCTION_NODE", 7}, {"COMMENT_NODE", 8}, {"DOCUMENT_NODE", 9}, {"DOCUMENT_TYPE_NODE", 10},
    {"DOCUMENT_FRAGMENT_NODE", 11},
};

// The flags are a parameter because the same constants are put in two places: not enumerable on
// the prototype, enumerable on the constructor.
void add_node_types(std::vector<JSCFunctionListEntry>& table, uint8_t flags) {
  for (const auto& t : node_types) table.push_back(entry::int_property(t.name, t.value, flags));
}

// Leaves out JS_PROP_ENUMERABLE, so for...in over a node skips these members, while script may
// still redefine or delete them.
constexpr uint8_t hidden = JS_PROP_CONFIGURABLE;

}  // namespace

const std::vector<JSCFunctionListEntry>& node_member_table() {
  // Built once, at the first call, and shared by the contexts of the process. QuickJS can create
  // listed functions lazily from their entries, so the vector must neither change nor be destroyed
  // while a context uses it. The tables below follow the same rule.
  static const std::vector<JSCFunctionListEntry> table = [] {
    std::vector<JSCFunctionListEntry> t = {
        entry::getter("[Symbol.toStringTag]", guarded_getter<debug_name>),
        entry::getter("firstChild", guarded_getter<step<&html::node::get_first_child>>, hidden),
        entry::getter("lastChild", guarded_getter<step<&html::node::get_last_child>>, hidden),
        entry::getter("childNodes", guarded_getter<child_nodes>, hidden),
        entry::getter("nextSibling", guarded_getter<step<&html::node::get_next_sibling>>, hidden),
        entry::getter("previousSibling", guarded_getter<step<&html::node::get_previous_sibling>>, hidden),
        entry::getter("isConnected", guarded_getter<node_test<&html::node::is_connected>>, hidden),
        entry::getter("nodeName", guarded_getter<node_name>),
        entry::getter("nodeType", guarded_getter<node_type>),
        entry::getter("nodeIndex", guarded_getter<node_index>),
        entry::getter_setter("nodeValue", guarded_getter<node_value>, guarded_setter<set_node_value>),
        entry::getter("ownerDocument", guarded_getter<owner_document>),
        entry::getter("parentNode", guarded_getter<parent_node>),
        entry::getter("parentElement", guarded_getter<parent_node>),
        entry::getter("parentWindow", guarded_getter<parent_window>),
        entry::getter_setter("textContent", guarded_getter<text_content>, guarded_setter<set_text_content>, hidden),
        entry::method("remove", 1, guarded<remove>),
        entry::method("detach", 0, guarded<detach>),
        entry::method("attach", 1, guarded<attach>),
        entry::method("cloneNode", 1, guarded<clone_node>),
        entry::method("contains", 1, guarded<contains>),
        entry::method("getRootNode", 0, guarded<root_node>),
        entry::method("hasChildNodes", 0, guarded<has_child_nodes>),
        entry::method("isEqualNode", 1, guarded<is_equal_node>),
        entry::method("isSameNode", 1, guarded<is_same_node>),
        entry::getter("nodeIsText", guarded_getter<node_test<&html::node::is_text>>, hidden),
        entry::getter("nodeIsComment", guarded_getter<node_test<&html::node::is_comment>>, hidden),
        entry::getter("nodeIsElement", guarded_getter<is_element>, hidden),
        entry::getter("nodeIsDocument", guarded_getter<node_test<&html::node::is_document>>, hidden),
        entry::method("toString", 0, guarded<node_to_string>),
    };
    // With the constants on the prototype as well, script can write n.TEXT_NODE on an instance and
    // get 3, as with Node.TEXT_NODE.
    add_node_types(t, JS_PROP_CONFIGURABLE);
    return t;
  }();
  return table;
}

const std::vector<JSCFunctionListEntry>& node_static_members() {
  static const std::vector<JSCFunctionListEntry> table = [] {
    std::vector<JSCFunctionListEntry> t;
    add_node_types(t, JS_PROP_CONFIGURABLE | JS_PROP_ENUMERABLE);
    // Put on the constructor alone, so script calls Node.commonParent(a, b) and finds no such
    // method on a node.
    t.push_back(entry::method("commonParent", 2, guarded<common_parent>));
    return t;
  }();
  return table;
}

const std::vector<JSCFunctionListEntry>& comment_member_table() {
  static const std::vector<JSCFunctionListEntry> table = {
      entry::getter("[Symbol.toStringTag]", guarded_getter<debug_name>),
      entry::getter_setter("data", guarded_getter<character_data>, guarded_setter<set_character_data>),
      entry::getter("length", guarded_getter<character_length>),
  };
  return table;
}

const std::vector<JSCFunctionListEntry>& text_member_table() {
  static const std::vector<JSCFunctionListEntry> table = [] {
    // Starts from a copy of Comment's table, so a member added there reaches Text too, while
    // wholeText is appended to the copy and stays out of Comment. Copying entries is cheap: they
    // hold pointers to static names and functions.
    std::vector<JSCFunctionListEntry> t = comment_member_table();
    t.push_back(entry::getter("wholeText", guarded_getter<whole_text>, hidden));
    return t;
  }();
  return table;
}

}  // namespace qjs
