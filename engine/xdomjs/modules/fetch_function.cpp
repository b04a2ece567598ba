// "fetch". An asynchronous fetch owns one completion callback holding the promise's resolve
// and reject functions; it settles in the context of the requesting document, and never once
// that document is gone. Progress callbacks go with the completion, so that a script function
// holding its own Request does not keep the request alive through them.
#include "xdomjs/modules/fetch_function.h"

#include "html/dom/document.h"
#include "html/view/view.h"
#include "xdomjs/modules/request_args.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/promise_settling.h"

namespace qjs {
namespace {

// Ended with an HTTP status: resolved with the Response, even for 404 and 500.
bool answered(const html::request& r) { return r.ok || (r.status >= 100 && r.status <= 599); }

bool fetch_completion(html::request* r, const tool::weak_handle<html::element>& requester, const hvalue& resolve,
                      const hvalue& reject) {
  r->progress_callbacks.clear();
  html::element* e = requester.ptr();
  context* c = e ? context_of(e->get_owner_document()) : nullptr;
  if (!c) return true;
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  bool resolved = answered(*r);
  JSValue settled = binding_call(ctx, [&] { return resolved ? new_response_object(ctx, r) : new_request_object(ctx, r); });
  settle_in_context(*c, settled, resolved ? resolve : reject);
  return true;
}

JSValue fetch_sync(JSContext* ctx, html::view* v, html::request* r) {
  bool completed = v->load_request_sync(r, true);
  r->progress_callbacks.clear();
  return completed ? new_response_object(ctx, r) : JS_FALSE;
}

JSValue fetch_async(JSContext* ctx, html::view* v, html::request* r) {
  JSValue functions[2];
  hvalue promise = hvalue::adopt(JS_NewPromiseCapability(ctx, functions));
  if (JS_IsException(promise.get())) throw exec_exception();
  hvalue resolve = hvalue::adopt(functions[0]), reject = hvalue::adopt(functions[1]);
  r->add_callback([requester = r->requester, resolve, reject](html::request* done) {
    return fetch_completion(done, requester, resolve, reject);
  });
  v->load_request_async(r);
  return promise.dup(ctx);
}

}  // namespace

JSValue fetch(JSContext* ctx, JSValueConst resource, JSValueConst options) {
  if (!JS_IsString(resource) && !request_of(resource)) throw om::type_error("url or request expected");
  xcontext x(ctx);
  html::view* v = x.get_view();
  if (!v) throw om::type_error("no view to load with");
  tool::handle<html::request> r = read_request_args(ctx, JS_UNDEFINED, resource, options);
  r->requester = x.get_document();
  bool sync = JS_IsObject(options) && JS_ToBool(ctx, x.get_prop(options, "sync").get());
  return sync ? fetch_sync(ctx, v, r.ptr()) : fetch_async(ctx, v, r.ptr());
}

JSValue fetch_function(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  return fetch(ctx, arg_at(argc, argv, 0), arg_at(argc, argv, 1));
}

}  // namespace qjs
