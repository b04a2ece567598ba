// The property hooks of Element objects. The own-property hook runs on every read of an element
// object's property that is not an own one (its members live on the prototype), so it answers
// at once for an element without controls.
#include <cstring>

#include "api/passport.h"
#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/style/style.h"
#include "html/view/event_names.h"
#include "xdomjs/modules/asset_class.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/element_class.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/runtime.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// The controls' interfaces, by the control's passport name; a control that supplies a whole
// object for the element answers with that object's own property.
[[gnu::noinline]] int control_own_property(JSContext* ctx, JSPropertyDescriptor* desc, html::element* e, bool styled,
                                           JSAtom atom) {
  html::view* v = xcontext(ctx).get_view();
  if (v && !styled && !e->is_disposed()) e->ensure_style(v);
  if (!e->behaviors) return 0;
  html::element_handle hold(e);
  hvalue found;
  html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
    JSValue supplied = JS_UNDEFINED;
    if (c->supply_script_object(ctx, &supplied)) {
      hvalue object = hvalue::adopt(supplied);
      JSPropertyDescriptor inner;
      int has = JS_GetOwnProperty(ctx, desc ? &inner : nullptr, object.get(), atom);
      if (has <= 0) return false;
      if (desc) {
        found = hvalue::adopt(inner.value);
        JS_FreeValue(ctx, inner.getter);
        JS_FreeValue(ctx, inner.setter);
      } else {
        found = hvalue(JS_TRUE);
      }
      return true;
    }
    return passport_named_asset(ctx, c, v, e, atom, found);
  });
  return found_data_property(ctx, desc, found);
}

// An element whose style gave it no control has none of their properties: most reads end here.
int element_own_property_hook(JSContext* ctx, JSPropertyDescriptor* desc, JSValueConst obj, JSAtom atom) {
  // Only objects of the Element class have the hook: their payload is the element.
  JSClassID id;
  auto* e = static_cast<html::element*>(static_cast<tool::resource*>(JS_GetAnyOpaque(obj, &id)));
  if (!e) return 0;
  bool styled = e->computed_style && !e->computed_style->is_placeholder();
  if (styled && !e->behaviors) return 0;
  return control_own_property(ctx, desc, e, styled, atom);
}

// Defining a handler property of the size or visibility events makes the view send them.
int element_define_hook(JSContext* ctx, JSValueConst obj, JSAtom atom, JSValueConst, JSValueConst, JSValueConst, int) {
  const uint32_t* atoms = runtime::current().atoms;
  uint8_t flag = 0;
  if (atom == atoms[atom_onsizechange] || atom == atoms[atom_on_size_change])
    flag = html::event_target::size_change_listener;
  else if (atom == atoms[atom_onvisibilitychange] || atom == atoms[atom_on_visibility_change])
    flag = html::event_target::visual_state_listener;
  if (flag)
    if (html::element* e = element_of(ctx, obj)) e->listener_flags |= flag;
  return JS_EXOTIC_CONTINUE;
}

// "on" followed by a known event name is present whatever the object holds.
int element_has_hook(JSContext* ctx, JSValueConst, JSAtom atom) {
  const char* name = JS_AtomToCString(ctx, atom);
  if (!name) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    return JS_EXOTIC_CONTINUE;
  }
  size_t length = std::strlen(name);
  bool known = false;
  if (length > 2 && name[0] == 'o' && name[1] == 'n') {
    tool::ustring event = tool::ustring::construct_utf8(
        tool::bytes(reinterpret_cast<const uint8_t*>(name + 2), length - 2));
    known = html::find_event_def(event.to_slice()) != nullptr;
  }
  JS_FreeCString(ctx, name);
  return known ? 1 : JS_EXOTIC_CONTINUE;
}

}  // namespace

const JSClassExoticMethods element_exotic_methods = {
    .get_own_property = element_own_property_hook,
    .get_own_property_names = nullptr,
    .delete_property = nullptr,
    .define_own_property = element_define_hook,
    .has_property = element_has_hook,
    .get_property = nullptr,
    .set_property = nullptr,
};

}  // namespace qjs
