// The script class that an element's style names in "prototype": its instance becomes the
// element's script object and is mounted; a change of class unmounts the old instance first.
// The style hook also delivers the reactor's pending mount and hands the aspects on.
#include "html/dom/document.h"
#include "html/style/style.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/style_declared.h"
#include "xdomjs/runtime/xview.h"

namespace qjs {
namespace {

constexpr const char* missing_class_format = "Cannot find export '%s' class/function in module '%s'";

bool names_class(const tool::string& name) { return !name.is_empty() && name != tool::chars("none"); }

// Whether the object already is an instance of the class: its constructor is the class, or
// bears the declared name.
bool is_instance_of(JSContext* ctx, JSValueConst obj, const tool::string& name, const hvalue* cls) {
  hvalue ctor = hvalue::adopt(JS_GetPropertyStr(ctx, obj, "constructor"));
  if (JS_IsException(ctor.get())) throw exec_exception();
  if (cls) return ctor.same(*cls);
  hvalue ctor_name = hvalue::adopt(JS_GetPropertyStr(ctx, ctor.get(), "name"));
  if (JS_IsException(ctor_name.get())) throw exec_exception();
  return JS_IsString(ctor_name.get()) && js_to_string(ctx, ctor_name.get()) == name;
}

}  // namespace

void xview::on_element_style_resolved(html::element* e, const html::style* old_style) {
  const html::style* now = e->computed_style.ptr();
  bool mount_pending = e->has_script_flag(html::script_flag::mount_pending);
  bool classes = !now->prototype_name.is_empty() || (old_style && !old_style->prototype_name.is_empty());
  html::element::extra_fields* extras = e->extras_if_made();
  bool aspects = !now->aspects.is_empty() || (extras && !extras->applied_aspects.is_empty());
  if (!mount_pending && !classes && !aspects) return;
  if (destroying || now->is_placeholder() || !e->is_connected()) return;
  html::element_handle hold(e);
  if (mount_pending) {
    e->script_flags &= uint16_t(~html::script_flag::mount_pending);
    if (context* c = class_context_of(e)) {
      update_script_flags(*c, e);
      on_element_mount(*c, e, false);
    }
  }
  tool::handle<html::style> current(e->computed_style);
  if (classes) apply_prototype(e, current->prototype_name, old_style ? old_style->prototype_name : tool::string());
  if (aspects) apply_aspects(e, current->aspects);
}

void xview::apply_prototype(html::element* e, const tool::string& name, const tool::string& old_name) {
  context* c = class_context_of(e);
  if (!c) return;
  JSContext* ctx = c->engine_context();
  html::element_handle hold(e);
  if (name != old_name && !old_name.is_empty() && e->script().get()) detach_class(*c, e);
  if (!names_class(name) || e->computed_style->is_placeholder()) return;
  run_reported(*c, [&] {
    hvalue obj = hvalue::adopt(held_script_object(ctx, e));
    if (obj.is_object() && is_instance_of(ctx, obj.get(), name, nullptr)) return;
    hvalue cls = resolve_declared(*c, name, e->computed_style->prototype_url, missing_class_format, false);
    if (cls.is_empty()) return;
    // A name that is a path ("app.Panel") or an alias is not the constructor's own name.
    if (obj.is_object() && is_instance_of(ctx, obj.get(), name, &cls)) return;
    hvalue instance = hvalue::adopt(JS_CallConstructor(ctx, cls.get(), 0, nullptr));
    if (JS_IsException(instance.get())) throw exec_exception();
    link_instance(instance.get(), e);
    rebind_object(ctx, e, instance.get());
    request_update(e, 5);
    on_element_mount(*c, e, true);
  });
}

// The old instance is unmounted and falls back to the plain element (or document) prototype.
void xview::detach_class(context& c, html::element* e) {
  on_element_unmount(c, e);
  JSContext* ctx = c.engine_context();
  run_reported(c, [&] {
    hvalue obj = hvalue::adopt(held_script_object(ctx, e));
    if (!obj.is_object()) return;
    hvalue proto = hvalue::adopt(JS_GetClassProto(ctx, class_id_of(e->is_document() ? dom_class::document : dom_class::element)));
    if (JS_SetPrototype(ctx, obj.get(), proto.get()) < 0) throw exec_exception();
  });
}

void xview::on_element_script_hook(html::element* e) {
  if (!e->script().get() && !e->has_script_flag(html::script_flag::window_listeners)) return;
  context* c = class_context_of(e);
  if (c && e->script().get())
    on_element_unmount(*c, e);
  else
    drop_window_listeners_of(e);
}

}  // namespace qjs
