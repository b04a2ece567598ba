// The Document members that make nodes, iterators, ranges and documents. New nodes belong to
// no document: the calling context keeps them until they are inserted somewhere.
#include <array>

#include "html/dom/detached_element.h"
#include "html/dom/document_fragment.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/document_class.h"
#include "xdomjs/runtime/document_members.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/node_iterator.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/dom/range.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::document_member {
namespace {

// The context keeps the node just made (its handle moves there); the result is its script
// object.
JSValue adopted(JSContext* ctx, html::node_handle made) {
  // The pointer is read before the handle is given away; the node stays alive because the context
  // holds it by the time it is wrapped.
  html::node* n = made.ptr();
  xcontext(ctx).adopt_new_node(made);
  return element_to_js(ctx, n);
}

// Tag ids never change once given, and scripts make elements of a few tags over and over: the
// names asked last are remembered on the thread, sparing the tag table's lock.
uint32_t tag_of_name(tool::chars name) {
  struct known_tag {
    tool::string name;
    uint32_t id = 0;
  };
  thread_local std::array<known_tag, 8> recent;
  thread_local size_t next = 0;
  // A hit leaves the order alone: slots are replaced by age of entry, not by last use.
  for (const known_tag& k : recent)
    if (!k.name.is_empty() && k.name.to_slice() == name) return k.id;
  int32_t id = html::intern_tag_name(name, true);
  // Both negative results of the tag table become tag 0, which is remembered like any other id.
  uint32_t tag = id == -1 || id == -2 ? 0 : uint32_t(id);
  // An empty name marks an unused slot, so it is never stored.
  if (!name.empty()) {
    recent[next] = known_tag{tool::string(name), tag};
    // The slots form a ring: with 8 of them, the ninth different name overwrites slot 0 and the
    // tenth slot 1.
    next = (next + 1) % recent.size();
  }
  return tag;
}

// A tag name written in the script is the string of the tag's name atom, known by its address;
// any other value is read as text.
uint32_t tag_of_argument(JSContext* ctx, JSValueConst name) {
  runtime& r = runtime::current();
  // Only strings have an address that can stand for the name; for a number or an object the
  // pointer stays null and both table steps are skipped, so 5 is simply read as "5".
  const void* string = JS_IsString(name) ? JS_VALUE_GET_PTR(name) : nullptr;
  uint32_t tag;
  if (string && r.tag_of_name_string(string, tag)) return tag;
  js_utf8 text(ctx, name);
  tag = tag_of_name(text.get());
  if (string) r.know_tag_name_string(ctx, string, tag);
  return tag;
}

// Each own enumerable property (string and symbol keys, in property order) is an attribute.
void set_attributes(JSContext* ctx, html::element* e, JSValueConst attributes) {
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  int flags = JS_GPN_STRING_MASK | JS_GPN_SYMBOL_MASK | JS_GPN_ENUM_ONLY;
  // A negative result means the engine already holds the exception; exec_exception only unwinds
  // the native code.
  if (JS_GetOwnPropertyNames(ctx, &names, &count, attributes, flags) < 0) throw exec_exception();
  for (uint32_t i = 0; i < count; ++i) {
    hvalue key = hvalue::adopt(JS_AtomToValue(ctx, names[i].atom));
    hvalue value = hvalue::adopt(JS_GetProperty(ctx, attributes, names[i].atom));
    tool::string name = js_to_string(ctx, key.get());
    // Keys and values are both turned into text, so {title: 5} sets title to "5". Both reading and
    // converting a value can run script code.
    e->set_attribute(html::attribute_id_of(name), js_to_wstring(ctx, value.get()), nullptr);
  }
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtom(ctx, names[i].atom);
  js_free(ctx, names);
}

int32_t offset_arg(JSContext* ctx, int argc, JSValueConst* argv, int i) {
  // A missing or undefined argument keeps the unset mark, which create_range tests to tell "no
  // offset" from offset 0. A number that equals the mark reads as missing too.
  int32_t offset = html::bookmark::unset;
  if (i < argc && !JS_IsUndefined(argv[i]) && JS_ToInt32(ctx, &offset, argv[i]) < 0) throw exec_exception();
  return offset == html::bookmark::unset + 1 ? 0 : offset;
}

}  // namespace

JSValue create_element(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // The result is not needed: the call is there to throw for a `this` without a document. The
  // other factories do the same.
  document_of_this(ctx, self);
  auto* e = new html::detached_element(tag_of_argument(ctx, arg_at(argc, argv, 0)));
  // The handle owns the element while set_attributes runs script code, so an exception there frees
  // it.
  html::node_handle made(e);
  // A second argument that is not an object, such as a string, is ignored.
  if (argc > 1 && JS_IsObject(argv[1])) set_attributes(ctx, e, argv[1]);
  return adopted(ctx, std::move(made));
}

JSValue create_element_ns(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  // The namespace is converted only so that a value with no text form throws, and it happens
  // before the tag name is read. The element itself is made just as create_element makes it.
  js_to_string(ctx, arg_at(argc, argv, 0));
  return adopted(ctx, html::node_handle(new html::detached_element(tag_of_argument(ctx, arg_at(argc, argv, 1)))));
}

JSValue create_text_node(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  tool::ustring text = js_to_wstring(ctx, arg_at(argc, argv, 0));
  return adopted(ctx, html::node_handle(new html::text(text.to_slice())));
}

JSValue create_comment(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  tool::ustring text = js_to_wstring(ctx, arg_at(argc, argv, 0));
  return adopted(ctx, html::node_handle(new html::comment(text.to_slice())));
}

JSValue create_document_fragment(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  document_of_this(ctx, self);
  return adopted(ctx, html::node_handle(new html::document_fragment));
}

JSValue create_node_iterator(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  html::node_handle root = unwrap_node(ctx, arg_at(argc, argv, 0));
  int32_t show = -1;
  if (argc > 1 && !JS_IsUndefined(argv[1]) && JS_ToInt32(ctx, &show, argv[1]) < 0) throw exec_exception();
  // An omitted mask stays -1. The DOM's SHOW_ALL, 4294967295, also wraps to -1 in JS_ToInt32, so
  // both mean show_all; 1 stays 1.
  uint32_t mask = show == -1 ? node_iterator::show_all : uint32_t(show);
  hvalue filter(arg_at(argc, argv, 2));
  // acceptNode is read once, when the iterator is made, so replacing it on the filter later does
  // not change this iterator. A plain function is an object too and gets here, usually yielding
  // undefined.
  hvalue accept = JS_IsObject(filter.get()) ? hvalue::adopt(JS_GetPropertyStr(ctx, filter.get(), "acceptNode")) : hvalue();
  if (JS_IsException(accept.get())) throw exec_exception();
  tool::handle<node_iterator> it(new node_iterator(root.ptr(), mask, filter, accept));
  return new_dom_object(ctx, dom_class::node_iterator, it.ptr());
}

JSValue create_range(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  html::node_handle start = unwrap_node(ctx, arg_at(argc, argv, 0));
  int32_t start_offset = offset_arg(ctx, argc, argv, 1);
  // A node without an offset gives a range over the whole node.
  if (start && start_offset == html::bookmark::unset) return wrap_range(ctx, start->make_start_position(), start->make_end_position());
  html::bookmark from, to;
  if (start) {
    html::node_handle end = unwrap_node(ctx, arg_at(argc, argv, 2));
    int32_t end_offset = offset_arg(ctx, argc, argv, 3);
    // The end counts only when both its node and its offset are given. createRange(a, 2, b, 5)
    // runs from a:2 to b:5, while createRange(a, 2, b) collapses to a:2 at both ends.
    bool both = end && end_offset != html::bookmark::unset;
    from.target = start;
    from.pos = start_offset;
    to.target = both ? end : start;
    to.pos = both ? end_offset : start_offset;
  }
  // Without a start node both bookmarks are still in their default state, and the end arguments
  // are not looked at.
  return wrap_range(ctx, from, to);
}

JSValue create_html_document(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  document_of_this(ctx, self);
  js_to_string(ctx, arg_at(argc, argv, 0));
  tool::handle<html::document> d(new html::document(u"", html::tag::id_html));
  // The order of the list is the order of the children: head first, then body.
  for (uint32_t tag : {uint32_t(html::tag::id_head), uint32_t(html::tag::id_body)})
    d->append_child(html::node_handle(new html::element(tag)), nullptr);
  // The document is its own root element, so it can be adopted as a detached one. This comes
  // before wrapping so that the context holds it once the local handle ends.
  xcontext(ctx).adopt_detached_element(d.ptr());
  return document_to_js(ctx, d.ptr());
}

JSValue create_document(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  document_of_this(ctx, self);
  // The result is null for every valid `this`; one without a document still throws above.
  return JS_NULL;
}

}  // namespace qjs::document_member
