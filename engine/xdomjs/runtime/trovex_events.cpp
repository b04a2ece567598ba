// Document queries and subscriptions of "@trovex": listeners on the context's document, and
// window listeners owned by the document, which its unmount drops with it.
#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/view/subscription.h"
#include "tool/text/text_split.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/dom/listener_args.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/trovex_exports.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs::trovex_export {
namespace {

// A standalone script has neither.
html::document* own_document(JSContext* ctx) {
  html::document* d = xcontext(ctx).get_document();
  if (!d) throw om::type_error("no document");
  return d;
}

// The handler as subscriptions hold it; throws for a value that is no handler.
tool::value handler_value(JSContext* ctx, JSValueConst v) {
  if (!is_event_handler(ctx, v))
    throw om::type_error(std::string(js_to_string(ctx, v).c_str()) + " is not an event handler");
  return tool::value::make_object(new script_proxy(ctx, v), JS_IsFunction(ctx, v) ? 4 : 1);
}

uint64_t serial_of(JSContext* ctx) {
  context* c = context::of(ctx);
  return c ? c->serial() : 0;
}

// (names, [selector,] handler) from the argument at first: the selector only when all three
// are given.
JSValue subscribe(JSContext* ctx, int argc, JSValueConst* argv, int first, uint64_t options) {
  html::document* d = own_document(ctx);
  bool has_selector = argc > first + 2;
  tool::ustring names = wide_text_arg(ctx, argc, argv, first);
  tool::ustring selector = has_selector ? js_to_wstring(ctx, argv[first + 1]) : tool::ustring();
  tool::value handler = handler_value(ctx, arg_at(argc, argv, first + (has_selector ? 2 : 1)));
  html::add_subscriptions(*d, d, handler, names.to_slice(), selector.to_slice(), options, serial_of(ctx));
  return document_to_js(ctx, d);
}

// Removes, for each space-separated name pattern, the listeners it selects among those the
// test lets go.
void remove_by_names(html::event_target& owner, tool::wchars names,
                     tool::function_ref<bool(const html::subscription&)> removable) {
  tool::tokenizer<char16_t> words(names, tool::wchars(u" "));
  for (tool::wchars name; words.next(name);) {
    html::subscription pattern(name);
    html::remove_subscriptions_where(owner, [&](const html::subscription& s) { return removable(s) && s.matches(pattern); });
  }
}

}  // namespace

JSValue select_first(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::document* d = own_document(ctx);
  tool::ustring selector = wide_text_arg(ctx, argc, argv, 0);
  return element_to_js(ctx, html::select_first(xcontext(ctx).get_view(), d, selector.to_slice(), false, false));
}

JSValue select_all(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::document* d = own_document(ctx);
  tool::ustring selector = wide_text_arg(ctx, argc, argv, 0);
  html::element_list found;
  html::select_all(xcontext(ctx).get_view(), found, d, selector.to_slice());
  return wrap_element_list(ctx, found);
}

JSValue on(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) { return subscribe(ctx, argc, argv, 0, 0); }

// The element is checked and otherwise not used: the subscription is the document's. Null and
// undefined stand for none.
JSValue once(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  JSValueConst element = arg_at(argc, argv, 0);
  if (!JS_IsUndefined(element)) unwrap_element(ctx, element);
  return subscribe(ctx, argc, argv, 1, once_option);
}

JSValue off(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::document* d = own_document(ctx);
  JSValueConst what = arg_at(argc, argv, 0);
  if (JS_IsObject(what)) {
    tool::value handler = handler_value(ctx, what);
    html::remove_subscriptions_where(*d, [&](const html::subscription& s) { return s.handler == handler; });
  } else {
    tool::ustring names = js_to_wstring(ctx, what);
    remove_by_names(*d, names.to_slice(), [](const html::subscription&) { return true; });
  }
  return document_to_js(ctx, d);
}

JSValue on_global_event(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::document* d = own_document(ctx);
  auto* v = dynamic_cast<xview*>(xcontext(ctx).get_view());
  context* c = context::of(ctx);
  tool::ustring names = wide_text_arg(ctx, argc, argv, 0);
  tool::value handler = handler_value(ctx, arg_at(argc, argv, 1));
  if (v && c) v->add_window_listeners(*c, handler, names.to_slice(), tool::wchars(), 0, d);
  return document_to_js(ctx, d);
}

// A handler, names, or anything else (nothing at all included): all the document's own.
JSValue off_global_event(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  html::document* d = own_document(ctx);
  auto* v = dynamic_cast<xview*>(xcontext(ctx).get_view());
  JSValueConst what = arg_at(argc, argv, 0);
  if (!v) return document_to_js(ctx, d);
  auto owned = [d](const html::subscription& s) { return s.weak_slot.ptr() == d; };
  if (is_event_handler(ctx, what)) {
    tool::value handler = handler_value(ctx, what);
    html::remove_subscriptions_where(*v, [&](const html::subscription& s) { return owned(s) && s.handler == handler; });
  } else if (JS_IsString(what)) {
    tool::ustring names = js_to_wstring(ctx, what);
    remove_by_names(*v, names.to_slice(), owned);
  } else {
    html::remove_subscriptions_where(*v, owned);
  }
  return document_to_js(ctx, d);
}

}  // namespace qjs::trovex_export
