// The Document members that read the document: its parts, lookups and URLs.
#include <string>

#include "html/dom/selector_query.h"
#include "tool/url/url.h"
#include "xdomjs/modules/url_object.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/document_class.h"
#include "xdomjs/runtime/document_members.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs::document_member {
namespace {

// A part found once, then remembered weakly by the document.
JSValue remembered_part(JSContext* ctx, tool::weak_handle<html::element>& part, html::element* found) {
  // A part already remembered wins over found. When both are empty the handle stays empty, and the
  // next read searches again.
  if (!part.ptr()) part = found;
  return element_to_js(ctx, part.ptr());
}

}  // namespace

JSValue body(JSContext* ctx, JSValueConst self) {
  html::document* d = document_of_this(ctx, self);
  // The search runs only while nothing is remembered, either because no body was found so far or
  // because the element has since gone. A living one is returned without looking at the document's
  // children again. head works the same way.
  return remembered_part(ctx, d->body, d->body.ptr() ? nullptr : d->find_body_child());
}

JSValue head(JSContext* ctx, JSValueConst self) {
  html::document* d = document_of_this(ctx, self);
  return remembered_part(ctx, d->head, d->head.ptr() ? nullptr : d->find_head_child());
}

JSValue document_element(JSContext* ctx, JSValueConst self) {
  document_of_this(ctx, self);
  // The document is its own root element, so the result is the same script object with one more
  // reference for the caller.
  return JS_DupValue(ctx, self);
}

// The global object of the document's own context, which may be another window's.
JSValue global_this(JSContext* ctx, JSValueConst self) {
  JSContext* own = document_of_this(ctx, self)->script_context.get();
  // JS_GetGlobalObject returns a reference of its own, which passes to the caller. A document
  // without a script context gives null.
  return own ? JS_GetGlobalObject(own) : JS_NULL;
}

JSValue ready_state(JSContext* ctx, JSValueConst self) {
  int32_t pending = document_of_this(ctx, self)->pending_resources;
  // Zero and the two lowest int32 values count as complete. Any other number does not: with 3
  // pending the state is "interactive", and "loading" is never reported.
  bool complete = pending == 0 || pending == INT32_MIN || pending == INT32_MIN + 1;
  return JS_NewString(ctx, complete ? "complete" : "interactive");
}

JSValue location(JSContext* ctx, JSValueConst self) {
  // Every read builds a new xurl, so two reads of location do not share one.
  tool::handle<xurl> u(new xurl(document_of_this(ctx, self)->get_url()));
  return url_to_js(ctx, u.ptr());
}

JSValue url_text(JSContext* ctx, JSValueConst self) {
  tool::string text = document_of_this(ctx, self)->get_document_url();
  // The length is passed along, so the engine does not look for a terminating zero.
  return JS_NewStringLen(ctx, text.c_str(), text.length());
}

JSValue url(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::document* d = document_of_this(ctx, self);
  tool::ustring relative = argc > 0 ? js_to_wstring(ctx, argv[0]) : tool::ustring();
  tool::string base = d->get_document_url();
  // With no argument or an empty one the document's URL comes back unchanged. Otherwise the
  // argument is resolved against it: "b.png" in a document at dir/a.htm gives dir/b.png.
  tool::string text = relative.is_empty() ? base : tool::url::combine_slice_w(base.to_slice(), relative.to_slice());
  return JS_NewStringLen(ctx, text.c_str(), text.length());
}

JSValue query_selector(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::document* d = document_of_this(ctx, self);
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  // The search starts at the document, while the view comes from the calling context, which may
  // not be the document's own.
  return element_to_js(ctx, html::select_first(xcontext(ctx).get_view(), d, selector.to_slice(), false, false));
}

JSValue query_selector_all(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::document* d = document_of_this(ctx, self);
  tool::ustring selector = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element_list found;
  // Matches are gathered in a native list first and wrapped together afterwards.
  html::select_all(xcontext(ctx).get_view(), found, d, selector.to_slice());
  return wrap_element_list(ctx, found);
}

JSValue get_element_by_id(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::document* d = document_of_this(ctx, self);
  // The converted text belongs to this local, which has to live until the lookup is done.
  js_wchars id(ctx, arg_at(argc, argv, 0));
  return element_to_js(ctx, d->find_by_id(id.get()));
}

}  // namespace qjs::document_member
