// Listener registration and removal on elements, and on the window for an element that listens
// to the whole view. Every registration answers the element, so that calls chain; a handler is a
// function or an object with a "handleEvent".
#include <algorithm>

#include "html/view/subscription.h"
#include "xdomjs/dom/listener_args.h"
#include "tool/format/format.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/binding_conversions.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xview.h"

namespace qjs::element_member {
namespace {

// Removes, last to first, the subscriptions the test selects.
template <class Test>
void remove_if(html::event_target& target, Test selected) {
  auto& list = target.listeners();
  // The test comes before the decrement, so the unsigned index reaches 0 without wrapping: three
  // entries are visited as 2, 1, 0, an empty list not at all. A removal shifts only entries
  // already visited.
  for (size_t i = list.length(); i-- > 0;) {
    auto* s = dynamic_cast<html::subscription*>(list[i].ptr());
    if (s && selected(*s)) list.remove(i);
  }
}

// The receiver is borrowed, so the returned value needs a reference of its own.
JSValue chained(JSContext* ctx, JSValueConst self) { return JS_DupValue(ctx, self); }

void subscribe(JSContext* ctx, html::element* e, JSValueConst handler, tool::wchars names, tool::wchars selector,
               uint64_t options) {
  html::add_subscriptions(*e, e, js_to_value(ctx, handler), names, selector, options);
}

// "on" and "once": (names, handler) or (names, selector, handler).
JSValue subscribe_named(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv, uint64_t options) {
  // The count alone picks the form: on("click", fn) reads the handler at 1 and leaves the selector
  // empty, on("click", "button", fn) reads the handler at 2 and the selector at 1. An explicit
  // undefined in third place therefore still counts as the handler.
  bool with_selector = argc > 2;
  JSValueConst handler = arg_at(argc, argv, with_selector ? 2 : 1);
  tool::ustring selector = with_selector ? js_to_wstring(ctx, argv[1]) : tool::ustring();
  tool::ustring names = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  if (!is_event_handler(ctx, handler)) refuse_handler(ctx, handler, "");
  subscribe(ctx, e, handler, names.to_slice(), selector.to_slice(), options);
  return chained(ctx, self);
}

// Removes the listeners of each name whose capture flag is the one given, of the handler or,
// when it is none, of any.
void remove_listeners(JSContext* ctx, html::element* e, tool::wchars names, JSValueConst handler, bool capture) {
  // Null, undefined or another value that is no handler switches the handler test off.
  bool any = !is_event_handler(ctx, handler);
  // Names are split at single spaces: "click", two spaces and "keyup" give "click", an empty piece
  // that is skipped, and "keyup". The last piece has no space after it, which empties the rest and
  // ends the loop.
  for (tool::wchars rest = names; !rest.empty();) {
    int64_t space = rest.index_of(u' ');
    tool::wchars name = space < 0 ? rest : rest.head(size_t(space));
    rest = space < 0 ? tool::wchars() : rest.sub(size_t(space) + 1);
    if (name.empty()) continue;
    html::subscription pattern(name);
    remove_if(*e, [&](const html::subscription& s) {
      return (any || same_handler(s, handler)) && s.matches(pattern) && (s.capture != 0) == capture;
    });
  }
}

xview* window_of(JSContext* ctx) {
  html::view* v = xcontext(ctx).get_view();
  return v ? dynamic_cast<xview*>(v) : nullptr;
}

}  // namespace

JSValue add_event_listener(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uint64_t options = argc > 2 ? listener_options(ctx, argv[2]) : 0;
  JSValueConst handler = arg_at(argc, argv, 1);
  tool::ustring names = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  // A null handler means removal: addEventListener("click", null) drops the click listeners with
  // the same capture flag, whatever their handler. Undefined does not take this branch and meets
  // the handler check below.
  if (JS_IsNull(handler)) {
    remove_listeners(ctx, e, names.to_slice(), handler, options & capture_option);
    return chained(ctx, self);
  }
  if (!is_event_handler(ctx, handler)) refuse_handler(ctx, handler, tool::format(" for %s", js_to_string(ctx, arg_at(argc, argv, 0)).c_str()).c_str());
  subscribe(ctx, e, handler, names.to_slice(), tool::wchars(), options);
  return chained(ctx, self);
}

// Only the capture bit of the options counts here, so a listener added with capture has to be
// removed with it.
JSValue remove_event_listener(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  uint64_t options = argc > 2 ? listener_options(ctx, argv[2]) : 0;
  JSValueConst handler = arg_at(argc, argv, 1);
  tool::ustring names = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  remove_listeners(ctx, e, names.to_slice(), handler, options & capture_option);
  return chained(ctx, self);
}

JSValue on(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return subscribe_named(ctx, self, argc, argv, 0);
}

JSValue once(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  return subscribe_named(ctx, self, argc, argv, once_option);
}

JSValue off(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst what = arg_at(argc, argv, 0);
  html::element* e = element_this(ctx, self);
  // A handler is removed whatever its event names and capture flag; a value that is no handler is
  // read as a name.
  if (is_event_handler(ctx, what)) {
    remove_if(*e, [&](const html::subscription& s) { return same_handler(s, what); });
  } else {
    tool::ustring name = js_to_wstring(ctx, what);
    html::remove_subscriptions(*e, name.to_slice());
  }
  return chained(ctx, self);
}

JSValue on_global_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst handler = arg_at(argc, argv, 1);
  tool::ustring names = js_to_wstring(ctx, arg_at(argc, argv, 0));
  html::element* e = element_this(ctx, self);
  if (!is_event_handler(ctx, handler)) refuse_handler(ctx, handler, "");
  xview* w = window_of(ctx);
  context* c = context::of(ctx);
  // Thrown before the flag and the list are touched, so a refused call changes neither.
  if (!w || !c) throw om::type_error("element is not in DOM");
  e->script_flags |= html::script_flag::window_listeners;
  int added = w->add_window_listeners(*c, js_to_value(ctx, handler), names.to_slice(), tool::wchars(), 0);
  auto& list = w->listeners();
  // The new listeners have to be the last in the window's list: with 5 entries after adding 2,
  // entries 3 and 4 get this element as their owner, by which off_global_event finds them. When
  // none was added the loop does not run.
  for (size_t i = list.length() - size_t(added); i < list.length(); ++i) static_cast<html::subscription*>(list[i].ptr())->weak_slot = e;
  return chained(ctx, self);
}

JSValue off_global_event(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst what = arg_at(argc, argv, 0);
  html::element* e = element_this(ctx, self);
  xview* w = window_of(ctx);
  if (!w) return chained(ctx, self);
  // Listeners of several elements can share the window's list, so both tests below begin with this
  // one and leave the other elements' entries alone.
  auto owned = [&](const html::subscription& s) { return s.weak_slot.ptr() == e; };
  if (is_event_handler(ctx, what)) {
    remove_if(*w, [&](const html::subscription& s) { return owned(s) && same_handler(s, what); });
  } else if (JS_IsString(what)) {
    html::subscription pattern(js_to_wstring(ctx, what).to_slice());
    remove_if(*w, [&](const html::subscription& s) { return owned(s) && s.matches(pattern); });
  } else {
    // Reached without an argument or with a value that is neither handler nor string. A number is
    // not turned into a name here, as off would do.
    html::remove_subscriptions_for(*w, e);
  }
  return chained(ctx, self);
}

}  // namespace qjs::element_member
