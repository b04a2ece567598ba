// The Response class's record, prototype and readers. JSON is parsed from text followed by a
// zero, which the parser needs to stop: mapped data is copied for that, buffered data gets the
// zero within its own capacity.
#include "xdomjs/modules/response_class.h"

#include <mutex>

#include "tool/text/encodings.h"
#include "tool/url/mime_types.h"
#include "xdomjs/modules/request_args.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/global_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// Zero until the id is allocated, which makes response_request_of answer null before the class
// exists.
JSClassID response_id = 0;

// Releases the reference that new_response_object took, so the request lives at least as long as
// its Response objects.
void finalize_response_object(JSRuntime*, JSValue v) {
  if (html::request* r = response_request_of(v)) r->release();
}

JSClassID response_class_id() {
  static std::once_flag allocated;
  std::call_once(allocated, [] { JS_NewClassID(&response_id); });
  return response_id;
}

// The readers share this check: a method taken from the prototype and called on some other object
// fails with a type error.
html::request& this_response(JSValueConst self) {
  html::request* r = response_request_of(self);
  if (!r) throw om::type_error("Response was deleted");
  return *r;
}

JSValue response_text_to_js(JSContext* ctx, tool::chars text) { return JS_NewStringLen(ctx, text.start, text.length); }

// Shows the final URL, not the requested one: after a redirect from "a" to "b" the tag is
// "Response(b)".
JSValue response_tag(JSContext* ctx, JSValueConst self) {
  tool::string tag = tool::string("Response(") + this_response(self).real_url.to_slice() + tool::chars(")");
  return response_text_to_js(ctx, tag);
}

// Each read makes a new Request object over the same request, so two reads of "request" are not
// identical in script, though a change through one shows in the other.
JSValue response_request_getter(JSContext* ctx, JSValueConst self) { return new_request_object(ctx, &this_response(self)); }
JSValue response_headers_getter(JSContext* ctx, JSValueConst self) { return headers_to_object(ctx, this_response(self).response_headers); }
JSValue response_url_getter(JSContext* ctx, JSValueConst self) { return response_text_to_js(ctx, this_response(self).real_url); }
JSValue response_ok_getter(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, this_response(self).ok); }
// Aborted means not ok with status 0. A request that failed with 403 is not ok either, but reads
// false here.
JSValue response_aborted_getter(JSContext* ctx, JSValueConst self) {
  const html::request& r = this_response(self);
  return JS_NewBool(ctx, !r.ok && r.status == 0);
}
// An empty final URL counts as no redirect; otherwise the two URLs are compared as text.
JSValue response_redirected_getter(JSContext* ctx, JSValueConst self) {
  const html::request& r = this_response(self);
  return JS_NewBool(ctx, !r.real_url.is_empty() && r.real_url != r.url);
}
JSValue response_status_getter(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, this_response(self).status); }
JSValue response_mime_type_getter(JSContext* ctx, JSValueConst self) { return response_text_to_js(ctx, response_mime_type(this_response(self))); }

JSValue response_array_buffer_method(JSContext* ctx, JSValueConst self, int, JSValueConst*) {
  return response_array_buffer(ctx, this_response(self));
}
// Serves both "blob" and "formData". The check runs for its type error alone: a Response gets
// null, any other object an error.
JSValue response_null(JSContext*, JSValueConst self, int, JSValueConst*) {
  this_response(self);
  return JS_NULL;
}
JSValue response_json_method(JSContext* ctx, JSValueConst self, int, JSValueConst*) { return response_json(ctx, this_response(self)); }
JSValue response_text_method(JSContext* ctx, JSValueConst self, int, JSValueConst*) { return response_text(ctx, this_response(self)); }

const JSCFunctionListEntry response_members[] = {
    entry::getter("[Symbol.toStringTag]", guarded_getter<response_tag>, JS_PROP_CONFIGURABLE),
    entry::getter("request", guarded_getter<response_request_getter>),
    entry::getter("headers", guarded_getter<response_headers_getter>),
    entry::getter("url", guarded_getter<response_url_getter>),
    entry::getter("ok", guarded_getter<response_ok_getter>),
    entry::getter("aborted", guarded_getter<response_aborted_getter>),
    entry::getter("redirected", guarded_getter<response_redirected_getter>),
    entry::getter("status", guarded_getter<response_status_getter>),
    entry::getter("mimeType", guarded_getter<response_mime_type_getter>),
    entry::method("arrayBuffer", 0, guarded<response_array_buffer_method>),
    entry::method("blob", 0, guarded<response_null>),
    entry::method("formData", 0, guarded<response_null>),
    entry::method("json", 0, guarded<response_json_method>),
    entry::method("text", 0, guarded<response_text_method>),
};

// Scripts never make a Response.
JSValue response_never_constructed(JSContext*, JSValueConst, int, JSValueConst*) { return JS_EXCEPTION; }

// The class is registered once per runtime, however many contexts register the constructor.
void register_response_runtime_class(JSRuntime* rt) {
  if (JS_IsRegisteredClass(rt, response_class_id())) return;
  JSClassDef def{};
  def.class_name = "Response";
  def.finalizer = finalize_response_object;
  JS_NewClass(rt, response_class_id(), &def);
}

// The data as text the JSON parser can stop in: buffered data with a zero after its end.
tool::chars terminated_text(html::request& r, tool::array<uint8_t>& copy) {
  tool::bytes data = r.data_bytes();
  // The zero cannot be put behind a mapped file's bytes, so they are copied: 10 bytes give a copy
  // of 11 and a text of length 10.
  if (r.mapped.data) {
    copy.reserve(data.length + 1);
    copy.assign(data);
    copy.push(0);
    return tool::chars(reinterpret_cast<const char*>(copy.data()), data.length);
  }
  size_t n = r.data.length();
  // The buffer grows only when it is full: with 10 bytes in a capacity of 10, room for 11 is
  // reserved; with a capacity of 16 nothing moves.
  if (r.data.capacity() <= n && !r.data.reserve(n + 1)) throw std::bad_alloc();
  // Written behind the last byte without changing the array's length, so the other readers still
  // see the data as it was received.
  r.data.data()[n] = 0;
  return tool::chars(reinterpret_cast<const char*>(r.data.data()), n);
}

}  // namespace

html::request* response_request_of(JSValueConst v) {
  return response_id ? static_cast<html::request*>(JS_GetOpaque(v, response_id)) : nullptr;
}

// The derived type is stored in the request, so later readers of its content_type see it as if the
// loader had named it.
tool::string response_mime_type(html::request& r) {
  if (r.content_type.is_empty()) r.content_type = tool::mime_type_of(r.get_effective_url());
  return r.content_type;
}

JSValue response_array_buffer(JSContext* ctx, const html::request& r) { return xcontext(ctx).wrap_bytes(r.data_bytes()); }

// The copy is declared here so that it outlives the parsing. The final URL is passed as the source
// name that syntax errors show.
JSValue response_json(JSContext* ctx, html::request& r) {
  tool::array<uint8_t> copy;
  tool::chars text = terminated_text(r, copy);
  static const char empty_text = 0;
  // Without data the start pointer may be null, so the parser gets a static zero byte instead;
  // empty input is not valid JSON and ends in a syntax error.
  return JS_ParseJSON(ctx, text.length ? text.start : &empty_text, text.length, r.real_url.c_str());
}

// Data without a charset is read as UTF-8.
JSValue response_text(JSContext* ctx, const html::request& r) {
  tool::bytes data = r.data_bytes();
  tool::ustring decoded = r.charset.is_empty() ? tool::ustring::construct_utf8(data) : tool::decode_to_wide(data, r.charset);
  return wstring_to_js(ctx, decoded);
}

JSValue new_response_object(JSContext* ctx, html::request* r) {
  JSValue obj = JS_NewObjectClass(ctx, int(response_class_id()));
  if (JS_IsException(obj)) throw exec_exception();
  // The reference is taken only after the object was made, so a failed allocation leaves the
  // request's count as it was.
  r->add_ref();
  JS_SetOpaque(obj, r);
  return obj;
}

// The Response is released on return, but a script that stored it keeps it, and with it the
// request, alive.
bool call_with_native_object(JSContext* ctx, JSValueConst fn, html::request* r) {
  hvalue argument = hvalue::adopt(new_response_object(ctx, r));
  JSValueConst argv[] = {argument.get()};
  hvalue result = hvalue::adopt(JS_Call(ctx, fn, JS_UNDEFINED, 1, argv));
  // Requested before the exception test, so jobs the function queued still get their run when it
  // threw.
  xcontext(ctx).request_job_pump();
  // This test must precede JS_ToBool, which answers -1 for an exception, and that would convert to
  // true.
  if (JS_IsException(result.get())) throw exec_exception();
  return JS_ToBool(ctx, result.get());
}

void register_response_class(JSContext* ctx) {
  register_response_runtime_class(JS_GetRuntime(ctx));
  // Request's prototype is read from this context, so register_request_class has to run in it
  // first.
  hvalue request_proto = hvalue::adopt(JS_GetClassProto(ctx, request_class_id()));
  define_global_class(ctx, response_class_id(), "Response", response_never_constructed, response_members, request_proto.get());
}

}  // namespace qjs
