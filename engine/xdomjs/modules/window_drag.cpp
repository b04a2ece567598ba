// The Window member "performDrag": a drag out of the window started by a script, with data as
// the Clipboard object writes it and an element of the document or an Image as what follows the
// pointer. The window's drag loop runs nested and the call answers once the drop or the cancel
// has happened, with the effect the target performed. The set carries the document's URL, so a
// remote page's drag gives no file list.
#include "html/dom/document.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/clipboard_conversions.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/values/image_object.h"

namespace qjs::window_member {
namespace {

constexpr int32_t copy_effect = 1, move_effect = 2, either_effect = 3;

int32_t allowed_effects(JSContext* ctx, JSValueConst mode) {
  if (!JS_IsString(mode)) return copy_effect;
  tool::string name = js_to_string(ctx, mode);
  if (name == "any") return either_effect;
  return name == "move" ? move_effect : copy_effect;
}

int32_t int_or_zero(JSContext* ctx, JSValueConst v) { return JS_IsUndefined(v) ? 0 : js_to_int(ctx, v); }

JSValue effect_to_js(JSContext* ctx, int32_t effect) {
  if (effect == copy_effect) return JS_NewString(ctx, "copy");
  return effect == move_effect ? JS_NewString(ctx, "move") : JS_NULL;
}

}  // namespace

JSValue perform_drag(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  html::clipboard::data_handle data = clipboard_data_from_object(ctx, v.ptr(), arg_at(argc, argv, 0));
  int32_t effect = allowed_effects(ctx, arg_at(argc, argv, 1));
  JSValueConst source = arg_at(argc, argv, 2);
  gool::point hot_spot{int_or_zero(ctx, arg_at(argc, argv, 3)), int_or_zero(ctx, arg_at(argc, argv, 4))};
  bool dropped = false;
  if (JS_IsObject(source) && is_element_class(JS_GetClassID(source))) {
    html::element_handle e(unwrap_element(ctx, source));
    dropped = v->drag_element(e.ptr(), data.ptr(), effect);
  } else if (tool::handle<gool::bitmap> picture = bitmap_of_image(source)) {
    dropped = v->start_image_drag(data.ptr(), effect, v->get_document(), picture.ptr(), hot_spot);
  }
  return dropped ? effect_to_js(ctx, effect) : JS_NULL;
}

}  // namespace qjs::window_member
