// The view's request hooks as script sees them: "onrequest" of the requesting element (the
// Window object without one) before a request is served, with a Request that can complete it,
// and "onrequestresponse" once the view completed it, with a Response. Only an element that
// has a script object can carry a handler, so none is made here.
#include "html/dom/document.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

using request_object_maker = JSValue (*)(JSContext*, html::request*);

JSValue hook_target(JSContext* ctx, xview& v, html::element* e) {
  if (!e) {
    JSValue window = JS_UNDEFINED;
    v.get_script_object(ctx, &window);
    return window;
  }
  uint64_t word = e->script().get();
  return word ? JS_DupValue(ctx, object_of_word(word)) : JS_UNDEFINED;
}

void call_request_handler(xview& v, html::element* e, html::request* r, binding_atom name, request_object_maker make) {
  html::document* d = e ? e->get_owner_document() : v.get_document();
  context* c = d ? context_of(d) : nullptr;
  if (!c) return;
  tool::handle<context> keep(c);
  tool::handle<html::request> hold(r);
  JSContext* ctx = c->engine_context();
  hvalue target = hvalue::adopt(hook_target(ctx, v, e));
  if (!target.is_object()) return;
  hvalue handler = hvalue::adopt(JS_GetProperty(ctx, target.get(), runtime::current().atoms[name]));
  if (JS_IsException(handler.get())) return c->report_exception();
  if (!JS_IsFunction(ctx, handler.get())) return;
  JSValue made = binding_call(ctx, [&] { return make(ctx, r); });
  if (JS_IsException(made)) return c->report_exception();
  hvalue argument = hvalue::adopt(made);
  JSValueConst argv[] = {argument.get()};
  hvalue result = hvalue::adopt(JS_Call(ctx, handler.get(), target.get(), 1, argv));
  if (JS_IsException(result.get())) c->report_exception();
  c->request_job_pump();
}

}  // namespace

void xview::on_request_script_hook(html::element* e, html::request* r) {
  call_request_handler(*this, e, r, atom_onrequest, new_request_object);
}

void xview::on_request_issued(html::element* e, html::request* r) {
  call_request_handler(*this, e, r, atom_onrequestresponse, new_response_object);
}

}  // namespace qjs
