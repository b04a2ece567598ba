// Creation of the element classes, their constructors and static "create", and the short member
// tables of SVGElement, HTMLTemplateElement and DocumentFragment.
#include "xdomjs/dom/element_class.h"

#include "html/dom/detached_element.h"
#include "html/dom/document.h"
#include "html/dom/document_fragment.h"
#include "html/markup/tags.h"
#include "xdomjs/dom/collection_classes.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/dom/element_state_class.h"
#include "xdomjs/dom/selection_class.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/reactor.h"
#include "xdomjs/runtime/vnode.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// A new element with the tag the name gives (added to the tag table when new), or the tree a
// virtual node builds, kept by the context until a script inserts it; null for a value that
// names no element.
JSValue create_in(JSContext* ctx, JSValueConst what) {
  // Stays empty for a value that is neither a virtual node nor a string, and also for a virtual
  // node when the calling context has no document context to build it in.
  html::element_handle e;
  if (context* c = context::of(ctx); c && is_vnode(ctx, what)) {
    e = vnode_builder(*c, what, nullptr).build();
  } else if (JS_IsString(what)) {
    int32_t tag = html::intern_tag_name(js_to_string(ctx, what).to_slice(), true);
    // A negative tag means the name could not be interned; the element is then made with tag 0
    // instead of a huge unsigned number.
    e = new html::element(uint32_t(tag < 0 ? 0 : tag));
  }
  if (!e) return JS_NULL;
  // The local handle ends with this function, so the context has to take its hold first; otherwise
  // a new element without a parent would have only its script object to rely on.
  xcontext(ctx).adopt_detached_element(e.ptr());
  return element_to_js(ctx, e.ptr());
}

// Element.create(what, document): in the context of the document given, when it still has one.
JSValue element_create(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst what = arg_at(argc, argv, 0);
  // Falls through to the caller's context when the second argument is no document, or when its
  // document has no script context.
  if (html::document* d = document_of(arg_at(argc, argv, 1)))
    if (JSContext* own = d->script_context.get()) {
      // The holder releases its own reference on return, so a second one is taken for the caller.
      // Without the duplicate the caller would get a value already given up.
      hvalue made = hvalue::adopt(create_in(own, what));
      return JS_DupValue(ctx, made.get());
    }
  return create_in(ctx, what);
}

// The receiver is only checked to be an element; the new rect is not inserted into it and stays
// detached until a script places it.
JSValue create_svg_rect(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  if (!unwrap_element(ctx, self)) throw om::type_error("Element expected");
  html::node_handle made(new html::detached_element(html::tag::id_rect));
  // The pointer is read before the handle is passed on, so the answer does not depend on what
  // adopt_new_node leaves in it.
  html::node* rect = made.ptr();
  xcontext(ctx).adopt_new_node(made);
  return element_to_js(ctx, rect);
}

// An object made by the constructor has no element bound to it, so the answer is null rather than
// an error.
JSValue template_content(JSContext* ctx, JSValueConst self) {
  html::element* e = unwrap_element(ctx, self);
  return e ? element_to_js(ctx, e->template_content().ptr()) : JS_NULL;
}

JSValue fragment_element_by_id(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // A missing argument searches for an empty id instead of the text "undefined".
  tool::ustring id = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  html::element* e = unwrap_element(ctx, self);
  return e ? element_to_js(ctx, e->find_by_id_in_subtree(id.to_slice(), false, false)) : JS_NULL;
}

JSValue fragment_markup(JSContext* ctx, JSValueConst self) {
  unwrap_element(ctx, self);
  return JS_UNDEFINED;
}

// QuickJS may keep pointers into such a table and create the members on first use, so it must have
// static lifetime. The tag makes Object.prototype.toString answer "[object SVGElement]".
const JSCFunctionListEntry svg_element_members[] = {
    entry::string_property("[Symbol.toStringTag]", "SVGElement", JS_PROP_CONFIGURABLE),
    entry::method("createSVGRect", 0, guarded<create_svg_rect>),
};

const JSCFunctionListEntry template_element_members[] = {
    entry::string_property("[Symbol.toStringTag]", "HTMLTemplateElement", JS_PROP_CONFIGURABLE),
    entry::getter("content", guarded_getter<template_content>),
};

const JSCFunctionListEntry fragment_members[] = {
    entry::string_property("[Symbol.toStringTag]", "DocumentFragment", JS_PROP_CONFIGURABLE),
    entry::method("getElementById", 1, guarded<fragment_element_by_id>),
    entry::getter("innerHTML", guarded_getter<fragment_markup>, JS_PROP_CONFIGURABLE),
    entry::getter("outerHTML", guarded_getter<fragment_markup>, JS_PROP_CONFIGURABLE),
    entry::getter("innerText", guarded_getter<fragment_markup>, JS_PROP_CONFIGURABLE),
};

// The constructor of each element class: an object of the class that no element is bound to.
template <dom_class C>
constexpr JSCFunction* element_class_construct = construct_unbound_of<C>;

// Sets up a class whose prototype inherits from Element's, which must therefore exist already. The
// member count is deduced from the array, so adding an entry to a table needs no other change.
template <size_t N>
void init_related_class(JSContext* ctx, dom_class c, const char* name, JSCFunction* ctor,
                        const JSCFunctionListEntry (&members)[N]) {
  make_class_prototype(ctx, c, dom_class::element, members, int(N));
  make_class_constructor(ctx, c, name, ctor, JS_PROP_CONFIGURABLE);
}

}  // namespace

void init_svg_element_class(JSContext* ctx) {
  init_related_class(ctx, dom_class::svg_element, "SVGElement", element_class_construct<dom_class::svg_element>,
                     svg_element_members);
}

void init_template_element_class(JSContext* ctx) {
  init_related_class(ctx, dom_class::template_element, "HTMLTemplateElement",
                     element_class_construct<dom_class::template_element>, template_element_members);
}

void init_fragment_class(JSContext* ctx) {
  init_related_class(ctx, dom_class::document_fragment, "DocumentFragment",
                     element_class_construct<dom_class::document_fragment>, fragment_members);
}

// The Element prototype comes first because the SVG, template and fragment prototypes made further
// down inherit from it. It names Node as its own parent, and that class is not created here, so it
// has to be set up beforehand.
void init_element_class(JSContext* ctx) {
  const auto& members = element_member_table();
  make_class_prototype(ctx, dom_class::element, dom_class::node, members.data(), int(members.size()));
  // The constructor is a borrowed value: it is used below and must not be freed here.
  JSValueConst ctor = make_class_constructor(ctx, dom_class::element, "Element", element_class_construct<dom_class::element>,
                                             JS_PROP_CONFIGURABLE);
  // The property definition takes over the new function, so there is nothing to release. The 2 is
  // the length scripts see, matching the value and the optional document.
  JS_DefinePropertyValueStr(ctx, ctor, "create", JS_NewCFunction(ctx, element_create, "create", 2),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  // Collections and selection are given the Element constructor itself, so they can only follow
  // its creation.
  init_collection_classes(ctx, ctor);
  init_svg_element_class(ctx);
  init_template_element_class(ctx);
  init_fragment_class(ctx);
  init_element_state_class(ctx);
  init_selection_class(ctx, ctor);
}

}  // namespace qjs
