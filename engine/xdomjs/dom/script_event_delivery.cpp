// Script event delivery, in its fixed order. Script calls may change the listener array, close
// the document or dispatch further events: the walk clamps its index to the array at each step,
// holds the subscription it calls, and ends at once when the engine context is gone. Only an
// answer of exactly true marks the event handled; a handled event matches no further listener.
#include "xdomjs/dom/script_event_delivery.h"

#include <algorithm>
#include <cstring>

#include "html/view/subscription.h"
#include "tool/text/ascii.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/class_method_names.h"
#include "xdomjs/runtime/context.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/om_error.h"
#include "xdomjs/runtime/script_proxy.h"
#include "xdomjs/runtime/script_word.h"
#include "xdomjs/runtime/value_conversion.h"

namespace qjs {
namespace {

// The longest method name read as a class event method, in bytes.
constexpr size_t longest_method_name = 259;
// An event with one of these bits set is not offered to the handler property.
constexpr int phase_or_state_bits = html::event::sinking | html::event::handled | html::event::not_available;

// Serves one event on one target. It holds references to the target, context and event, so they
// must outlive run(), which fills self_ and the two event names for the steps it calls.
class delivery {
public:
  delivery(html::event_target& target, context& c, html::event& e, html::element* element, JSValueConst object)
      : target_(target), context_(c), event_(e), element_(element), object_(object) {}

  bool run();

private:
  // From then on js() is null, so this is tested after listener calls before the context is used
  // again.
  bool gone() const { return !context_.engine_context(); }
  JSContext* js() const { return context_.engine_context(); }
  // Whether the call marked the event handled now; calls that fail are reported.
  bool handled_by(const hvalue& result, bool was_handled);
  bool call_listeners();
  bool call_handler_property();
  bool call_class_methods();
  bool call_prototype_methods(JSValueConst proto);
  bool call_method(JSValueConst proto, JSAtom atom, tool::wchars name);
  void drop(html::subscription* s);
  // The object the target's own script side is: the element's, when it has one.
  hvalue target_object() const;
  JSValueConst listener_this(hvalue& made) const;

  html::event_target& target_;
  context& context_;
  html::event& event_;
  html::element* element_;
  JSValueConst object_;  // the script object of a target that is no element
  hvalue self_;
  tool::ustring first_, second_;
  bool stopped_ = false;
};

// A null value counts as set; only an empty holder or undefined does not.
bool is_set(const hvalue& v) { return !v.is_empty() && !JS_IsUndefined(v.get()); }

// Gives undefined for a native handler or a script proxy that is no longer live, and
// call_listeners passes over both.
JSValueConst handler_of(const html::subscription& s) {
  auto* proxy = s.handler.type() == tool::value::t_object ? dynamic_cast<script_proxy*>(s.handler.get_object()) : nullptr;
  return proxy && proxy->is_live() ? proxy->held() : JS_UNDEFINED;
}

// The dispatched element can differ from the target whose listeners are running, so its object is
// used only when the two are the same; otherwise the result is empty.
hvalue delivery::target_object() const {
  if (element_ && static_cast<html::event_target*>(element_) == &target_)
    return hvalue::adopt(stored_object(js(), element_->script()));
  return {};
}

// While listeners run, self_ is filled only for a target that came with its own object. Otherwise
// this is the event target's object, which the caller's made keeps alive for the length of the
// call.
JSValueConst delivery::listener_this(hvalue& made) const {
  if (self_.is_object()) return self_.get();
  made = hvalue::adopt(element_to_js(js(), event_.target.ptr()));
  return made.get();
}

// The type test keeps truthy answers such as 1 or "yes" from marking the event. The result is true
// only when the event went from unhandled to handled, so an earlier mark is not credited to this
// call.
bool delivery::handled_by(const hvalue& result, bool was_handled) {
  if (JS_IsBool(result.get()) && JS_ToBool(js(), result.get())) event_.code |= html::event::handled;
  return event_.is_handled() && !was_handled;
}

// Looks the subscription up again by address, because the call may have shifted the indexes. If
// script has already removed it, nothing happens.
void delivery::drop(html::subscription* s) {
  auto& list = target_.listeners();
  for (size_t k = list.length(); k-- > 0;)
    if (list[k].ptr() == s) {
      list.remove(k);
      return;
    }
}

bool delivery::call_listeners() {
  bool answer = false;
  auto& list = target_.listeners();
  for (size_t i = list.length(); i > 0;) {
    // i is one past the next index. With 5 listeners the first call is for index 4; if it cuts the
    // array to 2, i drops from 4 to 2 and index 1 is next. Listeners appended meanwhile wait for
    // the next event.
    i = std::min(i, list.length());
    if (i-- == 0 || gone()) break;
    tool::handle<html::subscription> s(dynamic_cast<html::subscription*>(list[i].ptr()));
    if (!s) continue;
    // The self_only restriction applies to the behavior group alone; events of other groups pass
    // this test.
    if (s->self_only && event_.get_group() == html::event_group::behavior && !event_.is_for_element(&target_)) continue;
    hvalue handler(handler_of(*s));
    if (!is_set(handler)) continue;
    html::element_handle handler_element;
    if (!event_.find_subscriber_target(*s, handler_element, element_)) continue;
    bool was_handled = event_.is_handled();
    bool failed = false;
    try {
      hvalue made;
      hvalue result;
      if (handler.is_function(js())) {
        result = context_.call_listener(handler.get(), listener_this(made), event_, handler_element.ptr());
      } else {
        // An object listener has its handleEvent looked up at each call, so replacing the method
        // takes effect at once, and the object itself is this.
        hvalue method = hvalue::adopt(JS_GetPropertyStr(js(), handler.get(), "handleEvent"));
        if (JS_IsException(method.get())) throw exec_exception();
        if (!method.is_function(js())) throw om::type_error("handleEvent is not a function");
        result = context_.call_listener(method.get(), handler.get(), event_, handler_element.ptr());
      }
      if (gone()) return false;
      // handled_by stands on the left so that it runs even when answer is already true, since it
      // also sets the handled bit.
      answer = handled_by(result, was_handled) || answer;
    } catch (const exec_exception&) {
      failed = true;
    } catch (const om::error& error) {
      // Turns the native error into a pending script exception, so the report below serves both
      // kinds of failure.
      if (!gone()) JS_FreeValue(js(), error.raise(js()));
      failed = true;
    }
    if (gone()) return false;
    // A listener that failed stays for the next event: one exception must not end the page's work.
    if (failed) context_.report_exception();
    // A once listener is dropped even if its call failed. One that was passed over above stays
    // subscribed.
    if (s->once) drop(s.ptr());
  }
  return answer;
}

bool delivery::call_handler_property() {
  if (first_.is_empty() || (event_.code & phase_or_state_bits)) return false;
  // An element's handler property answers only events aimed at that element, not those passing
  // through from others. A target with its own script object is exempt.
  if (!JS_IsObject(object_) && !event_.is_for_element(&target_)) return false;
  // The second event name is tried only when the first finds no handler.
  hvalue handler;
  if (!find_handler_property(js(), self_.get(), tool::to_utf8_bom(first_.to_slice(), false).to_slice(), handler) &&
      (second_.is_empty() ||
       !find_handler_property(js(), self_.get(), tool::to_utf8_bom(second_.to_slice(), false).to_slice(), handler)))
    return false;
  JSValueConst this_value = self_.get();
  if (!handler.is_function(js())) {
    if (!handler.is_object()) return false;
    this_value = handler.get();
    handler = hvalue::adopt(JS_GetPropertyStr(js(), this_value, "handleEvent"));
    if (!handler.is_function(js())) return false;
  }
  bool was_handled = event_.is_handled();
  try {
    hvalue result = context_.call_event_handler(handler.get(), this_value, event_);
    if (gone()) return false;
    return handled_by(result, was_handled);
  } catch (const exec_exception&) {
    // A failed handler counts as unhandled, so run() goes on to the class methods.
    if (!gone()) context_.report_exception();
  }
  return false;
}

bool delivery::call_method(JSValueConst proto, JSAtom atom, tool::wchars name) {
  tool::wchars event_name, selector;
  if (!split_class_method_name(name, event_name, selector)) return false;
  // A subscription with an empty handler, made only so that class methods are matched by event
  // name and selector in the same way as listeners.
  html::subscription pattern(tool::value(), event_name, selector);
  html::element_handle handler_element;
  if (!event_.find_subscriber_target(pattern, handler_element, element_)) return false;
  bool was_handled = event_.is_handled();
  try {
    // The method is read from the object's nearest prototype, not from the one that listed the
    // name, so an override in a derived class runs in place of the base method.
    hvalue self_proto = hvalue::adopt(JS_GetPrototype(js(), self_.get()));
    hvalue method = hvalue::adopt(JS_GetProperty(js(), self_proto.get(), atom));
    if (JS_IsException(method.get())) throw exec_exception();
    hvalue result = context_.call_listener(method.get(), self_.get(), event_, handler_element.ptr());
    // Setting stopped_ ends both the loop over names and the climb through the prototypes.
    if (gone()) return stopped_ = true, false;
    // The second test also counts an event that was already handled before the call, for which
    // handled_by answers false.
    return handled_by(result, was_handled) || event_.is_handled();
  } catch (const exec_exception&) {
    if (gone()) return stopped_ = true, false;
    context_.report_exception();
  }
  return false;
}

// The names are freed through the runtime: a method may end the engine context.
bool delivery::call_prototype_methods(JSValueConst proto) {
  JSRuntime* rt = JS_GetRuntime(js());
  JSPropertyEnum* names = nullptr;
  uint32_t count = 0;
  // Asks for string keys without limiting them to enumerable ones, since methods written in a
  // class body are not enumerable. Symbols are left out.
  if (JS_GetOwnPropertyNames(js(), &names, &count, proto, JS_GPN_STRING_MASK) < 0) {
    context_.report_exception();
    return false;
  }
  bool handled = false;
  for (uint32_t i = 0; i < count && !handled && !stopped_; ++i) {
    const char* text = JS_AtomToCString(js(), names[i].atom);
    size_t length = text ? std::min(std::strlen(text), longest_method_name) : 0;
    // The space is required and something must follow it: "on click" is an event method, "onclick"
    // is not. A failed name conversion has length 0 and is passed over.
    bool method = length > 3 && text[0] == 'o' && text[1] == 'n' && text[2] == ' ';
    tool::ustring name = method ? tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(text), length))
                                : tool::ustring();
    // Released before the method is called, because this needs the context and the method may end
    // it. The name has been converted into its own string by then.
    JS_FreeCString(js(), text);
    if (method) handled = call_method(proto, names[i].atom, name.to_slice());
  }
  // Covers the whole list, including names not reached because the loop above stopped early.
  for (uint32_t i = 0; i < count; ++i) JS_FreeAtomRT(rt, names[i].atom);
  js_free_rt(rt, names);
  return handled;
}

// The prototypes from the object's own up to its class's, each with its own method names.
bool delivery::call_class_methods() {
  JSContext* ctx = js();
  // The built-in class's prototype ends the climb and is not searched itself. For B extends A
  // extends a built-in class, B.prototype and then A.prototype are visited.
  hvalue class_proto = hvalue::adopt(JS_GetClassProto(ctx, JS_GetClassID(self_.get())));
  bool answer = false;
  for (hvalue proto = hvalue::adopt(JS_GetPrototype(ctx, self_.get())); proto.is_object() && !proto.same(class_proto);
       proto = hvalue::adopt(JS_GetPrototype(ctx, proto.get()))) {
    if (call_prototype_methods(proto.get())) answer = true;
    if (stopped_ || gone()) return false;
  }
  return answer;
}

bool delivery::run() {
  // An event without script names is offered to nobody.
  if (gone() || !event_.get_event_names(first_, second_)) return false;
  if (JS_IsObject(object_)) self_ = hvalue(object_);
  bool answer = call_listeners();
  if (gone()) return false;
  // Looked up after the listeners, so it reflects what they did to the element's script object.
  // Without one, their answer is final.
  if (!self_.is_object()) self_ = target_object();
  if (!self_.is_object()) return answer;
  if (!answer) answer = call_handler_property();
  if (gone()) return false;
  if (!answer) answer = call_class_methods();
  // Once the engine context has ended the answer is false, even if script had handled the event.
  return gone() ? false : answer;
}

}  // namespace

bool dispatch_script_event(html::event_target& target, context& c, html::event& e, html::element* element,
                           JSValueConst object) {
  // delivery holds the context by reference only, and script may let go of the other references
  // during the run.
  tool::handle<context> keep(&c);
  return delivery(target, c, e, element, object).run();
}

bool find_handler_property(JSContext* ctx, JSValueConst object, tool::chars name, hvalue& out) {
  if (name.empty() || !JS_IsObject(object)) return false;
  tool::string plain("on");
  plain.append(name);
  // For "value-changed" this tries "onvalue-changed" and then "onValueChanged"; the first that is
  // set wins.
  for (const tool::string& property : {plain, camel_handler_name(name)}) {
    out = hvalue::adopt(JS_GetPropertyStr(ctx, object, property.c_str()));
    if (JS_IsException(out.get())) {
      // Takes the pending exception off the context and discards it, so a getter that throws
      // counts as a missing property and the next spelling is still tried.
      JS_FreeValue(ctx, JS_GetException(ctx));
      out.clear();
    }
    if (is_set(out)) return true;
  }
  return false;
}

tool::string camel_handler_name(tool::chars name) {
  tool::string out("on");
  // Starts true so that the first character is raised too. "a--b" gives "onAB", a trailing "-"
  // just disappears, and only ASCII letters change case.
  bool upper = true;
  for (char c : name) {
    if (c == '-') {
      upper = true;
      continue;
    }
    out.append(upper ? tool::ascii::to_upper(c) : c);
    upper = false;
  }
  return out;
}

}  // namespace qjs
