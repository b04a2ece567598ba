// bindImage: the document's image table under a URL resolved against the document, so that
// style and markup references to the URL use an image a script made.
#include "html/dom/image_rec.h"
#include "tool/url/url.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/document_class.h"
#include "xdomjs/runtime/document_members.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::document_member {

JSValue bind_image(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  html::document* d = document_of_this(ctx, self);
  tool::string given = js_to_string(ctx, arg_at(argc, argv, 0));
  tool::string key = tool::url::combine(d->get_document_url().to_slice(), given.to_slice());
  JSValueConst image = arg_at(argc, argv, 1);
  if (argc < 2 || JS_IsUndefined(image)) {
    int64_t at = d->image_records.get_index(key);
    html::image_rec* rec = at >= 0 ? d->image_records.value_at(at).ptr() : nullptr;
    return rec ? new_image_object(ctx, rec->image.ptr(), key) : JS_NULL;
  }
  if (JS_IsNull(image)) return JS_NewBool(ctx, d->image_records.remove(key));
  image_payload* payload = image_of(image);
  if (!payload || !payload->image) return JS_FALSE;
  payload->url = given;
  html::document::make_image_record(d->image_records, key, payload->image.ptr());
  return JS_TRUE;
}

}  // namespace qjs::document_member
