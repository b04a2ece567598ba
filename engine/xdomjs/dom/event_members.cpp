// The Event prototype's 51 members in their order. Each works on the proxy's event in use: the
// live event, else the copy; writes go to the live event and to the copy. Positions are in CSS
// pixels through the view's resolution, except the screen position.
#include <iterator>

#include "api/key_codes.h"
#include "html/dom/document.h"
#include "html/view/event_behavior.h"
#include "html/view/event_gesture.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "html/view/key_names.h"
#include "html/view/view.h"
#include "tool/unicode/utf16.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/dom/event_members.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/values/value_classes.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

constexpr int wheel_code = html::event_mouse::mouse_wheel;

// The result of unwrap_event is dropped: the call stands before the dereference so that self is
// examined first. Members that write, or that need the proxy's own reading of a field, come
// through here; the others use unwrap_event directly.
html::event_proxy& proxy_this(JSValueConst self) {
  unwrap_event(self);
  return *event_proxy_of(self);
}

// Without a view the default provider answers, so positions and deltas can still be converted. The
// caller gets a reference and owns nothing.
gool::resolution_provider& resolution(JSContext* ctx) {
  html::view* v = xcontext(ctx).get_view();
  return v ? v->get_resolution_provider() : gool::default_resolution_provider();
}

gool::pointf to_css(JSContext* ctx, gool::point device) { return resolution(ctx).to_dips(device); }

// Splits the key group in two: type 2 carries a character, types 0 and 1 carry a key code. The
// members "key" and "char" ask for the first kind, "code", "keyCode" and "platformKeyCode" for the
// second.
bool is_key_press(const html::event& e, bool character) {
  if (e.get_group() != html::event_group::key) return false;
  int type = e.get_type();
  return character ? type == 2 : type == 0 || type == 1;
}

// ---- Identity and phase ----

JSValue bubbles(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, proxy_this(self).bubbles()); }
JSValue cancelable(JSContext* ctx, JSValueConst self) { return JS_NewBool(ctx, proxy_this(self).is_cancelable()); }

JSValue current_target(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, unwrap_event(self)->current_target.ptr());
}

// The values follow the DOM phases: 1 capturing, 2 at target, 3 bubbling. Sinking is tested first,
// so an event still sinking reports 1 even on its target. Two empty elements compare equal, so a
// non-sinking event with neither set reports 2.
JSValue event_phase(JSContext* ctx, JSValueConst self) {
  html::event* e = unwrap_event(self);
  if (!e->is_sinking() && e->target.ptr() == e->current_target.ptr()) return JS_NewInt32(ctx, 2);
  return JS_NewInt32(ctx, e->is_sinking() ? 1 : 3);
}

JSValue target(JSContext* ctx, JSValueConst self) { return element_to_js(ctx, unwrap_event(self)->target.ptr()); }

// Behavior events keep their related element in the source field; focus events have their own.
JSValue related_target(JSContext* ctx, JSValueConst self) {
  return element_to_js(ctx, unwrap_event(self)->get_related_element());
}

// Serves as the setter of both "relatedTarget" and "source". The handle keeps the element alive
// until the write is done.
JSValue set_source_element(JSContext* ctx, JSValueConst self, JSValueConst value) {
  html::element_handle source(unwrap_element(ctx, value));
  // The function given to write can be applied to the live event and to the copy, so it must give
  // the same result when run twice. This holds for each write in these members.
  proxy_this(self).write([&](html::event& e) { e.set_source(source.ptr()); });
  return JS_UNDEFINED;
}

JSValue type(JSContext* ctx, JSValueConst self) {
  tool::ustring name = unwrap_event(self)->get_event_name();
  // An event without a name reads as "unknown", so scripts get a non-empty string here.
  return name.is_empty() ? JS_NewString(ctx, "unknown") : wstring_to_js(ctx, name.to_slice());
}

JSValue name_space(JSContext* ctx, JSValueConst self) {
  return wstring_to_js(ctx, unwrap_event(self)->get_namespace().to_slice());
}

// ---- Payload ----

// The record's own reading of its payload: a command's result, a drop's exchanged data.
JSValue detail(JSContext* ctx, JSValueConst self) { return value_to_js(ctx, proxy_this(self).get_detail()); }

JSValue set_detail(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // Converted once, ahead of the proxy access, so a conversion that throws leaves the event
  // untouched.
  tool::value v = js_to_value(ctx, value);
  proxy_this(self).set_detail(v);
  return JS_UNDEFINED;
}

// Reading "data" is the same as reading "detail"; only the setters differ, as this one's partner
// writes the event's data field through write.
JSValue event_data(JSContext* ctx, JSValueConst self) { return detail(ctx, self); }

JSValue set_event_data(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::value v = js_to_value(ctx, value);
  proxy_this(self).write([&](html::event& e) { e.set_data(v); });
  return JS_UNDEFINED;
}

JSValue reason(JSContext* ctx, JSValueConst self) {
  int r = unwrap_event(self)->get_reason();
  // The reasons -1 and -2 are kept from scripts, which see 0 for both; other values pass
  // unchanged.
  return JS_NewInt32(ctx, r == -1 || r == -2 ? 0 : r);
}

JSValue set_reason(JSContext* ctx, JSValueConst self, JSValueConst value) {
  int32_t r = 0;
  // Nonzero means the conversion threw and left an exception pending, which is cleared so that the
  // TypeError can take its place. Convertible values follow script rules: "12" gives 12 and 3.7
  // gives 3.
  if (JS_ToInt32(ctx, &r, value)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("int expected");
  }
  proxy_this(self).write([&](html::event& e) { e.set_reason(r); });
  return JS_UNDEFINED;
}

JSValue source(JSContext* ctx, JSValueConst self) { return element_to_js(ctx, unwrap_event(self)->get_source_element()); }

// ---- Keys and buttons ----

template <int Bit>
JSValue key_state_bit(JSContext* ctx, JSValueConst self) {
  // Tests one modifier alone: with a state of 0x5, ctrlKey (0x1) and altKey (0x4) are true while
  // shiftKey (0x2) is false.
  return JS_NewBool(ctx, (proxy_this(self).get_key_state() & Bit) != 0);
}

JSValue button(JSContext* ctx, JSValueConst self) {
  int32_t b = proxy_this(self).get_button();
  // The value 0x80000000 marks an event that has no button, which scripts see as undefined rather
  // than as a large negative number.
  return b == int32_t(0x80000000u) ? JS_UNDEFINED : JS_NewInt32(ctx, b);
}

JSValue buttons(JSContext* ctx, JSValueConst self) {
  uint32_t b = proxy_this(self).get_buttons();
  // The same marker as for "button", compared unsigned here. A mask with bit 31 and others set is
  // not the marker and comes out as a negative number.
  return b == 0x80000000u ? JS_UNDEFINED : JS_NewInt32(ctx, int32_t(b));
}

// ---- Positions ----

enum class place { client, screen, window, offset, content };
// Chooses at compile time what position_member returns: one coordinate or a Point object.
enum class part { x, y, point };

// Starts from device pixels: the view position for client, screen and window, the event's own
// position for offset and content. Each place then adds or subtracts its origin before any
// scaling, because origins and scroll amounts are in device pixels too.
gool::pointf position_of(JSContext* ctx, const html::event& e, place where) {
  html::view* v = xcontext(ctx).get_view();
  switch (where) {
    case place::client: {
      gool::point p = e.get_view_position();
      // The document is that of the target, not of the current target, so client positions stay
      // the same while the event travels. Without a target, document or view nothing is subtracted
      // and the result equals the window position.
      html::document* d = e.target ? e.target->get_owner_document() : nullptr;
      if (d && v) {
        gool::point origin = d->get_position_in_view(v);
        // A view position of (130, 90) with the document at (100, 50) gives (30, 40), which is
        // (15, 20) in CSS pixels at two device pixels to one.
        p = {p.x - origin.x, p.y - origin.y};
      }
      return to_css(ctx, p);
    }
    case place::screen: {
      gool::point p = e.get_view_position();
      if (v) {
        gool::point origin = v->get_client_origin();
        p = {p.x + origin.x, p.y + origin.y};
      }
      // Returned without to_css, so screen positions remain device pixels.
      return {float(p.x), float(p.y)};
    }
    case place::window: return to_css(ctx, e.get_view_position());
    case place::offset: return to_css(ctx, e.get_position());
    case place::content: {
      gool::point p = e.get_position();
      if (e.current_target) {
        gool::point scrolled = e.current_target->get_scroll_position(v);
        // Adding the scroll offset gives a place within the scrolled content: (10, 20) in an
        // element scrolled down by 300 is (10, 320). It depends on the current target, so it can
        // differ from handler to handler.
        p = {p.x + scrolled.x, p.y + scrolled.y};
      }
      return to_css(ctx, p);
    }
  }
  return {};
}

// One template serves the whole position family, so "x" and "offsetX" are the same instantiation
// and cannot drift apart. The single coordinates return before a Point object would be made.
template <place Where, part Part>
JSValue position_member(JSContext* ctx, JSValueConst self) {
  gool::pointf p = position_of(ctx, *unwrap_event(self), Where);
  if constexpr (Part == part::x) return number_to_js(p.x);
  if constexpr (Part == part::y) return number_to_js(p.y);
  return new_point_object(ctx, {p.x, p.y});
}

JSValue is_on_icon(JSContext* ctx, JSValueConst self) { return element_to_js(ctx, proxy_this(self).get_icon_element()); }

// ---- Wheel and gesture deltas ----

bool is_wheel(const html::event& e) { return e.get_group() == html::event_group::mouse && e.get_type() == wheel_code; }

// The kind id is compared before the cast, as the cast itself checks nothing; other events give
// null, which callers must test.
const html::event_gesture* gesture_of(const html::event& e) {
  return e.get_type_id() == html::event_kind_id<html::event_gesture>() ? static_cast<const html::event_gesture*>(&e)
                                                                         : nullptr;
}

// Rotation and zoom are read from pinches only, so for other gestures deltaRotation and deltaZoom
// are undefined.
const html::event_gesture* pinch_of(const html::event& e) {
  const html::event_gesture* g = gesture_of(e);
  return g && g->get_type() == html::event_gesture::gesture_pinch ? g : nullptr;
}

gool::pointf wheel_pair(JSContext* ctx, const html::event& e) {
  return resolution(ctx).pixels_to_dips(html::event_mouse::wheel_movement(e));
}

// A wheel's pair in CSS pixels, the vertical amount negated; a gesture's delta as it came.
bool delta_pair(JSContext* ctx, const html::event& e, gool::pointf& out) {
  if (is_wheel(e)) {
    gool::pointf p = wheel_pair(ctx, e);
    // A movement of (3, 120) at one device pixel to a CSS pixel becomes (3, -120).
    out = {p.x, -p.y};
    return true;
  }
  if (const html::event_gesture* g = gesture_of(e)) {
    out = {g->gesture_delta().x, g->gesture_delta().y};
    return true;
  }
  // Neither a wheel nor a gesture: out is left as it was, and callers answer undefined.
  return false;
}

template <int Axis>
JSValue delta_member(JSContext* ctx, JSValueConst self) {
  gool::pointf p;
  if (!delta_pair(ctx, *unwrap_event(self), p)) return JS_UNDEFINED;
  return number_to_js(Axis == 0 ? p.x : p.y);
}

// For a wheel, delta_pair has already negated the vertical amount, so only the horizontal one is
// turned here. A movement of (3, 120) arrives as (3, -120) and leaves as the Size (-3, -120).
JSValue delta(JSContext* ctx, JSValueConst self) {
  const html::event& e = *unwrap_event(self);
  gool::pointf p;
  if (!delta_pair(ctx, e, p)) return JS_UNDEFINED;
  // The wheel's Size is of both amounts negated.
  return is_wheel(e) ? new_size_object(ctx, {-p.x, p.y}) : new_size_object(ctx, {p.x, p.y});
}

JSValue delta_rotation(JSContext* ctx, JSValueConst self) {
  const html::event_gesture* g = pinch_of(*unwrap_event(self));
  return g ? new_angle_object(ctx, {0, g->rotation}) : JS_UNDEFINED;
}

JSValue delta_zoom(JSContext*, JSValueConst self) {
  const html::event_gesture* g = pinch_of(*unwrap_event(self));
  return g ? number_to_js(g->zoom) : JS_UNDEFINED;
}

// Shared by the delta setters: a value that cannot be converted throws a TypeError in place of the
// conversion's own exception. NaN is a number here and is passed on.
double delta_number(JSContext* ctx, JSValueConst value) {
  double d = 0;
  if (JS_ToFloat64(ctx, &d, value)) {
    JS_FreeValue(ctx, JS_GetException(ctx));
    throw om::type_error("number expected");
  }
  return d;
}

// A new amount for one half of the wheel word, in device pixels; the other half keeps the pair's.
template <int Axis>
JSValue set_wheel_delta(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // The conversion can run script, through valueOf for example, so it is finished before the event
  // is looked at. It also means a bad value throws whatever the event's kind.
  double d = delta_number(ctx, value);
  html::event_proxy& p = proxy_this(self);
  // In other mouse events the same field holds the button mask, which this write would destroy, so
  // they ignore the assignment. The test also makes the cast to event_mouse below valid.
  if (!is_wheel(*p.get_event())) return JS_UNDEFINED;
  gool::point amount = resolution(ctx).dips_to_pixels(d, d);
  p.write([&](html::event& e) {
    // Read from the very event being written, so the live event and the copy each keep their own
    // other half.
    gool::point pair = html::event_mouse::wheel_movement(e);
    int32_t high = Axis == 0 ? amount.x : pair.x;
    int32_t low = Axis == 0 ? pair.y : amount.y;
    // The horizontal amount takes the high 16 bits and the vertical one the low 16. The casts to
    // uint16_t stop a negative low half from spreading its sign over the high one: 1 and -120 pack
    // as 0x0001FF88. Amounts beyond 16 bits wrap, so 70000 is stored as 4464.
    static_cast<html::event_mouse&>(e).buttons = uint32_t(uint16_t(high)) << 16 | uint16_t(low);
  });
  return JS_UNDEFINED;
}

JSValue always_undefined(JSContext*, JSValueConst self) {
  // Called for its check of self alone, so these getters treat a foreign object as the other
  // members do.
  unwrap_event(self);
  return JS_UNDEFINED;
}

JSValue set_delta_v(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // The number is dropped and nothing is stored, yet the call remains useful: a value that cannot
  // be converted throws as in the other delta setters.
  delta_number(ctx, value);
  unwrap_event(self);
  return JS_UNDEFINED;
}

JSValue delta_mode(JSContext* ctx, JSValueConst self) {
  // In the DOM's numbering 0 means that deltas are in pixels.
  return is_wheel(*unwrap_event(self)) ? JS_NewInt32(ctx, 0) : JS_UNDEFINED;
}

// ---- Key codes and characters ----

JSValue code(JSContext* ctx, JSValueConst self) {
  html::event* e = unwrap_event(self);
  // An event that is not a key press and a key code without a name both end as a null name, which
  // the next line turns into an empty string.
  const char* name = is_key_press(*e, false) ? html::key_name_of(e->get_key_code()) : nullptr;
  return JS_NewString(ctx, name ? name : "");
}

JSValue key_code(JSContext* ctx, JSValueConst self) {
  html::event* e = unwrap_event(self);
  return is_key_press(*e, false) ? JS_NewInt32(ctx, proxy_this(self).get_key_code()) : JS_UNDEFINED;
}

JSValue platform_key_code(JSContext* ctx, JSValueConst self) {
  html::event* e = unwrap_event(self);
  return is_key_press(*e, false) ? JS_NewInt32(ctx, proxy_this(self).get_platform_key_code()) : JS_UNDEFINED;
}

JSValue key(JSContext* ctx, JSValueConst self) {
  html::event* e = unwrap_event(self);
  if (!is_key_press(*e, true)) return JS_NewString(ctx, "");
  // A code point above U+FFFF needs a surrogate pair, hence two units: U+1F600 encodes as D83D
  // DE00. The returned count tells how many are in use, so the buffer needs no terminator.
  char16_t units[2];
  int n = tool::utf16_encode(char32_t(e->get_key_code()), units);
  return wstring_to_js(ctx, tool::wchars(units, size_t(n)));
}

JSValue set_key(JSContext* ctx, JSValueConst self, JSValueConst value) {
  tool::ustring text = js_to_wstring(ctx, value);
  html::event_proxy& p = proxy_this(self);
  // Anything but a character event, and an empty text, leaves the event as it is without an error.
  if (!is_key_press(*p.get_event(), true) || text.is_empty()) return JS_UNDEFINED;
  tool::wchars rest = text.to_slice();
  // Decoded once, outside the function given to write, so both events receive the same code point.
  // Later characters are ignored: "abc" stores 97.
  int code_point = int(tool::utf16_next(rest));
  p.write([&](html::event& e) { e.set_key_code(code_point); });
  return JS_UNDEFINED;
}

// ---- Routing ----

template <int Bit>
JSValue set_code_bit(JSContext*, JSValueConst self, int, JSValueConst*) {
  // The bit is added to the event's code and the rest of it stays, so repeated calls change
  // nothing more and no member here takes the bit back. Both stop methods use the handled bit and
  // so act alike.
  proxy_this(self).write([](html::event& e) { e.code |= Bit; });
  return JS_UNDEFINED;
}

// The bodies throw C++ exceptions such as om::type_error, which must not unwind through QuickJS's
// C frames, so accessors and methods are entered through the guarded wrappers. A new member needs
// the same wrapping.
const JSCFunctionListEntry members[] = {
    entry::string_property("[Symbol.toStringTag]", "Event", JS_PROP_CONFIGURABLE),
    entry::getter("bubbles", guarded_getter<bubbles>),
    entry::getter("cancelable", guarded_getter<cancelable>),
    entry::getter("currentTarget", guarded_getter<current_target>),
    entry::getter("eventPhase", guarded_getter<event_phase>),
    entry::getter("target", guarded_getter<target>),
    entry::getter_setter("relatedTarget", guarded_getter<related_target>, guarded_setter<set_source_element>),
    entry::getter("type", guarded_getter<type>),
    entry::getter("namespace", guarded_getter<name_space>),
    entry::getter_setter("detail", guarded_getter<detail>, guarded_setter<set_detail>),
    entry::getter_setter("data", guarded_getter<event_data>, guarded_setter<set_event_data>),
    entry::getter_setter("reason", guarded_getter<reason>, guarded_setter<set_reason>),
    entry::getter_setter("source", guarded_getter<source>, guarded_setter<set_source_element>),
    entry::getter("altKey", guarded_getter<key_state_bit<0x4>>),
    entry::getter("ctrlKey", guarded_getter<key_state_bit<0x1>>),
    entry::getter("metaKey", guarded_getter<key_state_bit<0x10>>),
    entry::getter("shiftKey", guarded_getter<key_state_bit<0x2>>),
    entry::getter("button", guarded_getter<button>),
    entry::getter("buttons", guarded_getter<buttons>),
    entry::getter("clientX", guarded_getter<position_member<place::client, part::x>>),
    entry::getter("clientY", guarded_getter<position_member<place::client, part::y>>),
    entry::getter("clientPosition", guarded_getter<position_member<place::client, part::point>>),
    entry::getter("screenX", guarded_getter<position_member<place::screen, part::x>>),
    entry::getter("screenY", guarded_getter<position_member<place::screen, part::y>>),
    entry::getter("screenPosition", guarded_getter<position_member<place::screen, part::point>>),
    entry::getter("windowX", guarded_getter<position_member<place::window, part::x>>),
    entry::getter("windowY", guarded_getter<position_member<place::window, part::y>>),
    entry::getter("windowPosition", guarded_getter<position_member<place::window, part::point>>),
    entry::getter("offsetX", guarded_getter<position_member<place::offset, part::x>>),
    entry::getter("offsetY", guarded_getter<position_member<place::offset, part::y>>),
    entry::getter("x", guarded_getter<position_member<place::offset, part::x>>),
    entry::getter("y", guarded_getter<position_member<place::offset, part::y>>),
    entry::getter("position", guarded_getter<position_member<place::offset, part::point>>),
    entry::getter("contentPosition", guarded_getter<position_member<place::content, part::point>>),
    entry::getter("isOnIcon", guarded_getter<is_on_icon>),
    entry::getter_setter("deltaX", guarded_getter<delta_member<0>>, guarded_setter<set_wheel_delta<0>>),
    entry::getter_setter("deltaY", guarded_getter<delta_member<1>>, guarded_setter<set_wheel_delta<1>>),
    entry::getter("delta", guarded_getter<delta>),
    entry::getter("deltaZ", guarded_getter<always_undefined>),
    entry::getter_setter("deltaV", guarded_getter<always_undefined>, guarded_setter<set_delta_v>),
    entry::getter("deltaMode", guarded_getter<delta_mode>),
    entry::getter("deltaRotation", guarded_getter<delta_rotation>),
    entry::getter("deltaZoom", guarded_getter<delta_zoom>),
    entry::getter("code", guarded_getter<code>),
    entry::getter("keyCode", guarded_getter<key_code>),
    entry::getter("platformKeyCode", guarded_getter<platform_key_code>),
    entry::getter_setter("key", guarded_getter<key>, guarded_setter<set_key>),
    entry::getter_setter("char", guarded_getter<key>, guarded_setter<set_key>),
    entry::method("preventDefault", 0, guarded<set_code_bit<html::event::not_available>>),
    entry::method("stopImmediatePropagation", 0, guarded<set_code_bit<html::event::handled>>),
    entry::method("stopPropagation", 0, guarded<set_code_bit<html::event::handled>>),
};

}  // namespace

// The count is taken from the array itself, so adding an entry needs no second edit. The table is
// static: the caller must not free it, and the pointer stays valid while the program runs.
const JSCFunctionListEntry* event_members(int& count) {
  count = int(std::size(members));
  return members;
}

}  // namespace qjs
