// The script-enabled view's document life: a context when the document is made, scripts and
// "ready" when it is ready, collection when it goes, the runtime released with the view.
#include "xdomjs/runtime/xview.h"

#include "html/dom/document.h"
#include "html/dom/selector_query.h"
#include "html/markup/tags.h"
#include "html/view/elements_in_order.h"
#include "html/view/event.h"
#include "html/view/event_behavior.h"
#include "html/view/event_names.h"
#include "html/view/script_class_walk.h"
#include "html/view/subscription.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/init_script.h"
#include "xdomjs/runtime/named_calls.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/modules/response_class.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

constexpr const char* debug_peer_url = "trovex:debug-peer.js";
constexpr const char16_t* script_selector = u"script:not([type]),script[type='text/javascript'],script[type='module']";

}  // namespace

xview::xview() {
  runtime& r = runtime::current();
  r.init();
  r.add_holder();
  holds_runtime_ = true;
  close_value = hvalue(JS_UNDEFINED);
}

bool xview::query_by_type_name(tool::chars name, void** out) {
  if (name == tool::chars("script_expando.tool")) {
    *out = static_cast<tool::script_expando_interface*>(this);
    return true;
  }
  return html::view::query_by_type_name(name, out);
}

bool xview::get_script_object(JSContext* ctx, JSValue* out) {
  *out = window_object.get() ? stored_object(ctx, window_object) : JS_UNDEFINED;
  return true;
}

void xview::on_destroy() {
  html::view::on_destroy();
  creation_parameters.clear();
  clear_listeners();
  if (!in_modal_run) close_value.clear();
  window_object.clear();
  if (std::exchange(holds_runtime_, false)) runtime::current().release();
}

void xview::on_document_created(html::document* d) {
  if (!d->script_context.get()) {
    tool::handle<context> c(new context(this, d));
    d->script_context.assign(c->engine_context());
  }
  if (context* c = context_of(d)) {
    tool::handle<context> keep(c);
    if (d->is_debug_mode()) attach_debug_peer(c, d);
    tool::string init = init_script();
    if (!init.is_empty()) c->eval_in_context(init.to_slice(), "trovex:init", true, 1);
  }
  html::view::on_document_created(d);
}

// The debug peer runs when the built-in archive has it; every debug-mode context is marked
// debugged, also one whose document came without a request or may not run scripts.
void xview::attach_debug_peer(context* c, html::document* d) {
  tool::array<uint8_t> data;
  if (d->scripts_allowed && d->current_request && c->load_through_view(tool::chars(debug_peer_url), data)) {
    c->eval_in_context(tool::chars(reinterpret_cast<const char*>(data.begin()), data.length()), debug_peer_url, true, 1);
    // A handler the peer installed hears of the request that loaded the document.
    d->current_request->requester = d;
    report_resource_arrival(d->current_request);
  }
  JS_SetContextDebugged(c->engine_context(), 1);
}

void xview::on_document_ready(html::document* d, bool replaced) {
  tool::handle<html::document> keep(d);
  tool::handle<html::request> loading = std::move(d->current_request);
  html::view::on_document_ready(d, replaced);
  if (d->scripts_allowed && !run_script_elements(d)) return;
  if (d->script_classes_allowed) html::announce_script_classes(this, d);
  d->ready_state = 1;
  if (d->scripts_allowed) call_ready(d);
}

bool xview::run_script_elements(html::document* d) {
  context* c = context_of(d);
  if (!c) return true;
  tool::handle<context> keep(c);
  html::element_list scripts;
  // The selector is asked only about script elements: most documents have few or none.
  html::selector_context runnable(d, tool::wchars(script_selector), false, false);
  html::for_each_element_below(d, [&](html::element* e) {
    if (e->tag == html::tag::id_script && runnable.accept(this, e)) scripts.push(e);
  });
  for (const html::element_handle& e : scripts) {
    if (get_halt_scripts()) break;
    c->run_script_element(e.ptr());
    if (is_closing()) return false;
  }
  return true;
}

// "ready" of the document object, called with the document as this; its errors are reported.
void xview::call_ready(html::document* d) {
  context* c = context_of(d);
  if (!c) return;
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  hvalue doc = hvalue::adopt(document_to_js(ctx, d));
  hvalue ready = hvalue::adopt(JS_GetPropertyStr(ctx, doc.get(), "ready"));
  if (JS_IsFunction(ctx, ready.get())) {
    hvalue result = hvalue::adopt(JS_Call(ctx, ready.get(), doc.get(), 0, nullptr));
    if (JS_IsException(result.get())) c->report_exception();
  } else if (JS_IsException(ready.get())) {
    c->report_exception();
  }
  c->request_job_pump();
}

bool xview::on_request_complete(html::request* r) {
  bool consumed = html::view::on_request_complete(r);
  report_resource_arrival(r);
  return consumed;
}

void xview::report_resource_arrival(tool::handle<html::request> r) {
  html::element* requester = r ? r->requester.ptr() : nullptr;
  context* c = requester ? context_of(requester->get_owner_document()) : nullptr;
  if (!c || !c->resource_arrival_handler.is_function(c->engine_context())) return;
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  try {
    call_with_native_object(ctx, c->resource_arrival_handler.get(), r.ptr());
  } catch (const exec_exception&) {
    c->report_exception();
  }
}

// A function that script posted runs with its target element as this.
void xview::run_script_task(html::event& e) {
  auto* posted = e.data.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(e.data.get_object()) : nullptr;
  html::element* target = e.target.ptr();
  context* c = target ? context_of(target->get_owner_document()) : nullptr;
  if (!posted || !posted->is_live() || !c || !JS_IsFunction(c->engine_context(), posted->held())) {
    html::view::run_script_task(e);
    return;
  }
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  hvalue self = hvalue::adopt(element_to_js(ctx, target));
  hvalue result = hvalue::adopt(JS_Call(ctx, posted->held(), self.get(), 0, nullptr));
  if (JS_IsException(result.get())) c->report_exception();
}

// The document's scripts lose their window listeners, those of other windows' scripts stay.
// The context ends with its document's load: scripts may keep the document object, which
// holds the document, which would keep the context.
bool xview::on_document_unload(html::document* d) {
  bool result = html::view::on_document_unload(d);
  if (context* c = context_of(d)) html::remove_subscriptions_added_by(*this, c->serial());
  if (dispatcher) dispatcher->pump();
  d->script_context.release();
  // The Window object is of the document's context, which it would keep: the next document
  // makes its own.
  if (d == current_document.ptr()) window_object.clear();
  // A closing window collects once, when it releases the runtime, what all of it held.
  if (JSRuntime* rt = runtime::engine_of_thread(); rt && !destroying) JS_RunGC(rt);
  return result;
}

int xview::add_window_listeners(const context& by, const tool::value& handler, tool::wchars names,
                               tool::wchars selector, uint64_t options, html::element* added_for) {
  int added = html::add_subscriptions(*this, nullptr, handler, names, selector, options, by.serial(), added_for);
  if (added_for) added_for->script_flags |= html::script_flag::window_listeners;
  auto& list = listeners();
  bool space_listener = false;
  for (size_t i = list.length() - added; i < list.length(); ++i) {
    auto* s = static_cast<html::subscription*>(list[i].ptr());
    space_listener = space_listener || s->event_name == tool::ustring(u"spacechange");
  }
  if (space_listener && !std::exchange(space_notifications_asked_, true)) start_space_notifications();
  return added;
}

tool::value xview::get_script_global() {
  context* c = context_of(get_document());
  return c ? js_to_value(c->engine_context(), hvalue::adopt(JS_GetGlobalObject(c->engine_context())).get()) : tool::value();
}

tool::value xview::get_close_value() {
  context* c = context_of(get_document());
  return c ? js_to_value(c->engine_context(), close_value.get()) : tool::value();
}

bool xview::has_close_value() const { return !close_value.is_empty() && !JS_IsUndefined(close_value.get()); }

bool xview::set_close_value(const tool::value& v) {
  context* c = context_of(get_document());
  if (!c) return false;
  close_value = hvalue::adopt(any_kept_value_to_js(c->engine_context(), v));
  return true;
}

hvalue xview::take_close_value() {
  hvalue taken = std::move(close_value);
  close_value = hvalue(JS_UNDEFINED);
  return taken;
}

bool xview::get_global_variable(const char* name, tool::value& out) {
  context* c = context_of(get_document());
  if (!c) return false;
  JSContext* ctx = c->engine_context();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), name));
  out = js_to_value(ctx, v.get());
  return true;
}

bool xview::set_global_variable(const char* name, const tool::value& value) {
  context* c = context_of(get_document());
  if (!c) return runtime::current().set_global(name, value);
  JSContext* ctx = c->engine_context();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  return JS_SetPropertyStr(ctx, global.get(), name, value_to_js(ctx, value)) >= 0;
}

bool xview::has_pending_async_work() {
  JSRuntime* rt = runtime::engine_of_thread();
  return html::view::has_pending_async_work() || (rt && JS_IsJobPending(rt));
}

// One script job of the thread; a failure is reported through this document's context.
bool xview::run_pending_async_work() {
  bool ran = html::view::run_pending_async_work();
  JSRuntime* rt = runtime::engine_of_thread();
  html::document* d = get_document();
  if (!rt || !JS_IsJobPending(rt) || !d || !d->scripts_allowed) return ran;
  JSContext* job_ctx = nullptr;
  if (JS_ExecutePendingJob(rt, &job_ctx) < 0 && job_ctx)
    if (context* c = context_of(d)) c->report_exception(hvalue::adopt(JS_GetException(job_ctx)).get());
  runtime::of(rt)->rejections.report_when_settled(rt);
  return ran || JS_IsJobPending(rt);
}

}  // namespace qjs
