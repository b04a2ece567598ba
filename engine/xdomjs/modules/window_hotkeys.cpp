// The Window members of system-wide hot keys: "addHotKeyHandler" registers a combination with
// the window layer under the next id of the view's hot-key table, "removeHotKeyHandler" lets it
// go. The view calls the function when the combination is pressed, whichever program has the
// focus.
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/modules/hotkey_names.h"
#include "xdomjs/modules/window_members.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs::window_member {

JSValue add_hotkey_handler(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  JSValueConst callback = arg_at(argc, argv, 1);
  if (!JS_IsFunction(ctx, callback)) throw om::type_error("callback function");
  tool::string name = js_to_string(ctx, arg_at(argc, argv, 0));
  hotkey_combination combination;
  if (const char* refused = parse_hotkey_name(name.to_slice(), combination)) throw om::type_error(refused);
  auto k = v->add_hotkey(combination.key_code, combination.modifiers, js_to_value(ctx, callback));
  k->registration = v->register_hotkey(k->id, k->key_code, k->modifiers);
  if (!k->registration) {
    v->remove_hotkey(k->id);
    throw om::type_error("hotkey rejected");
  }
  return JS_NewUint32(ctx, k->id);
}

JSValue remove_hotkey_handler(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  tool::handle<html::view> v(window_of(self));
  uint32_t id = argc > 0 && !JS_IsUndefined(argv[0]) ? uint32_t(js_to_int(ctx, argv[0])) : 0;
  auto k = v->find_hotkey(id);
  if (!k) return JS_FALSE;
  v->remove_hotkey(id);
  v->unregister_hotkey(k->registration);
  return JS_TRUE;
}

}  // namespace qjs::window_member
