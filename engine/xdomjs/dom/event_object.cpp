/*
 * Wraps native events for script and unwraps them again. Both makers store an html::event_proxy in
 * the object, so script reaches an event through the proxy instead of holding it directly; the two
 * readers go back the same way.
 */
#include "xdomjs/dom/event_object.h"

#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/om_error.h"

namespace qjs {

JSValue make_event_object(JSContext* ctx, html::event& e) {
  tool::handle<html::event_proxy> p(e.script_proxy());
  if (!p || e.get_group() == html::event_group::mouse) {
    p = new html::event_proxy();
    p->attach(&e);
    if (e.get_group() == html::event_group::mouse) p->take_copy();
  }
  return new_dom_object(ctx, dom_class::event, p.ptr());
}

JSValue new_event_object(JSContext* ctx, JSValueConst proto, html::event_proxy* p) {
  JSValue obj = JS_NewObjectProtoClass(ctx, proto, class_id_of(dom_class::event));
  if (JS_IsException(obj)) return obj;
  // The object owns this reference. It is taken after creation succeeded, so the exception path
  // above leaves the proxy's count as it was.
  p->add_ref();
  JS_SetOpaque(obj, static_cast<tool::resource*>(p));
  return obj;
}

html::event_proxy* event_proxy_of(JSValueConst v) {
  return static_cast<html::event_proxy*>(payload_of(v, dom_class::event));
}

html::event* unwrap_event(JSValueConst v) {
  html::event_proxy* p = event_proxy_of(v);
  html::event* e = p ? p->get_event() : nullptr;
  if (!e) throw om::type_error("Event was deleted");
  return e;
}

}  // namespace qjs
