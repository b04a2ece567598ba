// The Window object's payload is a weak link to its view: the view holds the object through
// its word, and a strong link back would keep both alive.
#include "xdomjs/modules/window_object.h"

#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/script_word.h"

namespace qjs {
namespace {

class window_link : public tool::resource {
public:
  explicit window_link(html::view* v) : view(v) {}
  tool::weak_handle<html::view> view;
};

}  // namespace

JSValue window_to_js(JSContext* ctx, html::view* v) {
  if (!v) return JS_NULL;
  if (!v->window_object.get()) {
    tool::handle<window_link> link(new window_link(v));
    JSValue obj = new_dom_object(ctx, dom_class::window, link.ptr());
    if (JS_IsException(obj)) return obj;
    store_object(v->window_object, obj);
  }
  return stored_object(ctx, v->window_object);
}

bool is_window_object(JSValueConst v) {
  return JS_IsObject(v) && JS_GetClassID(v) == class_id_of(dom_class::window);
}

bool bind_window_object(JSContext* ctx, JSValueConst obj, html::view* v) {
  if (!v || !is_window_object(obj) || payload_of(obj, dom_class::window) || v->window_object.get()) return false;
  tool::handle<window_link> link(new window_link(v));
  link->add_ref();
  JS_SetOpaque(obj, link.ptr());
  store_object(v->window_object, JS_DupValue(ctx, obj));
  return true;
}

void drop_window_object(html::view* v) {
  if (v) v->window_object.clear();
}

html::view* view_of_window(JSValueConst v) {
  auto* link = static_cast<window_link*>(payload_of(v, dom_class::window));
  return link ? link->view.ptr() : nullptr;
}

}  // namespace qjs
