// Script in front of the native handlers: element listeners before controls, the window's
// listeners and methods, window happenings as named events, and element sizes, visibility and
// values through script objects.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_behavior.h"
#include "html/view/event_mouse.h"
#include "html/view/event_names.h"
#include "xdomjs/script_view_fixture.h"
#include "support/strings.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/node_wrappers.h"
#include "xdomjs/runtime/value_conversion.h"
#include "xdomjs/modules/window_object.h"

namespace {

using qjs::hvalue;

// A control that notes the groups offered to it and takes them all.
class noting_ctl : public html::ctl {
public:
  explicit noting_ctl(std::string& log) : log(log) { subscriptions = 0x1 | 0x100; }
  bool on_mouse(html::view*, html::element*, html::event&) override { return note("mouse"); }
  bool on_event(html::view*, html::element*, html::event&) override { return note("behavior"); }
  bool note(const char* what) {
    log += log.empty() ? what : std::string(" ") + what;
    return true;
  }
  std::string& log;
};

class ScriptEvents : public testing::Test {
protected:
  void SetUp() override {
    page.eval("var log = []; function note(s) { log.push(s); }");
    JSContext* ctx = page.js();
    hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
    JS_SetPropertyStr(ctx, global.get(), "win", qjs::window_to_js(ctx, page.view.ptr()));
  }
  void TearDown() override {
    page.view->clear_listeners();
    page.view->window_object.clear();
  }

  html::element* by_id(const char* id) {
    hvalue found = hvalue::adopt(JS_Eval(page.js(), id, strlen(id), "id.js", JS_EVAL_TYPE_GLOBAL));
    return qjs::element_of(page.js(), found.get());
  }
  // Adds window listeners with a script function as handler.
  void listen(const char* function, const char16_t* names, uint64_t options = 0, const char16_t* selector = u"",
              html::element* added_for = nullptr) {
    hvalue fn = hvalue::adopt(JS_Eval(page.js(), function, strlen(function), "listener.js", JS_EVAL_TYPE_GLOBAL));
    page.view->add_window_listeners(*page.ctx, qjs::js_to_value(page.js(), fn.get()), names, selector, options, added_for);
  }
  std::string take_log() {
    std::string text = page.eval("String(log)");
    page.eval("log = []");
    return text;
  }
  std::string errors() const { return page.view->sink->all(); }

  script_test::scripted_page page{
      "<html><body id=body><div id=box><button id=btn>b</button></div><input id=plain value=abc>"
      "<div id=classy></div></body></html>"};
};

constexpr uint64_t once = 1 << 8;

// Newest first; a listener that removes itself and the one before it leaves the walk at the
// oldest, visited once; a once listener stays through other events and goes after its own.
TEST_F(ScriptEvents, WindowListenersNewestFirstOnceAndClampedWalk) {
  JSContext* ctx = page.js();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "dropNewestTwo", JS_NewCFunction(ctx, [](JSContext* c, JSValueConst, int, JSValueConst*) {
    auto& list = static_cast<qjs::xview*>(qjs::context::of(c)->get_view())->listeners();
    list.remove(list.length() - 1);
    list.remove(list.length() - 1);
    return JS_UNDEFINED;
  }, "dropNewestTwo", 0));
  listen("e => note('once ' + e.type)", u"click", once);
  listen("e => note('move ' + e.type)", u"mousemove");
  listen("e => { note('drop ' + e.type); dropNewestTwo(); }", u"click");
  html::element* box = by_id("document.getElementById('box')");

  html::event_mouse move(box, 2);
  EXPECT_FALSE(page.view->deliver_window_event(move));
  EXPECT_EQ(take_log(), "move mousemove");
  EXPECT_EQ(page.view->listeners().length(), 3u);

  for (const char* expected : {"drop click,once click", ""}) {
    tool::handle<html::event_behavior> click = html::make_behavior_event(box, u"click");
    EXPECT_FALSE(page.view->deliver_window_event(*click));
    EXPECT_EQ(take_log(), expected);
  }
  EXPECT_EQ(page.view->listeners().length(), 0u);
}

// A listener added for an element is called with the element's script object as this, others
// with the Window object; a handler object's handleEvent with the object itself.
TEST_F(ScriptEvents, WindowListenersThisIsTheElementTheyWereAddedFor) {
  page.eval("var box = document.getElementById('box');"
            "function who(t) { return t === win ? 'window' : t === box ? 'box' : t === document ? 'document' : 'other'; }");
  html::element* box = by_id("box");
  listen("(function (e) { note('plain ' + who(this)); })", u"ping");
  listen("(function (e) { note('for box ' + who(this)); })", u"ping", 0, u"", box);
  listen("(function (e) { note('for document ' + who(this)); })", u"ping", 0, u"", page.doc.ptr());
  listen("({ handleEvent(e) { note('object ' + (this === win || this === box ? 'wrong' : 'itself')); } })", u"ping", 0,
         u"", box);
  tool::handle<html::event_behavior> ping = html::make_behavior_event(box, u"ping");
  page.view->deliver_window_event(*ping);
  EXPECT_EQ(take_log(), "object itself,for document document,for box box,plain window");
}

// A listener answering true consumes the event: older listeners and the window methods do not
// hear it. One that throws is reported and ends the listeners, stays, and the methods still run.
TEST_F(ScriptEvents, AConsumingOrThrowingListenerEndsTheWalk) {
  page.eval("Object.setPrototypeOf(win, { 'on ping'(e) { note('method ' + e.type); } });");
  listen("e => note('oldest')", u"ping");
  listen("e => { note('throws'); throw new Error('listener broke'); }", u"ping");
  listen("e => { note('takes'); return globalThis.take === true; }", u"ping");
  html::element* box = by_id("document.getElementById('box')");
  static const struct {
    bool take;
    bool handled;
    const char* log;
  } cases[] = {
      {true, true, "takes"},
      {false, false, "takes,throws,method ping"},
  };
  for (const auto& c : cases) {
    page.eval(c.take ? "take = true" : "take = false");
    tool::handle<html::event_behavior> ping = html::make_behavior_event(box, u"ping");
    EXPECT_EQ(page.view->deliver_window_event(*ping), c.handled) << c.log;
    EXPECT_EQ(take_log(), c.log);
  }
  EXPECT_NE(errors().find("listener broke"), std::string::npos) << errors();
  EXPECT_EQ(page.view->listeners().length(), 3u);
}

// Methods named "on <event>" and "on <event> at <selector>" of the Window object's classes. A
// method a subclass redefines is called once, for its nearest definition; one that answers true
// ends its class's names; one that throws is reported and the next class still hears the event.
TEST_F(ScriptEvents, WindowMethodsByEventAndSelector) {
  page.eval(
      "class Base {"
      "  'on click'(e) { note('base any ' + e.target); }"
      "  'on click at button'(e) { note('base button'); }"
      "  'on ping at body'(e) { note('base ping'); }"
      "}"
      "class Sub extends Base {"
      "  'on click at button'(e) { note('sub button'); }"
      "  onclick(e) { note('onclick'); }"
      "  'on mousemove'(e) { note('sub move'); return true; }"
      "  'on mousemove at div'(e) { note('after true'); }"
      "  'on ping'(e) { note('sub ping'); throw new Error('method broke'); }"
      "  'on ping at div'(e) { note('after throw'); }"
      "}"
      "Object.setPrototypeOf(win, Sub.prototype);");
  static const struct {
    const char16_t* event;
    const char* target;
    bool handled;
    const char* log;
  } cases[] = {
      {u"click", "btn", false, "sub button,base any Element(button#btn)"},
      {u"click", "box", false, "base any Element(div#box)"},
      {u"mousemove", "box", true, "sub move"},
      {u"ping", "box", false, "sub ping,base ping"},
  };
  for (const auto& c : cases) {
    html::element* target = by_id((std::string("document.getElementById('") + c.target + "')").c_str());
    tool::handle<html::event> ev;
    if (tool::wchars(c.event) == tool::wchars(u"mousemove"))
      ev = new html::event_mouse(target, 2);
    else
      ev = html::make_behavior_event(target, c.event);
    EXPECT_EQ(page.view->deliver_window_event(*ev), c.handled) << c.log;
    EXPECT_EQ(take_log(), c.log);
  }
  EXPECT_NE(errors().find("method broke"), std::string::npos) << errors();
}

// The methods are found again after every change to the classes: a method added, replaced or
// deleted, a class put into the chain or taken out, a method added while a call runs.
TEST_F(ScriptEvents, WindowMethodsFollowChangesToTheClasses) {
  page.eval(
      "class Base { 'on ping'(e) { note('base'); } }"
      "class Sub extends Base { other() {} }"
      "Object.setPrototypeOf(win, Sub.prototype);");
  static const struct {
    const char* change;
    const char* log;
  } steps[] = {
      {"", "base"},
      {"Sub.prototype['on ping'] = e => note('sub')", "sub"},
      {"Sub.prototype['on ping'] = e => note('sub again')", "sub again"},
      {"Base.prototype['on ping at body'] = e => note('base body')", "sub again,base body"},
      {"delete Sub.prototype['on ping']", "base,base body"},
      {"Object.setPrototypeOf(win, Base.prototype)", "base,base body"},
      {"Object.setPrototypeOf(win, { 'on ping'() { note('literal'); } })", "literal"},
      {"Object.setPrototypeOf(win, Sub.prototype);"
       " Sub.prototype['on ping'] = e => { note('adds'); Sub.prototype['on ping at div'] = () => note('added'); }",
       "adds,base body"},
      {"", "adds,added,base body"},
  };
  html::element* target = by_id("document.getElementById('box')");
  for (const auto& step : steps) {
    page.eval(step.change);
    tool::handle<html::event> ev = html::make_behavior_event(target, u"ping");
    page.view->deliver_window_event(*ev);
    EXPECT_EQ(take_log(), step.log) << "after: " << step.change;
  }
}

// Each happening reaches the document root's handlers and the window's listeners by its name,
// with its reason; "move" comes after the child windows moved; mediachange comes once.
TEST_F(ScriptEvents, WindowHappeningsReachDocumentAndWindow) {
  JSContext* ctx = page.js();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "childMoves", JS_NewCFunction(ctx, [](JSContext* c, JSValueConst, int, JSValueConst*) {
    return JS_NewInt32(c, static_cast<script_test::serving_view*>(qjs::context::of(c)->get_view())->child_window_moves);
  }, "childMoves", 0));
  page.eval("document.on('size move statechange activate replacementstart replacementend mediachange spacechange "
            "resolutionchange', e => note('doc ' + e.type))");
  listen("e => note('win ' + e.type + ' ' + e.reason + (e.type == 'move' ? ' after ' + childMoves() : ''))",
         u"size move statechange activate replacementstart replacementend mediachange spacechange resolutionchange");
  script_test::serving_view& v = *page.view;
  static const struct {
    void (*happen)(script_test::serving_view&);
    const char* log;
  } cases[] = {
      {[](script_test::serving_view& v) { v.on_size_notify({300, 200}); }, "doc size,win size 0"},
      {[](script_test::serving_view& v) { v.on_move(); }, "doc move,win move 0 after 1"},
      {[](script_test::serving_view& v) { v.on_state_change(); }, "doc statechange,win statechange 0"},
      {[](script_test::serving_view& v) { v.on_activate(2); }, "doc activate,win activate 2"},
      {[](script_test::serving_view& v) { v.on_replacement_start(); }, "doc replacementstart,win replacementstart 0"},
      {[](script_test::serving_view& v) { v.on_replacement_end(); }, "doc replacementend,win replacementend 0"},
      {[](script_test::serving_view& v) { v.on_media_change(); }, "doc mediachange,win mediachange 0"},
      {[](script_test::serving_view& v) { v.on_space_change(); },
       "doc mediachange,win mediachange 0,doc spacechange,win spacechange 0"},
      {[](script_test::serving_view& v) { v.on_resolution_change(144, 144); },
       "doc resolutionchange,win resolutionchange 0,doc mediachange,win mediachange 0"},
  };
  for (const auto& c : cases) {
    c.happen(v);
    v.on_idle();
    EXPECT_EQ(take_log(), c.log);
  }
}

// Only the first "spacechange" listener starts the desktop notifications.
TEST_F(ScriptEvents, ASpaceChangeListenerStartsDesktopNotificationsOnce) {
  listen("e => 0", u"size");
  EXPECT_EQ(page.view->space_notification_starts, 0);
  listen("e => 0", u"move spacechange");
  listen("e => 0", u"spacechange");
  EXPECT_EQ(page.view->space_notification_starts, 1);
}

// An element's script sees a record before its controls; the controls see it only when no
// script took it, and not at all when its default handling was done already.
TEST_F(ScriptEvents, ScriptBeforeControls) {
  std::string offered;
  html::element* btn = by_id("document.getElementById('btn')");
  btn->attach_behavior(page.view.ptr(), new noting_ctl(offered));
  page.eval("document.getElementById('btn').on('mousedown click', e => { note(e.type); return take; })");
  static const struct {
    bool script_takes;
    int status;
    bool handled;
    const char* controls;
  } cases[] = {
      {true, 0, true, ""},
      {false, 0, true, "mouse behavior"},
      {false, 0x80, false, ""},
  };
  for (const auto& c : cases) {
    page.eval(c.script_takes ? "take = true" : "take = false");
    offered.clear();
    html::event_mouse down(btn, 4);
    tool::handle<html::event_behavior> click = html::make_behavior_event(btn, u"click");
    down.set_status(c.status);
    click->set_status(c.status);
    EXPECT_EQ(page.view->on_element_event(btn, down), c.handled);
    EXPECT_EQ(page.view->handle_behavior_event(btn, *click), c.handled);
    EXPECT_EQ(offered, c.controls) << c.script_takes << " " << c.status;
    EXPECT_EQ(take_log(), "mousedown,click");
  }
}

// Content changes reach script only with a content listener or handler; size changes once,
// through the tree; visibility changes only with a visibility listener or handler, at once.
TEST_F(ScriptEvents, ContentSizeAndVisibilityChanges) {
  html::element* box = by_id("document.getElementById('box')");
  html::event_behavior content(box, html::event_behavior::type_content_change);
  EXPECT_FALSE(page.view->deliver_script_event(box, content));
  EXPECT_FALSE(page.view->wants_size_notification(box));
  page.view->notify_visibility_change(box, 1);
  page.view->on_idle();
  EXPECT_EQ(take_log(), "");

  page.eval("document.getElementById('box').on('contentchange sizechange visualstatechange', "
            "e => { if (e.eventPhase == 2) note(e.type + ' ' + e.reason); })");
  page.view->deliver_script_event(box, content);
  EXPECT_TRUE(page.view->wants_size_notification(box));
  page.view->notify_size_changed(box);
  page.view->notify_visibility_change(box, 1);
  EXPECT_EQ(take_log(), "contentchange 0,sizechange 0,visualstatechange 1");
  page.view->on_idle();
  EXPECT_EQ(take_log(), "");
}

// A "value" that the script object or its classes define is the element's value; without one
// the controls' value answers. A getter that throws is reported.
TEST_F(ScriptEvents, ElementValuesThroughScript) {
  page.eval(
      "var classy = document.getElementById('classy'), plain = document.getElementById('plain');"
      "Object.setPrototypeOf(classy, Object.create(Object.getPrototypeOf(classy), { value: {"
      "  get() { if (this.broken) throw new Error('getter broke'); return this.v; },"
      "  set(v) { this.v = v + '!'; } } }));");
  html::element* classy = by_id("classy");
  html::element* plain = by_id("plain");
  tool::value out;
  EXPECT_FALSE(page.view->get_element_value(classy, out)) << "undefined answers nothing";
  EXPECT_TRUE(page.view->set_element_value(classy, tool::value::make_int(5)));
  ASSERT_TRUE(page.view->get_element_value(classy, out));
  EXPECT_EQ(test_support::utf8(out.to_string().to_slice()), "5!");
  EXPECT_TRUE(page.view->get_element_value(plain, out));
  EXPECT_EQ(test_support::utf8(out.to_string().to_slice()), "abc");
  EXPECT_EQ(page.eval("plain.hasOwnProperty('value')"), "false") << "the Element class's value reads the controls";
  EXPECT_EQ(page.eval("plain.value"), "abc");

  // A method of the input's editor by name; a name no control knows throws.
  if (plain->behaviors) {
    EXPECT_EQ(page.eval("plain.xcall('setSelection', 1, 3); plain.xcall('selectionText')"), "bc");
    EXPECT_NE(page.eval("try { plain.xcall('noSuchMethod') } catch (e) { e.message }").find("unknown name 'noSuchMethod'"),
              std::string::npos);
  }

  page.eval("classy.broken = true");
  EXPECT_FALSE(page.view->get_element_value(classy, out));
  EXPECT_NE(errors().find("getter broke"), std::string::npos) << errors();
}

// "onsizechanging" hears the new size in 1/96 inch; a layout it starts does not call it again,
// and it is called again afterwards, also after it threw.
TEST_F(ScriptEvents, SizeChangingDoesNotReenterItself) {
  JSContext* ctx = page.js();
  hvalue global = hvalue::adopt(JS_GetGlobalObject(ctx));
  JS_SetPropertyStr(ctx, global.get(), "relayout", JS_NewCFunction(ctx, [](JSContext* c, JSValueConst, int, JSValueConst* argv) {
    qjs::context::of(c)->get_view()->on_element_size_changing(qjs::element_of(c, argv[0]), false, 30);
    return JS_UNDEFINED;
  }, "relayout", 1));
  page.eval(
      "var box = document.getElementById('box');"
      "box.onsizechanging = function(horizontal, size) {"
      "  note(horizontal + ' ' + size); relayout(this); if (size > 150) throw new Error('handler broke'); };");
  html::element* box = by_id("box");
  page.view->on_element_size_changing(box, true, 144);
  EXPECT_EQ(take_log(), "") << "without the flag";

  box->script_flags |= html::script_flag::size_changing_handler;
  page.view->set_resolution(144, 144);
  for (int size : {144, 288}) page.view->on_element_size_changing(box, true, size);
  EXPECT_EQ(take_log(), "true 96,true 192");
  EXPECT_TRUE(box->has_script_flag(html::script_flag::size_changing_handler));
  EXPECT_NE(errors().find("handler broke"), std::string::npos) << errors();
}

}  // namespace
