// The Event class: its members in order, events that scripts make, the members read from native
// events of each kind, the writable ones, and the key state.
#include <gtest/gtest.h>

#include "html/view/event_command.h"
#include "html/view/event_focus.h"
#include "html/view/event_gesture.h"
#include "html/view/event_key.h"
#include "html/view/event_mouse.h"
#include "html/view/key_names.h"
#include "xdomjs/script_view_fixture.h"
#include "xdomjs/dom/event_object.h"
#include "xdomjs/runtime/hvalue.h"
#include "xdomjs/values/value_classes.h"

namespace {

using script_test::expect_evals;
using script_test::scripted_page;

// Events come from two sources here. Script makes some with the constructor and an optional object
// of initial values; others are filled in natively and published as the global ev, so that script
// reads can be compared with native fields and writes seen from both sides. Each publish replaces
// ev, so the checks must follow it before the next one. Wheel amounts travel packed in the buttons
// field, which is why the wheel test works with halves of that number.
TEST(EventClass, SurfaceAndScriptMadeEvents) {
  scripted_page page("<html><body></body></html>");
  // All 51 names are counted, but just the first five and the last five, from index 46, are
  // compared by name. 'ping.menu' splits at the dot into type and namespace. Button 2 becomes the
  // mask 4, that is 1 shifted by 2, and reads back as button 3; an explicit buttons value takes
  // precedence over button. A key longer than one character keeps its first. Eight deltas and
  // codes that a plain event lacks join to seven bars.
  expect_evals(page, {
      {"Object.getOwnPropertyNames(Event.prototype).length + ' ' + Object.getOwnPropertySymbols(Event.prototype).length",
       "51 1"},
      {"Object.getOwnPropertyNames(Event.prototype).slice(0, 5).join()", "bubbles,cancelable,currentTarget,eventPhase,target"},
      {"Object.getOwnPropertyNames(Event.prototype).slice(46).join()",
       "char,preventDefault,stopImmediatePropagation,stopPropagation,constructor"},
      {"CustomEvent === Event && Event.length + ' ' + Event.keyState.length", "2 1"},
      {"var c = new Event('click'); [c.type, c.bubbles, c.cancelable, c.target, c.currentTarget].join()",
       "click,false,false,,"},
      {"var o = new CustomEvent('click', {bubbles: true, cancelable: true}); o.bubbles + ' ' + o.cancelable",
       "true true"},
      {"var m = new Event('my-thing', {detail: {a: 1}}); [m.type, m.detail.a, m.data.a, m instanceof Event].join()",
       "my-thing,1,1,true"},
      {"new Event('ping.menu').namespace + ' ' + new Event('ping.menu').type", "menu ping"},
      {"var k = new Event('keydown', {code: 'KeyA', ctrlKey: true}); [k.code, k.key, k.ctrlKey, k.shiftKey].join()",
       "KeyA,,true,false"},
      {"new Event('keydown', {code: 'KeyA'}).keyCode === new Event('keydown', {code: 'KeyA'}).keyCode", "true"},
      {"var p = new Event('keypress', {key: '\\u00e9x'}); p.key + p.char + ' ' + p.keyCode", "\u00e9\u00e9 undefined"},
      {"var d = new Event('mousedown', {button: 2, altKey: true}); [d.buttons, d.altKey, d.button].join()", "4,true,3"},
      {"new Event('mousedown', {button: 0, buttons: 3}).buttons", "3"},
      {"try { new Event('mousedown', {clientX: Symbol()}) } catch (e) { e.message }", "number expected"},
      {"try { new Event('mousedown', {button: Symbol()}) } catch (e) { e.message }", "int expected"},
      {"try { new Event(5) } catch (e) { e.constructor.name + ': ' + e.message }", "TypeError: expecting event type name"},
      {"['focus', 'blur', 'exec:copy', 'scroll', ''].map(t => { try { new Event(t); return 'made' } "
       "catch (e) { return e.message } }).join()",
       "unsupported event type,unsupported event type,unsupported event type,unsupported event type,"
       "unsupported event type"},
      {"class Ping extends Event {}; var s = new Ping('ping'); (s instanceof Ping) + ' ' + s.type", "true ping"},
      {"try { Event.prototype.type } catch (e) { e.message }", "Event was deleted"},
      {"try { Object.getOwnPropertyDescriptor(Event.prototype, 'type').get.call({}) } catch (e) { e.message }",
       "Event was deleted"},
      {"var r = new Event('ping'); r.reason = '7'; r.reason + ' ' + r.eventPhase", "7 2"},
      {"try { r.reason = Symbol() } catch (e) { e.message }", "int expected"},
      {"r.preventDefault(); r.stopPropagation(); 'ok'", "ok"},
      {"try { r.source = 5 } catch (e) { e.message }", "Element expected"},
      {"r.source = document.body; r.source === document.body && r.relatedTarget === document.body", "true"},
      {"[r.deltaX, r.deltaY, r.delta, r.deltaZ, r.deltaMode, r.deltaRotation, r.deltaZoom, r.keyCode].join('|')",
       "|||||||"},
      {"try { r.deltaV = Symbol() } catch (e) { e.message }", "number expected"},
  });
}

// The page is a member, so each test gets a new one and no ev is left over from another test.
class NativeEvents : public testing::Test {
protected:
  // Publishes a script Event object of the native event as the global "ev".
  void publish(html::event& e) {
    // JS_SetPropertyStr takes over the reference to the event object, while the global object's
    // reference is released by hand.
    JSContext* ctx = page.js();
    JSValue global = JS_GetGlobalObject(ctx);
    JS_SetPropertyStr(ctx, global, "ev", qjs::make_event_object(ctx, e));
    JS_FreeValue(ctx, global);
  }
  html::element* body() { return page.doc->find_body_child(); }
  scripted_page page{"<html><body><p id=p>x</p></body></html>"};
};

TEST_F(NativeEvents, MouseEventsAndTheirCopy) {
  html::event_mouse e(body(), html::event_mouse::mouse_wheel);
  e.view_position = {30, 40};
  e.position = {3, 4};
  e.flags = 0x1;
  // The low 16 bits hold the vertical amount and the high 16 the horizontal one. The cast to
  // uint16_t turns -240 into 0xFF10 without sign bits spilling into the upper half, so the whole
  // is 0x0078FF10.
  e.buttons = uint32_t(uint16_t(-240)) | uint32_t(uint16_t(120)) << 16;
  publish(e);
  // Reading deltaY changes the sign of the low half, so -240 reads as 240, while deltaX gives 120
  // as stored. Writing stores the number as given, so 60 reads back as -60. The flag value 1 shows
  // as ctrlKey.
  expect_evals(page, {
      {"[ev.type, ev.ctrlKey, ev.shiftKey, ev.offsetX, ev.y, ev.windowX, ev.clientY].join()", "wheel,true,false,3,4,30,40"},
      {"[ev.deltaX, ev.deltaY, Object.prototype.toString.call(ev.delta), ev.deltaMode].join()",
       "120,240,[object Size],0"},
      {"typeof ev.position + ' ' + ev.button", "object undefined"},
      {"ev.deltaY = 60; ev.deltaY", "-60"},
  });
  // The cast to int16_t restores the sign of the low half before the comparison.
  EXPECT_EQ(int16_t(e.buttons & 0xFFFF), 60) << "the write reached the live event";
  // Changed after the event was published, so a copy taken at that time would still read 3.
  e.position = {9, 9};
  EXPECT_EQ(page.eval("ev.offsetX"), "9") << "a live mouse event reads live";
  // The flag value 2 shows as shiftKey. deltaX then takes the low half, which the write above left
  // at 60, instead of the 120 in the high half.
  e.flags = 0x2;
  EXPECT_EQ(page.eval("ev.deltaX + ' ' + ev.shiftKey"), "60 true") << "shift exchanges the amounts";
}

// The three events are published one after another under the same name, and each is checked before
// the next replaces it.
TEST_F(NativeEvents, EventsOfOtherKinds) {
  html::event_key key(body(), 0);
  key.key_code = int32_t(html::key_code_by_name(tool::chars("KeyB")));
  // This native number is what platformKeyCode returns, separately from the code name, which comes
  // from key_code.
  key.key_extra = 66;
  publish(key);
  expect_evals(page, {{"[ev.type, ev.code, ev.platformKeyCode, ev.key].join()", "keydown,KeyB,66,"}});
  html::event_focus focus(body(), html::event_focus::focus_in);
  focus.related = page.doc->find_by_id(u"p");
  publish(focus);
  expect_evals(page, {{"ev.type + ' ' + (ev.relatedTarget === document.getElementById('p'))", "focusin true"}});
  html::event_command command(body(), html::event_command::type_exec);
  // The command name becomes part of the event type behind "exec:", colon included, and its value
  // is readable as both detail and data.
  command.command_name = u"edit:copy";
  command.command_value = tool::value::make_int(5);
  publish(command);
  expect_evals(page, {{"ev.type + ' ' + ev.detail + ' ' + ev.data", "exec:edit:copy 5 5"}});
}

TEST_F(NativeEvents, GestureDeltas) {
  html::event_gesture pinch(body(), html::event_gesture::gesture_pinch);
  pinch.delta = {3, -4};
  // 1.5 and 0.25 are exact in binary, so the zoom can be compared as text without rounding.
  pinch.zoom = 1.5f;
  pinch.rotation = 0.25f;
  publish(pinch);
  expect_evals(page, {{"[ev.deltaX, ev.deltaY, ev.deltaZoom].join()", "3,-4,1.5"}});
  // Returns the script value itself instead of its text, because delta and deltaRotation are
  // objects whose parts are checked as numbers.
  auto value_of = [&](const char* member) {
    std::string source = std::string("ev.") + member;
    return qjs::hvalue::adopt(JS_Eval(page.js(), source.c_str(), source.size(), "t.js", JS_EVAL_TYPE_GLOBAL));
  };
  gool::sizef delta{};
  ASSERT_TRUE(qjs::size_of(value_of("delta").get(), delta));
  EXPECT_EQ(delta.width, 3);
  EXPECT_EQ(delta.height, -4);
  qjs::angle_value angle{};
  ASSERT_TRUE(qjs::angle_of(value_of("deltaRotation").get(), angle));
  EXPECT_EQ(angle.unit, 0u);
  EXPECT_FLOAT_EQ(angle.radians, 0.25f);
  // Other gestures have a delta but no zoom or rotation; setting a delta changes only wheels.
  html::event_gesture pan(body(), html::event_gesture::gesture_pan);
  // Both values differ from the 1 assigned below, so a write that took effect would show in the
  // result.
  pan.delta = {7, 8};
  publish(pan);
  expect_evals(page, {{"ev.deltaX = 1; [ev.deltaX, ev.deltaY, ev.deltaZoom, ev.deltaRotation].join()", "7,8,,"}});
}

}  // namespace
