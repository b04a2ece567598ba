// Image objects carry a payload of their own, so that binding a URL to the image names it
// without touching the shared native image.
#include "xdomjs/values/image_object.h"

#include "xdomjs/runtime/dom_classes.h"

namespace qjs {

JSValue new_image_object(JSContext* ctx, gool::image* img, const tool::string& url) {
  if (!img) return JS_NULL;
  tool::handle<image_payload> payload(new image_payload);
  payload->url = url;
  payload->image = img;
  return new_dom_object(ctx, dom_class::image, payload.ptr());
}

image_payload* image_of(JSValueConst v) { return static_cast<image_payload*>(payload_of(v, dom_class::image)); }

}  // namespace qjs
