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

tool::handle<gool::bitmap> bitmap_of_image(JSValueConst v) {
  image_payload* p = image_of(v);
  return p && p->image ? p->image->render_to_bitmap(nullptr, p->image->get_size()) : nullptr;
}

}  // namespace qjs
