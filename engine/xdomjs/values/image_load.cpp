// Image.load: a URL (resolved against the document's base URL, as the other loaders do) or a
// Request, loaded through the view. The asynchronous form settles in the context of the
// requesting document, and never once that document is gone.
#include <cstdio>

#include "html/dom/document.h"
#include "html/markup/request.h"
#include "html/view/view.h"
#include "tool/url/url.h"
#include "xdomjs/modules/request_class.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/promise_settling.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/image_object.h"

namespace qjs {
namespace {

// A Request from script is used itself, not copied, so the fields load_image sets afterwards land
// on the script's own object. A value that is neither a Request nor a string is refused instead of
// being converted to text.
tool::handle<html::request> image_request(JSContext* ctx, JSValueConst resource) {
  if (html::request* known = request_of(resource)) return tool::handle<html::request>(known);
  if (!JS_IsString(resource)) throw om::type_error("url or request expected");
  js_utf8 text(ctx, resource);
  html::document* d = xcontext(ctx).get_document();
  // Without a document there is no base URL, so the text is used exactly as given.
  tool::string url = d ? tool::url::combine(d->get_base_url().compose(), text.get()) : tool::string(text.get());
  return tool::handle<html::request>(new html::request(url, html::request::raw_data));
}

// The buffer is large enough for any status: 13 characters of text, at most 11 for a 32-bit number
// with its sign, and the terminator make 25 of 32.
std::string load_failure_text(int32_t status) {
  char text[32];
  std::snprintf(text, sizeof text, "load failure %d", int(status));
  return text;
}

// Null stands for an empty body as well as for bytes no decoder accepts, so both callers report
// the two cases alike as an unknown format.
tool::handle<gool::image> decoded_image(html::request* r, html::document* d) {
  tool::bytes data = r->data_bytes();
  return data.empty() ? nullptr : gool::image::create_from_bytes(data, r->url.to_slice(), d);
}

JSValue loaded_image_object(JSContext* ctx, html::request* r, gool::image* img) {
  return new_image_object(ctx, img, r->url);
}

// Finds the context again from the weakly held requester when the load ends. If the element, its
// document or the context is gone, the promise is left unsettled, as there is no context to settle
// it in.
bool image_load_done(html::request* r, const tool::weak_handle<html::element>& requester, const hvalue& resolve,
                     const hvalue& reject) {
  html::element* e = requester.ptr();
  html::document* d = e ? e->get_owner_document() : nullptr;
  context* c = d ? context_of(d) : nullptr;
  if (!c) return true;
  // Holds the context while the result is built and the promise settled.
  tool::handle<context> keep(c);
  JSContext* ctx = c->engine_context();
  tool::handle<gool::image> img = r->ok ? decoded_image(r, d) : nullptr;
  // Exactly one branch fills this: the Image, or a plain string as the rejection reason. A failed
  // request with status 0 reads "load aborted"; a status of 404 reads "load failure 404".
  JSValue settled;
  if (img)
    settled = loaded_image_object(ctx, r, img.ptr());
  else if (r->ok)
    settled = JS_NewString(ctx, "unknown image format");
  else
    settled = JS_NewString(ctx, r->status ? load_failure_text(r->status).c_str() : "load aborted");
  settle_in_context(*c, settled, img ? resolve : reject);
  return true;
}

// Reports failures by throwing type errors, where the asynchronous form rejects with strings.
// Status 0 has no wording of its own here and gives "load failure 0".
JSValue load_image_sync(JSContext* ctx, html::view* v, html::request* r) {
  if (!v->load_request_sync(r, true) || !r->ok) throw om::type_error(load_failure_text(r->status));
  tool::handle<gool::image> img = decoded_image(r, xcontext(ctx).get_document());
  if (!img) throw om::type_error("Image.load: unknown format");
  return loaded_image_object(ctx, r, img.ptr());
}

JSValue load_image_async(JSContext* ctx, html::view* v, html::request* r) {
  JSValue functions[2];
  hvalue promise = hvalue::adopt(JS_NewPromiseCapability(ctx, functions));
  // Must come before the two functions are adopted, since they are not filled in when creating the
  // promise fails.
  if (JS_IsException(promise.get())) throw exec_exception();
  hvalue resolve = hvalue::adopt(functions[0]), reject = hvalue::adopt(functions[1]);
  // Added before the load starts, so a request that finishes at once still finds its callback. The
  // captured hvalues keep the resolving functions alive until then, while the weak requester does
  // not keep the document alive.
  r->add_callback([requester = r->requester, resolve, reject](html::request* done) {
    return image_load_done(done, requester, resolve, reject);
  });
  v->load_request_async(r);
  return promise.dup(ctx);
}

}  // namespace

JSValue load_image(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::handle<html::request> r = image_request(ctx, arg_at(argc, argv, 0));
  xcontext x(ctx);
  html::view* v = x.get_view();
  if (!v) throw om::type_error("no view to load with");
  // Set before either loader runs, because load_image_async copies the requester into its
  // callback, and that copy is the only way back to the document.
  r->requester = x.get_document();
  r->initiator = x.get_document();
  r->issuing_view = v;
  return JS_ToBool(ctx, arg_at(argc, argv, 1)) ? load_image_sync(ctx, v, r.ptr()) : load_image_async(ctx, v, r.ptr());
}

}  // namespace qjs
