// The state object's class, its member table in order, and the members that read and write the
// element's flags and runtime facts.
#include "xdomjs/dom/element_state_class.h"

#include "html/behaviors/ctl.h"
#include "html/paint/animation.h"
#include "html/view/view.h"
#include "xdomjs/dom/element_members.h"
#include "xdomjs/runtime/binding_call.h"
#include "xdomjs/runtime/dom_classes.h"
#include "xdomjs/runtime/function_list.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/runtime/xcontext.h"

namespace qjs {
namespace {

// A flag's getter and setter take its bit as their magic number: the getter reads the bit of the
// effective state, the setter sets or clears that bit through the document model.
JSValue state_flag(JSContext* ctx, JSValueConst self, int bit) {
  // The shift brings the wanted bit down to position 0, so one getter serves the whole table:
  // "ownsfocus" with bit 56 reads (state >> 56) & 1. A bit past 31 works only while
  // effective_state() stays a 64-bit value.
  return JS_NewBool(ctx, (element_this(ctx, self)->effective_state() >> bit) & 1);
}

JSValue set_state_flag(JSContext* ctx, JSValueConst self, JSValueConst value, int bit) {
  // The mask is built from 1ull because settable bits go beyond an int: "invalid" is bit 32 and
  // "selected" bit 35, and shifting a plain int that far is undefined.
  return element_member::set_state_bits(ctx, self, value, 1ull << bit);
}

// Focus has its own pair instead of a settable_flag entry, since writing it goes through the view
// and not through set_state_bits.
JSValue focus(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, element_this(ctx, self)->has_state(html::state::focus));
}

JSValue set_focus(JSContext* ctx, JSValueConst self, JSValueConst value) {
  bool on = JS_ToBool(ctx, value) > 0;
  html::element_handle e(element_this(ctx, self));
  // Writing false passes a null element, so the request to the view does not name this element.
  // Without a view the write does nothing, and the setter still ends normally.
  if (html::view* v = xcontext(ctx).get_view()) v->set_focus_guarded(on ? e.ptr() : nullptr, 0, false);
  return JS_UNDEFINED;
}

JSValue content_editable(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  // Both bits are consulted: the non-editable one overrides, so an element with both set reads as
  // false.
  return JS_NewBool(ctx, e->has_state(html::state::content_editable) && !e->has_state(html::state::content_non_editable));
}

JSValue synthetic(JSContext* ctx, JSValueConst self) {
  return JS_NewBool(ctx, element_this(ctx, self)->has_flag(html::flag::script_object_handed_over));
}

// Automatic reconciliation holds for an element without controls and for one whose first
// control renders into a target element.
JSValue reconciliation(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  // Modes 1 and 2 are explicit choices stored by set_reconciliation. Any other mode, 0 included,
  // leaves the answer to be worked out from the element's controls on each read.
  switch (e->reconciliation_mode()) {
    case 1: return JS_FALSE;
    case 2: return JS_TRUE;
    default: return JS_NewBool(ctx, !e->behaviors || e->behaviors->get_target_element(e) != nullptr);
  }
}

JSValue set_reconciliation(JSContext* ctx, JSValueConst self, JSValueConst value) {
  // Undefined returns the element to the automatic mode 0, which is why it is tested before the
  // conversion to a boolean. Null is not undefined: it converts to false and stores 1, an explicit
  // "off".
  int mode = JS_IsUndefined(value) ? 0 : JS_ToBool(ctx, value) > 0 ? 2 : 1;
  element_this(ctx, self)->set_reconciliation_mode(mode);
  return JS_TRUE;
}

JSValue animation_type(JSContext* ctx, JSValueConst self) {
  html::element* e = element_this(ctx, self);
  tool::chars name = e->animations ? e->animations->get_name() : tool::chars();
  // An element without animations leaves the name with no characters, so a null start is replaced
  // by an empty literal and the script gets "".
  return JS_NewStringLen(ctx, name.start ? name.start : "", name.length);
}

// The gestures named among the arguments join the element's wanted gestures; true when one of
// them was wanted already.
JSValue wants_gestures(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  // Each gesture is one bit, so a set of them fits the uint8_t mask and joins wanted_gestures with
  // a single OR. A new gesture needs an unused power of two.
  static constexpr struct {
    const char* name;
    uint8_t bit;
  } gestures[] = {{"pan-horizontal", 1}, {"pan-vertical", 2}, {"zoom", 4}, {"rotation", 8}};
  uint8_t asked = 0;
  // The arguments are walked from last to first, which decides only the order of their
  // conversions, since the bits are ORed together. A name that is not in the table adds nothing.
  for (int i = argc; i-- > 0;) {
    tool::string name = js_to_string(ctx, argv[i]);
    for (const auto& g : gestures)
      if (name == g.name) asked |= g.bit;
  }
  html::element* e = element_this(ctx, self);
  // This must be read before the merge below, or any recognised gesture would count as known. With
  // wanted_gestures 1 and the arguments "zoom" and "pan-horizontal", asked is 5, 1 & 5 is not
  // zero, so the result is true and the mask becomes 5.
  bool known = (e->wanted_gestures & asked) != 0;
  e->wanted_gestures |= asked;
  return JS_NewBool(ctx, known);
}

// Only the boolean true captures; "strict" captures keeping the hover on the element; anything
// else releases a capture the element holds.
JSValue capture(JSContext* ctx, JSValueConst self, int argc, JSValueConst* argv) {
  JSValueConst how = arg_at(argc, argv, 0);
  // The type is tested as well as the value, so 1 or a non-empty string does not capture although
  // it is truthy in JavaScript.
  bool captures = JS_IsBool(how) && JS_ToBool(ctx, how) > 0;
  bool strict = !captures && js_to_string(ctx, how) == "strict";
  html::element_handle e(element_this(ctx, self));
  // The three outcomes exclude each other, and a call without an argument ends in the release. The
  // result is true in each case, even when there is no view, so it does not tell whether a capture
  // took place.
  if (html::view* v = xcontext(ctx).get_view()) {
    if (captures)
      v->set_capture(e.ptr());
    else if (strict)
      v->set_capture_flagged(e.ptr(), true);
    else
      v->release_capture_of(e.ptr());
  }
  return JS_TRUE;
}

// Read-only: no setter is registered. The bit travels as the entry's 16-bit magic number, which
// state_flag receives as its last parameter.
JSCFunctionListEntry flag(const char* name, int bit) {
  return entry::getter_magic(name, guarded_getter_magic<state_flag>, int16_t(bit));
}

// The getter and the setter share one magic number, so a read and a write of the same name cannot
// end up on different bits.
JSCFunctionListEntry settable_flag(const char* name, int bit) {
  return entry::getter_setter_magic(name, guarded_getter_magic<state_flag>, guarded_setter_magic<set_state_flag>,
                                    int16_t(bit));
}

const std::vector<JSCFunctionListEntry>& state_member_table() {
  using namespace state_member;
  // Built on the first call and kept for the life of the program, so the pointer handed to
  // make_class_prototype stays valid. "reconciliation" and "reactive" are two names for one
  // setting, with the same getter and setter. Adding a flag takes one line here, through flag()
  // when scripts may not write it.
  static const std::vector<JSCFunctionListEntry> table = {
      entry::string_property("[Symbol.toStringTag]", "ElementState", JS_PROP_CONFIGURABLE),
      settable_flag("link", 0),
      settable_flag("hover", 1),
      settable_flag("active", 2),
      entry::getter_setter("focus", guarded_getter<focus>, guarded_setter<set_focus>),
      flag("ownsfocus", 56),
      settable_flag("visited", 4),
      settable_flag("current", 5),
      settable_flag("checked", 6),
      settable_flag("unchecked", 31),
      settable_flag("selected", 35),
      settable_flag("disabled", 7),
      settable_flag("readonly", 8),
      settable_flag("expanded", 9),
      settable_flag("collapsed", 10),
      settable_flag("incomplete", 11),
      settable_flag("invalid", 32),
      flag("animating", 12),
      settable_flag("focusable", 13),
      settable_flag("anchor", 14),
      flag("ownspopup", 16),
      settable_flag("tabfocus", 17),
      flag("empty", 18),
      settable_flag("busy", 19),
      settable_flag("dragover", 20),
      settable_flag("droptarget", 21),
      settable_flag("dragsource", 24),
      settable_flag("pressed", 26),
      settable_flag("popup", 27),
      settable_flag("ready", 30),
      flag("isltr", 28),
      flag("isrtl", 29),
      entry::getter("occluded", guarded_getter<occluded>),
      flag("windowroot", 55),
      entry::getter("contenteditable", guarded_getter<content_editable>),
      entry::getter("synthetic", guarded_getter<synthetic>),
      entry::getter_setter("reconciliation", guarded_getter<reconciliation>, guarded_setter<set_reconciliation>),
      entry::getter_setter("reactive", guarded_getter<reconciliation>, guarded_setter<set_reconciliation>),
      entry::getter("animationType", guarded_getter<animation_type>),
      entry::getter("flow", guarded_getter<flow>),
      entry::method("box", 4, guarded<state_member::box>),
      entry::method("mapWindowToLocal", 2, guarded<map_window_to_local>),
      entry::method("mapLocalToWindow", 2, guarded<map_local_to_window>),
      entry::getter_setter("value", guarded_getter<element_member::value_get>, guarded_setter<element_member::value_set>),
      entry::method("contentWidths", 0, guarded<content_widths>),
      entry::method("contentHeight", 1, guarded<content_height>),
      entry::method("wantsGestures", 1, guarded<wants_gestures>),
      entry::method("pixelsIn", 2, guarded<pixels_in>),
      entry::method("dipsIn", 2, guarded<dips_in>),
      entry::getter("hidden", guarded_getter<hidden>),
      entry::method("capture", 1, guarded<capture>),
      entry::method("requestDelayedMeasure", 1, guarded<request_delayed_measure>),
      entry::getter("visible", guarded_getter<visible>),
  };
  return table;
}

}  // namespace

void init_element_state_class(JSContext* ctx) {
  const auto& members = state_member_table();
  make_class_prototype(ctx, dom_class::element_state, dom_class::count, members.data(), int(members.size()));
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  // Element is looked up by name on the global object, so its constructor has to be in place
  // before this runs. State then becomes a property of that constructor and not a global of its
  // own.
  hvalue element_ctor = hvalue::adopt(JS_GetPropertyStr(ctx, global.get(), "Element"));
  make_class_constructor_on(ctx, element_ctor.get(), "State", dom_class::element_state, "ElementState",
                            construct_unbound_of<dom_class::element_state>, JS_PROP_CONFIGURABLE);
}

namespace element_member {

JSValue state(JSContext* ctx, JSValueConst self) {
  html::element* e = unwrap_element(ctx, self);
  // The element is checked here before use, so a missing one gives null instead of reaching the
  // owner document test.
  if (!e || !e->get_owner_document()) return JS_NULL;
  // Each read makes a fresh wrapper, so two reads of an element's state are different objects, and
  // a property a script adds to one is not found on the next.
  return new_dom_object(ctx, dom_class::element_state, e);
}

}  // namespace element_member
}  // namespace qjs
