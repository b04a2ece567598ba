// The Image class table: the getters, the static makers, and the link by which native images
// find their script objects.
#include "xdomjs/values/image_class.h"

#include "gool/image.h"
#include "tool/containers/array.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/byte_buffers.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_compose.h"
#include "xdomjs/values/image_members.h"
#include "xdomjs/values/image_object.h"
#include "xdomjs/values/value_classes.h"

namespace qjs {
namespace {

// Turns the null that image_of gives for a value of another class into a thrown type error, so the
// getters built on it need no check of their own. The payload it returns can still hold no native
// image, which callers that touch the image must test.
image_payload& image_payload_of_this(JSValueConst self) {
  image_payload* p = image_of(self);
  if (!p) throw om::type_error("Image expected");
  return *p;
}

// Width, height and size all read through here, so they agree with each other, and an Image
// without a native image reports a default size instead of throwing.
gool::size native_size_of(JSValueConst self) {
  image_payload& p = image_payload_of_this(self);
  return p.image ? p.image->get_size() : gool::size();
}

JSValue image_src(JSContext* ctx, JSValueConst self) {
  return xcontext(ctx).wrap_string(image_payload_of_this(self).url.to_slice());
}

JSValue image_width(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, native_size_of(self).width); }

JSValue image_height(JSContext* ctx, JSValueConst self) { return JS_NewInt32(ctx, native_size_of(self).height); }

JSValue image_size(JSContext* ctx, JSValueConst self) {
  gool::size s = native_size_of(self);
  return new_size_object(ctx, {float(s.width), float(s.height)});
}

// An Image without a native image is looked up as format_unknown, so the script gets whatever name
// gool has for that format rather than an error.
JSValue image_packaging(JSContext* ctx, JSValueConst self) {
  image_payload& p = image_payload_of_this(self);
  return JS_NewString(ctx, gool::image::mime_type_of(p.image ? p.image->format : gool::format_unknown));
}

// Script gets null both for empty input, which returns before the decoder runs, and for bytes that
// do not decode, because new_image_object turns a null image into JS_NULL. Image.load differs
// here: it reports an unknown format as a failure.
JSValue image_from_bytes(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::bytes data = js_to_bytes(ctx, arg_at(argc, argv, 0));
  if (data.empty()) return JS_NULL;
  tool::handle<gool::image> img = gool::image::create_from_bytes(data, tool::chars(), xcontext(ctx).get_document());
  return new_image_object(ctx, img.ptr(), tool::string());
}

// Follows the hook's convention of a success flag plus an out value: on false, *out holds the
// exception marker. A null image counts as success, with JS_NULL in *out.
bool native_image_object(JSContext* ctx, gool::image* img, JSValue* out) {
  *out = new_image_object(ctx, img, tool::string());
  return !JS_IsException(*out);
}

}  // namespace

// The cast is valid only after is_bitmap has answered yes. The pointer is borrowed from the
// payload, so it lasts only while something still holds the image.
gool::bitmap* bitmap_of_this(JSContext*, JSValueConst self) {
  image_payload& p = image_payload_of_this(self);
  return p.image && p.image->is_bitmap() ? static_cast<gool::bitmap*>(p.image.ptr()) : nullptr;
}

// Each call builds a fresh payload with an empty URL, so wrapping one native image twice gives two
// payloads that share its pixels.
JSValue xcontext::wrap_image(tool::handle<gool::image> img) { return new_image_object(ctx_, img.ptr(), tool::string()); }

void register_image_class(JSContext* ctx, JSValueConst namespace_object) {
  static const JSCFunctionListEntry members[] = {
      entry::string_property("[Symbol.toStringTag]", "Image", JS_PROP_CONFIGURABLE),
      entry::getter("src", guarded_getter<image_src>),
      entry::getter("width", guarded_getter<image_width>),
      entry::getter("height", guarded_getter<image_height>),
      entry::getter("size", guarded_getter<image_size>),
      entry::getter("packaging", guarded_getter<image_packaging>),
      entry::method("colorAt", 2, guarded<image_color_at>),
      entry::method("update", 2, guarded<image_update>),
      entry::method("compose", 8, image_compose),
      entry::method("toBytes", 2, guarded<image_to_bytes>),
      entry::method("crop", 4, guarded<image_crop>),
  };
  // QuickJS can create function properties lazily from such entries, so the table needs static
  // storage that outlives this call.
  static const JSCFunctionListEntry statics[] = {
      entry::method("fromBytes", 1, guarded<image_from_bytes>),
      entry::method("load", 2, guarded<load_image>),
  };
  make_class_prototype(ctx, dom_class::image, dom_class::count, members, int(std::size(members)));
  JSValueConst ctor = make_class_constructor_on(ctx, namespace_object, "Image", dom_class::image, "Image",
                                                guarded<construct_image>, JS_PROP_CONFIGURABLE);
  JS_SetPropertyFunctionList(ctx, ctor, statics, int(std::size(statics)));
  // The hook is set on the gool::image class, not on a context. One function serves them all
  // because the context arrives as its argument.
  gool::image::set_script_object_hook(native_image_object);
}

}  // namespace qjs
