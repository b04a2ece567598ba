// The Request class's record, prototype and constructor. A request completed by "request_fulfill" or
// "request_reject" posts its completion as the loaders' answers do.
#include "xdomjs/modules/request_class.h"

#include <iterator>
#include <mutex>

#include "xdomjs/modules/request_args.h"
#include "xdomjs/runtime/binding_atoms.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// Zero until request_class_id runs for the first time; request_of relies on that to answer null
// before then.
JSClassID request_id = 0;
constexpr int32_t refused_status = 403;

// Gives back the reference attach_request took. An object whose constructor failed before
// attaching has no request, hence the test.
void finalize_request_object(JSRuntime*, JSValue v) {
  if (html::request* r = request_of(v)) r->release();
}

// Every getter and method goes through this check, so a member called on an object without a
// request raises a script error instead of following a null pointer.
html::request& this_request(JSValueConst self) {
  html::request* r = request_of(self);
  if (!r) throw om::type_error("Request was deleted");
  return *r;
}

JSValue request_text_to_js(JSContext* ctx, tool::chars text) { return JS_NewStringLen(ctx, text.start, text.length); }

JSValue request_tag(JSContext* ctx, JSValueConst self) {
  tool::string tag = tool::string("Request(") + this_request(self).url.to_slice() + tool::chars(")");
  return request_text_to_js(ctx, tag);
}

// The script sees the opposite of the flag: "cache" is true unless no_cache is 1, and setting it
// to false stores 1.
JSValue request_cache_getter(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, this_request(self).no_cache != 1); }

JSValue request_cache_setter(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::request& r = this_request(self);
  r.no_cache = JS_ToBool(ctx, value) ? 0 : 1;
  return JS_UNDEFINED;
}

struct kind_names {
  const char* context;
  const char* destination;
};
// Indexed by the request's kind, so the rows must stay in the order of the kind values: kind 1
// reads {"image", "image"} and kind 6 {"font", "font"}.
constexpr kind_names names_of_kinds[] = {
    {"html", "document"}, {"image", "image"}, {"style", "style"}, {"cursor", "cursor"},
    {"script", "script"}, {"data", "data"},   {"font", "font"},   {"audio", "audio"},
};

// A kind outside the table, such as 8 or a negative one, gives "unknown" and an empty destination.
kind_names names_of_kind(const html::request& r) {
  if (r.kind >= 0 && size_t(r.kind) < std::size(names_of_kinds)) return names_of_kinds[r.kind];
  return {"unknown", ""};
}

JSValue request_context_getter(JSContext* ctx, JSValueConst self) { return JS_NewString(ctx, names_of_kind(this_request(self)).context); }
JSValue request_destination_getter(JSContext* ctx, JSValueConst self) {
  return JS_NewString(ctx, names_of_kind(this_request(self)).destination);
}
// The object is made anew at each read, so a script that changes it does not change the request's
// headers.
JSValue request_headers_getter(JSContext* ctx, JSValueConst self) { return headers_to_object(ctx, this_request(self).request_headers); }
JSValue request_method_getter(JSContext* ctx, JSValueConst self) { return request_text_to_js(ctx, this_request(self).method); }
JSValue request_url_getter(JSContext* ctx, JSValueConst self) { return request_text_to_js(ctx, this_request(self).url); }

// The result is another script object over the same request, with a reference of its own; it is
// not identical to the object the method was called on.
JSValue abort_request(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  html::request& r = this_request(self);
  r.abort();
  return new_request_object(ctx, &r);
}

JSValue request_progress(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return JS_NewBool(ctx, add_request_progress(ctx, &this_request(self), arg_at(argc, argv, 0)));
}

// A status argument: its ToInt32 when given and neither undefined nor null, else the default.
int32_t request_status_argument(JSContext* ctx, int argc, JSValueConst* argv, int at, int32_t missing) {
  JSValueConst v = arg_at(argc, argv, at);
  int32_t status = missing;
  if (at >= argc || JS_IsUndefined(v) || JS_IsNull(v)) return missing;
  // A nonzero result means the conversion threw, as for a Symbol. The pending exception is taken
  // and freed so that the default can be used without an error left behind. Text that is no number
  // does not throw: reject("abc") gives status 0, not 403.
  if (JS_ToInt32(ctx, &status, v)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return missing;
  }
  return status;
}

// All arguments may be left out: fulfill() completes the request with no data, an empty content
// type and status 200.
JSValue request_fulfill(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::request& r = this_request(self);
  tool::bytes data = argc > 0 ? js_to_bytes(ctx, argv[0]) : tool::bytes();
  tool::string type = argc > 1 ? js_to_string(ctx, argv[1]) : tool::string();
  fulfill_request(&r, data, type, request_status_argument(ctx, argc, argv, 2, 200));
  return new_request_object(ctx, &r);
}

JSValue request_reject(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::request& r = this_request(self);
  r.fail(request_status_argument(ctx, argc, argv, 0, refused_status));
  return new_request_object(ctx, &r);
}

const JSCFunctionListEntry request_members[] = {
    entry::getter("[Symbol.toStringTag]", guarded_getter<request_tag>, JS_PROP_CONFIGURABLE),
    entry::getter_setter("cache", guarded_getter<request_cache_getter>, guarded_setter<request_cache_setter>),
    entry::getter("context", guarded_getter<request_context_getter>),
    entry::getter("destination", guarded_getter<request_destination_getter>),
    entry::getter("headers", guarded_getter<request_headers_getter>),
    entry::getter("method", guarded_getter<request_method_getter>),
    entry::getter("url", guarded_getter<request_url_getter>),
    entry::method("abort", 0, guarded<abort_request>),
    entry::method("progress", 1, guarded<request_progress>),
    entry::method("fulfill", 3, guarded<request_fulfill>),
    entry::method("reject", 1, guarded<request_reject>),
};

// The partly made object is dropped when the arguments do not read.
JSValue request_constructor(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  // The prototype comes from new_target, so a script class extending Request gets objects with its
  // own prototype.
  hvalue proto = hvalue::adopt(JS_GetProperty(ctx, new_target, runtime::current().atoms[atom_prototype]));
  if (JS_IsException(proto.get())) return JS_EXCEPTION;
  hvalue obj = hvalue::adopt(JS_NewObjectProtoClass(ctx, proto.get(), request_class_id()));
  if (JS_IsException(obj.get())) return JS_EXCEPTION;
  // The returned handle is dropped at once; the reference attach_request took for the object keeps
  // the request alive. With a Request as first argument, both objects then share one request.
  read_request_args(ctx, obj.get(), arg_at(argc, argv, 0), arg_at(argc, argv, 1));
  return obj.dup(ctx);
}

void register_request_runtime_class(JSRuntime* rt) {
  // Classes belong to the runtime, while registration runs per context, so a further context of
  // the same runtime finds the class already there.
  if (JS_IsRegisteredClass(rt, request_class_id())) return;
  JSClassDef def{};
  def.class_name = "Request";
  def.finalizer = finalize_request_object;
  JS_NewClass(rt, request_class_id(), &def);
}

}  // namespace

JSClassID request_class_id() {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&request_id); });
  return request_id;
}

// The engine compares the class id, so a Response object gives null here although it holds a
// request as well.
html::request* request_of(JSValueConst v) {
  return request_id ? static_cast<html::request*>(JS_GetOpaque(v, request_id)) : nullptr;
}

// Meant for an object that has no request yet: a pointer already stored would be overwritten
// without its reference being released.
void attach_request(JSValueConst obj, html::request* r) {
  r->add_ref();
  JS_SetOpaque(obj, r);
}

JSValue new_request_object(JSContext* ctx, html::request* r) {
  JSValue obj = JS_NewObjectClass(ctx, int(request_class_id()));
  if (JS_IsException(obj)) throw exec_exception();
  attach_request(obj, r);
  return obj;
}

// The callback owns a handle to the context and a reference to the function, so both last as long
// as the request keeps the callback.
bool add_request_progress(JSContext* ctx, html::request* r, JSValueConst fn) {
  if (!JS_IsFunction(ctx, fn)) return false;
  tool::handle<context> owner(context::of(ctx));
  if (!owner) return false;
  r->add_progress_callback([owner, held = hvalue(fn)](html::request*, size_t received, size_t expected) {
    // The document's script life may have ended while the request ran.
    JSContext* c = owner->engine_context();
    if (!c) return;
    // The two numbers are not reference counted values, so nothing has to be freed after the call.
    JSValue argv[] = {JS_NewInt64(c, int64_t(received)), JS_NewInt64(c, int64_t(expected))};
    hvalue result = hvalue::adopt(JS_Call(c, held.get(), JS_UNDEFINED, 2, argv));
    // No script is waiting for this call, so an exception is reported to the context. The job pump
    // is requested in either case, since the function may have queued promise jobs before it
    // threw.
    if (JS_IsException(result.get())) owner->report_exception();
    owner->request_job_pump();
  });
  return true;
}

void fulfill_request(html::request* r, tool::bytes data, tool::chars content_type, int32_t status) {
  // An open mapping would be read in place of the buffer, so it is closed first. The call to
  // finish comes last because the data and the content type must be set when the completion goes
  // out.
  r->mapped.close();
  r->data.assign(data);
  r->content_type = content_type;
  r->finish(status);
}

void register_request_class(JSContext* ctx) {
  register_request_runtime_class(JS_GetRuntime(ctx));
  define_global_class(ctx, request_class_id(), "Request", guarded<request_constructor>, request_members);
}

}  // namespace qjs
