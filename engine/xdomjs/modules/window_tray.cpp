// The Window members that ask for the user: "requestAttention" flashes the window, "trayIcon"
// keeps its notification-area icon. Clicks on the icon reach the document as window events.
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/text_args.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"
#include "xdomjs/values/image_object.h"

namespace qjs::window_member {
namespace {

constexpr int flash_stop = 0, flash_button = 1, flash_caption_and_button = 2;

// Either part is enough for an icon, an image or a tooltip text. With neither, the answer is null
// and the view is not called, so an icon set earlier stays as it was.
JSValue set_tray_icon(JSContext* ctx, html::view& v, JSValueConst options) {
  html::view::tray_icon_params p;
  xcontext xc(ctx);
  hvalue image = xc.get_prop(options, "image");
  if (image_payload* payload = image.is_empty() ? nullptr : image_of(image.get())) p.image = payload->image;
  p.tooltip = xc.get_wstring_prop(options, "text", u"");
  if (!p.image && p.tooltip.is_empty()) return JS_NULL;
  return JS_NewBool(ctx, v.set_tray_icon(p));
}

// Answers left, top, width and height in that order, not the right and bottom edges; null when the
// view reports no rectangle.
JSValue tray_icon_place(JSContext* ctx, html::view& v) {
  gool::rect place;
  if (!v.get_tray_icon_rect(place)) return JS_NULL;
  tool::array<int32_t> items;
  for (int32_t n : {place.left, place.top, place.width(), place.height()}) items.push(n);
  return xcontext(ctx).int_array_to_js(items);
}

}  // namespace

JSValue request_attention(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  tool::string how = text_arg(ctx, argc, argv, 0);
  // "info" is matched as a prefix, so "information" flashes the button too, while "alert" must
  // match exactly: "alerts" falls through to flash_stop, as does any other word.
  int kind = how.to_slice().starts_with(tool::chars("info")) ? flash_button
             : how == "alert"                                 ? flash_caption_and_button
                                                              : flash_stop;
  return JS_NewBool(ctx, v->flash_window(kind));
}

// The type of the argument picks the action: an object sets the icon, a string is a command, and
// anything else, like an unknown command, gives null.
JSValue tray_icon(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  JSValueConst what = arg_at(argc, argv, 0);
  if (JS_IsObject(what)) return set_tray_icon(ctx, *v, what);
  if (!JS_IsString(what)) return JS_NULL;
  tool::string word = js_to_string(ctx, what);
  if (word == "remove") {
    // The answer is true whether or not there was an icon to remove.
    v->remove_tray_icon();
    return JS_TRUE;
  }
  return word == "place" ? tray_icon_place(ctx, *v) : JS_NULL;
}

}  // namespace qjs::window_member
