// The stack view of a script context: forwarding to the document's context, evaluation, calls
// from native code with the job pump request after them, and the module resolver hook.
#include "xdomjs/runtime/xcontext.h"

#include <thread>

#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The folder of a URL or name: up to and including its last "/", else the whole text.
tool::string folder_of(tool::chars text) {
  // The + 1 keeps the slash itself: in "app/lib/x.js" the last one is at index 7, so the first 8
  // characters, "app/lib/", are taken.
  int last = text.last_index_of('/');
  return tool::string(last < 0 ? text : text.sub(0, size_t(last) + 1));
}

}  // namespace

// Looked up again on each call instead of being stored. It may be null, so the methods below test
// it before use.
qjs::context* xcontext::owner() const { return qjs::context::of(ctx_); }

html::document* xcontext::get_document() const {
  qjs::context* c = owner();
  return c ? c->get_document() : nullptr;
}

bool xcontext::is_remote_origin() const {
  qjs::context* c = owner();
  return c && c->is_remote_origin();
}

html::view* xcontext::get_view() const {
  qjs::context* c = owner();
  return c ? c->get_view() : nullptr;
}

tool::async::dispatch* xcontext::get_view_object() const {
  html::view* v = get_view();
  return v ? v->dispatcher.ptr() : nullptr;
}

void xcontext::set_element_data(html::element* e, const tool::value& data) {
  hvalue obj = hvalue::adopt(element_object_of(ctx_, e));
  // When no script object could be had, the data is dropped and nothing is thrown.
  if (!obj.is_object()) return;
  // What the object keeps must outlive the script's references: the element holds it.
  e->script().hold();
  // The engine's setter takes over the reference of the converted value, even when it fails, so
  // nothing is freed here.
  if (JS_SetPropertyStr(ctx_, obj.get(), "data", kept_value_to_js(ctx_, data)) < 0) throw exec_exception();
}

uint64_t xcontext::next_timer_id() {
  qjs::context* c = owner();
  return c ? c->next_timer_id() : 0;
}

void xcontext::adopt_detached_element(html::node* e) {
  // Holds a reference for the whole call, so the node cannot go away while the context is still
  // working on it.
  html::node_handle keep(e);
  if (qjs::context* c = owner()) c->adopt_detached_element(e);
}

void xcontext::adopt_new_node(html::node_handle& n) {
  if (qjs::context* c = owner()) c->adopt_new_node(n);
}

JSValue xcontext::make_uint8_clamped_array(tool::bytes data) {
  qjs::context* c = owner();
  // The error is left pending in the engine and its exception marker returned; this path throws no
  // C++ exception, so callers must test the result.
  if (!c) return JS_ThrowInternalError(ctx_, "no script context");
  return c->make_typed_array(c->clamped_array_constructor_, "Uint8ClampedArray", data);
}

JSValue xcontext::make_uint8_array(tool::bytes data) {
  qjs::context* c = owner();
  if (!c) return JS_ThrowInternalError(ctx_, "no script context");
  return c->make_typed_array(c->byte_array_constructor_, "Uint8Array", data);
}

JSValue xcontext::eval_script(tool::chars text, const char* file_name) {
  // The copy gives the engine a zero-terminated text, which a slice into a larger buffer need not
  // be.
  tool::string source(text);
  JSValue result = JS_EvalAt(ctx_, source.c_str(), source.length(), file_name, 1,
                             JS_EVAL_TYPE_GLOBAL | JS_EVAL_FLAG_BACKTRACE_BARRIER);
  // Asked for even when the result is the exception marker: a script may have queued jobs before
  // it failed.
  request_job_pump();
  return result;
}

hvalue xcontext::eval_or_throw(tool::chars text, const char* file_name, int flags, int first_line) {
  tool::string source(text);
  JSValue result = JS_EvalAt(ctx_, source.c_str(), source.length(), file_name, first_line,
                             flags | JS_EVAL_FLAG_BACKTRACE_BARRIER);
  // Must come before the throw, or jobs queued by a script that then failed would wait for some
  // later call to request the pump.
  request_job_pump();
  if (JS_IsException(result)) throw exec_exception();
  return hvalue::adopt(result);
}

// Asked after every call into scripts: most leave no job, and then the view is not locked; a
// rejection made there is reported now, unless a handler took it.
void xcontext::request_job_pump() {
  if (!ctx_) return;
  JSRuntime* rt = JS_GetRuntime(ctx_);
  if (!JS_IsJobPending(rt)) {
    if (runtime* r = runtime::of(rt)) r->rejections.report_when_settled(rt);
    return;
  }
  // Without a view nobody is asked, and the jobs stay queued.
  if (html::view* v = get_view()) v->schedule_idle_locked();
}

int xcontext::pump_view_work() {
  html::view* v = get_view();
  if (!v) return -1;
  // With nothing pending the answer is 0 at once, so 0 does not tell a caller whether any work
  // ran.
  if (v->has_pending_async_work()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    v->run_pending_async_work();
  }
  return 0;
}

// The arguments stay the caller's to free, whether this returns or throws; a returned result is a
// reference the caller must free or adopt.
JSValue xcontext::checked_call(JSValueConst fn, JSValueConst self, int argc, JSValueConst* argv) {
  JSValue result = JS_Call(ctx_, fn, self, argc, argv);
  request_job_pump();
  if (JS_IsException(result)) throw exec_exception();
  return result;
}

bool xcontext::call_bool(JSValueConst fn, int a, int b, tool::wchars text) {
  JSValue argv[3] = {JS_NewInt32(ctx_, a), JS_NewInt32(ctx_, b), wstring_to_js(ctx_, text)};
  JSValue result;
  try {
    result = checked_call(fn, JS_UNDEFINED, 3, argv);
  } catch (...) {
    // Only the text is counted by the engine; the two integers are plain values and need no
    // release.
    JS_FreeValue(ctx_, argv[2]);
    throw;
  }
  JS_FreeValue(ctx_, argv[2]);
  // Script truthiness, not a test for true: the text "0" gives true, while 0, "" and undefined
  // give false.
  bool truthy = JS_ToBool(ctx_, result) > 0;
  JS_FreeValue(ctx_, result);
  return truthy;
}

hvalue xcontext::call_value(JSValueConst fn, const char* a, const char* b, const char* c) {
  JSValue argv[3] = {JS_NewString(ctx_, a), JS_NewString(ctx_, b), JS_NewString(ctx_, c)};
  // All three arguments are counted strings, so both the normal and the throwing path must release
  // them.
  auto free_args = [&] {
    for (JSValue& v : argv) JS_FreeValue(ctx_, v);
  };
  JSValue result;
  try {
    result = checked_call(fn, JS_UNDEFINED, 3, argv);
  } catch (...) {
    free_args();
    throw;
  }
  free_args();
  return hvalue::adopt(result);
}

tool::ustring xcontext::call_text(JSValueConst obj, JSValueConst fn, JSValueConst arg, bool flag) {
  JSValueConst argv[2] = {arg, JS_NewBool(ctx_, flag)};
  // No cleanup is needed if this throws: the first argument belongs to the caller and a boolean
  // holds no reference.
  JSValue result = checked_call(fn, obj, 2, const_cast<JSValue*>(argv));
  tool::ustring text = js_to_wstring(ctx_, result);
  JS_FreeValue(ctx_, result);
  return text;
}

bool xcontext::call_module_resolver(const char* base_name, const char* name, tool::string& out) {
  qjs::context* c = owner();
  if (!c || !c->module_url_resolver.is_function(ctx_)) return false;
  // A handle of its own keeps the function alive through the call, even if the script it runs
  // installs another resolver.
  hvalue resolver = c->module_url_resolver;
  html::document* d = get_document();
  tool::string document_folder = d ? folder_of(d->get_url().href.to_slice()) : tool::string();
  tool::string base_folder = folder_of(tool::chars(base_name ? base_name : ""));
  hvalue answer;
  try {
    // For the name "./x.js" asked from "app/main.js", the resolver gets "./x.js", the document's
    // folder and "app/", in that order.
    answer = call_value(resolver.get(), name, document_folder.c_str(), base_folder.c_str());
  } catch (const exec_exception&) {
    // A resolver that throws is reported here and then looks to the caller like one that gave no
    // answer.
    report_exception();
    return false;
  }
  // The answer is not converted: a number, null or undefined counts as none, and out keeps its old
  // value.
  if (!JS_IsString(answer.get())) return false;
  out = js_to_string(ctx_, answer.get());
  return true;
}

}  // namespace qjs
