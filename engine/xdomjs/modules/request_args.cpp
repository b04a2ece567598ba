// The reader of request arguments, the body conversion and the header conversions. Keys are
// taken whole: a key cut short would send another header or field than the script named.
#include "xdomjs/modules/request_args.h"

#include "html/dom/document.h"
#include "html/markup/multipart_writer.h"
#include "tool/os/paths.h"
#include "tool/url/mime_types.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/own_properties.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/uv/xuv-fs/file_class.h"

namespace qjs {
namespace {

// JS_GetOpaque gives null for a value of another class or for no object at all, so this call
// doubles as the test for a File.
uv::file* body_file_of(JSValueConst v) { return static_cast<uv::file*>(JS_GetOpaque(v, uv::handle_class_id<uv::file>())); }

// The File's path; empty once it was closed.
tool::ustring body_file_path(JSContext* ctx, const uv::file& f) {
  return JS_IsString(f.path) ? js_to_wstring(ctx, f.path) : tool::ustring();
}

// Integer-like keys come out as their digits, so member 0 gives "0". This reader serves the form
// fields, which are wide text; key_utf8 serves the header names.
tool::ustring key_text(JSContext* ctx, JSAtom key) {
  hvalue name = hvalue::adopt(JS_AtomToString(ctx, key));
  return js_to_wstring(ctx, name.get());
}

tool::string key_utf8(JSContext* ctx, JSAtom key) {
  hvalue name = hvalue::adopt(JS_AtomToString(ctx, key));
  return js_to_string(ctx, name.get());
}

// The path is empty for a closed File, which fails here with the same error as a file that does
// not open. The throw comes before the callers add anything from the file to the request.
void open_body_file(tool::mm_file& contents, const tool::ustring& path) {
  if (path.is_empty() || !contents.open(path, false)) throw om::type_error("cannot open the file");
}

// The member holds its own reference to the value, so the list stays valid through the two passes
// of set_form_body even if the script object changes meanwhile.
struct body_member {
  tool::ustring key;
  hvalue value;
};

// Each property is read once into the list, so a getter on the object runs a single time and the
// search for Files sees the same values that are sent.
tool::array<body_member> own_members(JSContext* ctx, JSValueConst obj) {
  tool::array<body_member> out;
  bool read = for_each_own_property(ctx, obj, [&](JSAtom key, JSValue v) {
    out.push(body_member{key_text(ctx, key), hvalue::adopt(v)});
    return true;
  });
  // The callback never stops the walk, so false means that reading the object failed in the
  // engine; exec_exception passes that failure on.
  if (!read) throw exec_exception();
  return out;
}

// The part carries the file's name with its extension but not its folder, and a content type
// derived from the path.
void add_file_part(html::multipart_writer& w, JSContext* ctx, const body_member& m, const uv::file& f) {
  tool::ustring path = body_file_path(ctx, f);
  tool::mm_file contents;
  open_body_file(contents, path);
  tool::path_parts parts = tool::split_path(path);
  tool::string type = tool::mime_type_of(tool::string::construct_from_wide(path));
  w.add_file(m.key, tool::bytes(contents.data, contents.size), parts.file_name + parts.extension.to_slice(), type);
}

// Members keep their order, and undefined ones are left out: {a: "1", b: undefined, c: file} gives
// the field "a" and then the file part "c".
void set_multipart_body(JSContext* ctx, html::request* r, const tool::array<body_member>& members) {
  html::multipart_writer w(r);
  for (const body_member& m : members) {
    if (JS_IsUndefined(m.value.get())) continue;
    if (uv::file* f = body_file_of(m.value.get()))
      add_file_part(w, ctx, m, *f);
    else
      w.add_field(m.key, js_to_wstring(ctx, m.value.get()));
  }
}

// A single File among the members turns the whole body into multipart data; without one they
// become request parameters. {q: "x", n: undefined} gives the one parameter "q". Parameters are
// pushed behind those the request already has, which matters when a Request object is used again.
void set_form_body(JSContext* ctx, html::request* r, JSValueConst obj) {
  tool::array<body_member> members = own_members(ctx, obj);
  for (const body_member& m : members)
    if (body_file_of(m.value.get())) return set_multipart_body(ctx, r, members);
  for (const body_member& m : members)
    if (!JS_IsUndefined(m.value.get())) r->parameters.push({m.key, js_to_wstring(ctx, m.value.get())});
}

// The loaders send the byte buffer, and a mapped body left in place would read back as the
// response's data when the answer has none: the file's bytes are copied.
void set_file_body(JSContext* ctx, html::request* r, const uv::file& f) {
  tool::ustring path = body_file_path(ctx, f);
  tool::mm_file contents;
  open_body_file(contents, path);
  r->append_body(tool::bytes(contents.data, contents.size));
}

// A Request object yields its own request, not a copy, so an init applied afterwards changes what
// that object shows too. A string is resolved against the document's base URL, or taken as written
// when the context has no document.
tool::handle<html::request> request_for_resource(JSContext* ctx, JSValueConst resource) {
  if (html::request* known = request_of(resource)) return tool::handle<html::request>(known);
  if (!JS_IsString(resource)) throw om::type_error("wrong input");
  js_utf8 text(ctx, resource);
  html::document* d = xcontext(ctx).get_document();
  tool::string url = d ? tool::url::resolve(d->get_base_url().compose(), text.get()) : tool::string(text.get());
  return tool::handle<html::request>(new html::request(url, html::request::raw_data));
}

// Only the letters a to z change, whatever the locale: "post" becomes "POST", and other bytes stay
// as they are.
tool::string upper_ascii(tool::string text) {
  for (char& c : text.target())
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// The headers are replaced as a whole, so an init without "headers" clears those a reused request
// had. The cache mode can only switch no_cache on; another mode leaves the flag alone.
void apply_init(JSContext* ctx, html::request* r, JSValueConst init) {
  xcontext x(ctx);
  hvalue method = x.get_prop(init, "method");
  r->method = method.is_empty() ? tool::string("GET") : upper_ascii(js_to_string(ctx, method.get()));
  hvalue headers = x.get_prop(init, "headers");
  r->request_headers = headers_from_object(ctx, headers.get());
  hvalue cache = x.get_prop(init, "cache");
  if (JS_IsString(cache.get())) {
    js_utf8 mode(ctx, cache.get());
    if (mode.get() == tool::chars("no-cache") || mode.get() == tool::chars("reload")) r->no_cache = 1;
  }
  hvalue body = x.get_prop(init, "body");
  set_request_body(ctx, r, body.get());
}

}  // namespace

// The request is attached to the script object last, so an init that throws leaves that object
// without a request. An init that is not an object is ignored.
tool::handle<html::request> read_request_args(JSContext* ctx, JSValueConst self, JSValueConst resource, JSValueConst init) {
  tool::handle<html::request> r = request_for_resource(ctx, resource);
  if (JS_IsObject(init)) apply_init(ctx, r.ptr(), init);
  if (JS_IsObject(self)) attach_request(self, r.ptr());
  return r;
}

// The order of the tests matters: buffers and Files are objects too, and would be sent as form
// members if the plain object test came first. Null, numbers and booleans match no branch and end
// in the type error, while undefined means no body.
void set_request_body(JSContext* ctx, html::request* r, JSValueConst body) {
  if (JS_IsUndefined(body)) return;
  if (JS_IsString(body)) {
    js_utf8 text(ctx, body);
    r->append_body(tool::bytes(reinterpret_cast<const uint8_t*>(text.get().start), text.get().length));
  } else if (js_is_byte_buffer(ctx, body)) {
    r->append_body(js_to_bytes(ctx, body));
  } else if (uv::file* f = body_file_of(body)) {
    set_file_body(ctx, r, *f);
  } else if (JS_IsObject(body)) {
    set_form_body(ctx, r, body);
  } else {
    throw om::type_error("unsupported request body type");
  }
}

html::header_map headers_from_object(JSContext* ctx, JSValueConst v) {
  html::header_map out;
  if (JS_IsUndefined(v) || JS_IsNull(v)) return out;
  if (!JS_IsObject(v)) throw om::type_error("not an object");
  bool read = for_each_own_property(ctx, v, [&](JSAtom key, JSValue value) {
    // The value is adopted before the conversions, so its reference is dropped even when one of
    // them throws.
    hvalue held = hvalue::adopt(value);
    out.set(html::header_name(key_utf8(ctx, key)), js_to_string(ctx, held.get()));
    return true;
  });
  if (!read) throw exec_exception();
  return out;
}

JSValue headers_to_object(JSContext* ctx, const html::header_map& headers) {
  hvalue obj = hvalue::adopt(JS_NewObject(ctx));
  if (JS_IsException(obj.get())) throw exec_exception();
  for (const auto& h : headers.items()) {
    tool::chars name = h.key.text;
    hvalue value = hvalue::adopt(JS_NewStringLen(ctx, h.val.c_str(), h.val.length()));
    hatom atom = hatom::adopt(JS_NewAtomLen(ctx, name.start, name.length));
    // JS_SetProperty consumes the reference it gets, on failure too, so it is given a duplicate
    // and the holder releases its own.
    if (JS_SetProperty(ctx, obj.get(), atom.id(), value.dup(ctx)) < 0) throw exec_exception();
  }
  return obj.dup(ctx);
}

}  // namespace qjs
