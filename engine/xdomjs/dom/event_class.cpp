// The Event class's registration and its constructor: a script-made event is a new native event
// of the group its type names (mouse, key or behavior), held by its proxy as its copy.
#include "xdomjs/dom/event_class.h"

#include <windows.h>

#include "api/key_codes.h"
#include "html/view/event_behavior.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/event_names.h"
#include "html/view/key_names.h"
#include "tool/unicode/utf16.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/dom/event_members.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// An option present unless undefined; a getter that throws ends the construction.
hvalue read_option(JSContext* ctx, JSValueConst options, const char* name) {
  // Options that are not an object, such as undefined, null or a number, count as having no
  // members, so the second argument may be left out.
  if (!JS_IsObject(options)) return {};
  hvalue v = hvalue::adopt(JS_GetPropertyStr(ctx, options, name));
  if (JS_IsException(v.get())) throw exec_exception();
  // An explicit undefined equals a missing option, but null is a present value: {detail: null}
  // carries a null payload.
  return JS_IsUndefined(v.get()) ? hvalue() : v;
}

// Goes by script truthiness, so the string "false" turns the option on. JS_ToBool gives -1 on
// failure, which the comparison with 0 takes as off.
bool bool_option(JSContext* ctx, JSValueConst options, const char* name) {
  hvalue v = read_option(ctx, options, name);
  return !v.is_empty() && JS_ToBool(ctx, v.get()) > 0;
}

// The reader returns false when the script value cannot be converted, and the refusal text then
// becomes the script's TypeError. An exception thrown by the option's getter is not replaced,
// since read_option throws before the reader runs.
template <class Read>
void converted_option(JSContext* ctx, JSValueConst options, const char* name, const char* refusal, Read read) {
  hvalue v = read_option(ctx, options, name);
  if (v.is_empty()) return;
  if (!read(v.get())) {
    // The failed conversion left its own exception pending. Taking it clears the context for the
    // new error, and the taken value is owned here, so it must be freed.
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error(refusal);
  }
}

// The bits are the ones the key getters in event_members.cpp test; ctrlKey with shiftKey adds 0x3.
void key_state_options(JSContext* ctx, JSValueConst options, html::event& e) {
  static constexpr struct {
    const char* name;
    int bit;
  } bits[] = {{"ctrlKey", 0x1}, {"shiftKey", 0x2}, {"altKey", 0x4}, {"metaKey", 0x10}};
  for (const auto& b : bits)
    if (bool_option(ctx, options, b.name)) e.flags |= b.bit;
}

// Both "button" and "buttons" write the same field, and "buttons" is read second, so it wins when
// both are given.
tool::handle<html::event> mouse_event(JSContext* ctx, int code, JSValueConst options) {
  tool::handle<html::event_mouse> e(new html::event_mouse(nullptr, code));
  e->set_cancelable(false);
  key_state_options(ctx, options, *e);
  converted_option(ctx, options, "button", "int expected", [&](JSValueConst v) {
    int32_t n = 0;
    if (JS_ToInt32(ctx, &n, v)) return false;
    // A button index becomes a one-bit mask: 0 gives 1 and 2 gives 4. The remainder keeps the
    // shift below 32, beyond which it would be undefined, so -1 lands on bit 31.
    e->buttons = 1u << (uint32_t(n) % 32);
    return true;
  });
  converted_option(ctx, options, "buttons", "int expected", [&](JSValueConst v) {
    int32_t n = 0;
    if (JS_ToInt32(ctx, &n, v)) return false;
    e->buttons = uint32_t(n);
    return true;
  });
  // Read as numbers, and not kept: a made event has no place on the screen.
  for (const char* name : {"screenX", "screenY", "clientX", "clientY"})
    converted_option(ctx, options, name, "number expected", [&](JSValueConst v) {
      double d = 0;
      // Only a conversion that throws is refused, as for a Symbol; text such as "abc" converts to
      // NaN and passes.
      return JS_ToFloat64(ctx, &d, v) == 0;
    });
  return e;
}

// The first key code from 1 upward whose plain name is the text.
int32_t key_code_named(tool::chars name) {
  for (int32_t code = 1; code <= 349; ++code)
    if (const char* n = html::key_name_of(code); n && tool::chars(n) == name) return code;
  // An unknown name does not throw: the event gets key code 0.
  return 0;
}

// Code 2 is the character event and takes its code point from "key"; codes 0 and 1 take a key code
// from "code". The "key" option is read for all of them, so its getter runs even where the value
// goes unused.
tool::handle<html::event> key_event(JSContext* ctx, int code, JSValueConst options) {
  tool::handle<html::event_key> e(new html::event_key(nullptr, code));
  key_state_options(ctx, options, *e);
  hvalue key = read_option(ctx, options, "key");
  if (code == 2) {
    if (!key.is_empty()) {
      tool::ustring text = js_to_wstring(ctx, key.get());
      tool::wchars rest = text.to_slice();
      // Only the first code point counts: "abc" stores 97.
      e->key_code = int32_t(tool::utf16_next(rest));
    }
  } else if (code == 0 || code == 1) {
    hvalue name = read_option(ctx, options, "code");
    if (!name.is_empty()) e->key_code = key_code_named(js_to_string(ctx, name.get()).to_slice());
  }
  return e;
}

tool::handle<html::event> behavior_event(tool::wchars type, int code, const html::parsed_event_name& parsed) {
  tool::handle<html::event_behavior> e(new html::event_behavior(nullptr, code));
  // A custom event without a parsed name keeps the whole type text as its behavior name.
  if (code == html::event_behavior::type_custom) e->behavior_name = parsed.event_name.is_empty() ? tool::ustring(type) : parsed.event_name;
  e->set_bubbles(0);
  e->set_cancelable(false);
  return e;
}

JSValue construct_event(JSContext* ctx, JSValueConst new_target, int argc, JSValueConst* argv) {
  return binding_call(ctx, [&] {
    JSValueConst type = arg_at(argc, argv, 0);
    // Tested before any conversion, so a number or an object with a toString method is refused.
    if (!JS_IsString(type)) throw om::type_error("expecting event type name");
    JSValueConst options = arg_at(argc, argv, 1);
    tool::ustring text = js_to_wstring(ctx, type);
    html::parsed_event_name parsed = html::parse_event_name(text.to_slice());
    // A parsed code of -1 must not reach the event constructors as a type, so it becomes 0.
    int code = parsed.code == -1 ? 0 : parsed.code;
    tool::handle<html::event> e;
    switch (parsed.group) {
      case html::event_group::mouse: e = mouse_event(ctx, code, options); break;
      case html::event_group::key: e = key_event(ctx, code, options); break;
      case html::event_group::behavior: e = behavior_event(text.to_slice(), code, parsed); break;
      default: throw om::type_error("unsupported event type");
    }
    e->name = parsed.name_space;
    tool::handle<html::event_proxy> p(new html::event_proxy());
    // The proxy must hold the event before the two setters below, which work through it.
    p->hold(e);
    // These options can only switch a flag on; when false or missing, the flag stays as the
    // event's maker left it.
    if (bool_option(ctx, options, "bubbles")) p->set_bubbles(1);
    if (bool_option(ctx, options, "cancelable")) p->set_cancelable(true);
    hvalue payload = read_option(ctx, options, "detail");
    // "data" is consulted only when "detail" is missing or undefined, so {detail: 1, data: 2}
    // carries 1.
    if (payload.is_empty()) payload = read_option(ctx, options, "data");
    if (!payload.is_empty()) e->set_data(js_to_value(ctx, payload.get()));
    // Taking the prototype from new.target gives instances of a script class that extends Event
    // that class's own prototype.
    hvalue proto = hvalue::adopt(JS_GetPropertyStr(ctx, new_target, "prototype"));
    if (JS_IsException(proto.get())) throw exec_exception();
    return new_event_object(ctx, proto.get(), p.ptr());
  });
}

// Down now; the lock keys also when toggled on.
JSValue key_state(JSContext* ctx, JSValueConst, int argc, JSValueConst* argv) {
  tool::string name = argc > 0 ? js_to_string(ctx, argv[0]) : tool::string();
  int32_t code = html::key_code_by_name(name.to_slice());
  unsigned vk = code ? engine_api::virtual_key_of(int16_t(code)) : 0;
  if (!vk) return JS_FALSE;
  SHORT state = GetKeyState(int(vk));
  bool lock = vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
  // GetKeyState sets the high bit while the key is down, which makes the SHORT negative, and the
  // low bit while it is toggled. State 1 is therefore true for Caps Lock and false for a letter
  // key.
  return JS_NewBool(ctx, state < 0 || (lock && (state & 1)));
}

}  // namespace

void register_event(JSContext* ctx) {
  int count = 0;
  const JSCFunctionListEntry* members = event_members(count);
  make_class_prototype(ctx, dom_class::event, dom_class::count, members, count);
  JSValueConst ctor = make_class_constructor(ctx, dom_class::event, "Event", construct_event,
                                             JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // JS_DefinePropertyValueStr consumes the value it gets and ctor is only borrowed, hence the
  // duplicate. Both names refer to one function object, so keyState below is reachable through
  // either.
  JS_DefinePropertyValueStr(ctx, global.get(), "CustomEvent", JS_DupValue(ctx, ctor),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
  JS_DefinePropertyValueStr(ctx, ctor, "keyState", JS_NewCFunction(ctx, key_state, "keyState", 1),
                            JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
}

}  // namespace qjs
