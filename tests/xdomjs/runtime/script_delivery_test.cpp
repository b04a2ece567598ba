// Script event delivery end to end: input injected into a frame window of the null display
// reaches the page's listeners, handler properties and class event methods in their order, and
// what script takes never reaches the native handling.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/ctl.h"
#include "xdomjs/script_window_fixture.h"
#include "tool/text/text_ops.h"
#include "xdomjs/runtime/runtime.h"

namespace {

// Notes the mouse presses its element's controls are offered.
class press_watch : public html::ctl {
public:
  explicit press_watch(int& presses) : presses(presses) {}
  bool on_mouse(html::view*, html::element*, html::event& e) override {
    if (e.get_type() == 4 && !e.is_sinking()) ++presses;
    return false;
  }
  int& presses;
};

class ScriptDelivery : public ScriptWindowFixture {
protected:
  void open(const std::string& script) {
    open_page(
        "<html><head><style>body { margin: 0 } div, span { display: block; height: 20px }</style></head><body>"
        "<div id=box><span id=item tabindex=0>i</span></div><div id=other></div><script>"
        "var log = []; function note(s) { log.push(s); }"
        "var box = document.getElementById('box'), item = document.getElementById('item');" +
        script + "</script></body></html>");
    item = w->get_document()->find_by_id(u"item");
    ASSERT_NE(item, nullptr);
  }
  // Clicks far enough apart in time not to make a double click.
  void click_item() {
    winapi_testing::advance_clock(1000);
    winapi_testing::click(screen(20, 10));
    settle();
  }
  std::string reported() {
    tool::string text = tool::to_utf8_bom(tool::wchars(winapi_testing::debug_output().c_str()), false);
    winapi_testing::clear_debug_output();
    return text.c_str();
  }
  html::element* item = nullptr;
};

// Newest listener first, then the handler properties (a mouse event's at every element it
// passes), then the class methods of the container with the element their selector found; a
// true answer ends it all, also for the controls, which otherwise see the press after script.
TEST_F(ScriptDelivery, ListenersPropertiesAndClassMethodsInOrder) {
  open("var stop = false, stopPress = false;"
       "item.on('click', e => note('A'));"
       "item.on('click', e => { note('B'); return stop; });"
       "item.on('click', e => note('C'));"
       "item.onclick = e => note('property');"
       "box.onclick = e => note('container property');"
       "class Box extends Element {"
       "  'on click at span'(e, el) { note('method ' + (el === item) + ' ' + (this === box)); }"
       "  'on click'(e, el) { note('any ' + el.tag); }"
       "}"
       "Object.setPrototypeOf(box, Box.prototype);"
       "item.on('mousedown', e => stopPress);");
  int presses = 0;
  item->attach_behavior(w.ptr(), new press_watch(presses));
  static const struct {
    const char* setting;
    const char* log;
    int presses;
  } cases[] = {
      {"", "C,B,A,property,container property,method true true,any span", 1},
      {"stop = true", "C,B", 2},
      {"stopPress = true", "C,B", 2},
  };
  for (const auto& c : cases) {
    eval(c.setting);
    click_item();
    EXPECT_EQ(take_log(), c.log) << c.setting;
    EXPECT_EQ(presses, c.presses) << c.setting << ": a press script took never reaches the controls";
  }
}

// Capture listeners hear the sinking pass only, and "on ~" methods; handler properties never do.
// A press goes down through the container, whose capture listener hears it there; its mouse
// handler property hears presses on its children, the first of its names only.
TEST_F(ScriptDelivery, PhasesAndHandlerProperties) {
  open("box.on('^ping', e => note('capture ' + e.eventPhase));"
       "box.on('ping', e => note('bubble ' + e.eventPhase));"
       "item.on('ping', e => note('target ' + e.eventPhase));"
       "item.on('~ping', e => note('target sinking ' + e.eventPhase));"
       "box.onping = e => note('not at its own target');"
       "class Box extends Element { 'on ~ping'(e) { note('sinking method'); } 'on ping'(e) { note('method'); } }"
       "Object.setPrototypeOf(box, Box.prototype);"
       "box.onmousedown = e => note('property');"
       "box.onMouseDown = e => note('camel property');"
       "box.addEventListener('mousedown', e => note('capture press ' + e.eventPhase), true);");
  eval("item.dispatchEvent(new Event('ping', {bubbles: true}))");
  EXPECT_EQ(take_log(), "capture 1,sinking method,target sinking 1,target 2,bubble 3,method");
  click_item();
  EXPECT_EQ(take_log(), "capture press 1,property");
}

// A once listener goes after its call, also when it threw; answers other than true do not take
// the event.
TEST_F(ScriptDelivery, OnceListenersAndAnswersThatTakeNothing) {
  open("item.on('click', e => note('kept'));"
       "item.once('click', e => { note('once'); throw new Error('once broke'); });"
       "item.on('click', e => 1);"
       "item.on('click', e => 'yes');");
  click_item();
  EXPECT_EQ(take_log(), "once,kept");
  EXPECT_NE(reported().find("once broke"), std::string::npos);
  click_item();
  EXPECT_EQ(take_log(), "kept");
}

// Whatever throws, on every path an event takes to script, is reported with its file and line,
// and delivery goes on: to the next listener of that event, and to every later event.
TEST_F(ScriptDelivery, AFailingHandlerIsReportedAndDeliveryGoesOn) {
  open_page(
      "<html><head><style>body { margin: 0 } div, span { display: block; height: 20px }</style></head><body>\n"
      "<div id=box><span id=item>i</span></div><input id=field><script>\n"
      "var log = []; function note(s) { log.push(s); } var box = document.getElementById('box'), item = document.getElementById('item'), field = document.getElementById('field');\n"
      "item.on('click', e => note('after listener'));\n"
      "item.on('click', e => { note('listener'); throw new Error('from a listener'); });\n"
      "item.onclick = e => { note('property'); throw new Error('from a property'); };\n"
      "box.addEventListener('click', e => note('after capture'), true);\n"
      "box.addEventListener('click', e => { note('capture'); throw new Error('from a capture listener'); }, true);\n"
      "field.on('change', e => { note('change ' + field.value); throw new Error('from a change'); });\n"
      "item.on('ping', e => { note('ping'); throw new Error('from a posted event'); });\n"
      "function posted() { note('posted'); throw new Error('from a posted function'); }\n"
      "</script></body></html>");
  item = w->get_document()->find_by_id(u"item");
  ASSERT_NE(item, nullptr);
  static const struct {
    const char* error;
    const char* line;
  } click_errors[] = {
      {"from a capture listener", "page.htm:8)"}, {"from a listener", "page.htm:5)"}, {"from a property", "page.htm:6)"}};
  for (int round = 0; round < 2; ++round) {
    click_item();
    EXPECT_EQ(take_log(), "capture,after capture,listener,after listener,property") << round;
    std::string text = reported();
    for (const auto& e : click_errors) {
      size_t at = text.find(e.error);
      ASSERT_NE(at, std::string::npos) << round << ": " << e.error << " in\n" << text;
      EXPECT_EQ(text.find(e.line, at), text.find("page.htm:", at)) << round << ": " << e.error << " in\n" << text;
    }
    eval("item.postEvent(new Event('ping')); item.post(posted)");
    settle();
    EXPECT_EQ(take_log(), "ping,posted") << round;
    text = reported();
    EXPECT_NE(text.find("from a posted event"), std::string::npos) << round << text;
    EXPECT_NE(text.find("page.htm:10)"), std::string::npos) << round << text;
    EXPECT_NE(text.find("page.htm:11)"), std::string::npos) << round << text;
  }
  winapi_testing::click(screen(10, 30));
  settle();
  for (const char16_t* typed : {u"a", u"b"}) {
    winapi_testing::type_text(typed);
    settle();
    EXPECT_EQ(take_log(), std::string("change ") + (typed[0] == u'a' ? "a" : "ab"));
    EXPECT_NE(reported().find("page.htm:9)"), std::string::npos);
  }
}

// A key that script takes never becomes a default key command.
TEST_F(ScriptDelivery, AKeyTakenByScriptMakesNoCommand) {
  open("document.on('check:edit:selectall', e => note('command'));"
       "var take = false; item.on('keydown', e => take);");
  click_item();
  for (bool take : {false, true}) {
    eval(take ? "take = true" : "take = false");
    // The device state is read as each key arrives: Ctrl is down while A is.
    winapi_testing::key(VK_CONTROL, true);
    settle();
    winapi_testing::press_key('A');
    settle();
    winapi_testing::key(VK_CONTROL, false);
    settle();
    EXPECT_EQ(take_log(), take ? "" : "command") << take;
  }
}

// Event objects kept after their dispatch: a mouse event's as it was made, a behavior event's as
// it ended; the current target is gone. A write during the dispatch changes the event itself.
TEST_F(ScriptDelivery, EventObjectsKeptPastTheirDispatch) {
  open("var down, click;"
       "item.on('mousedown', e => { down = e; note(e.currentTarget === item); });"
       "item.on('click', e => { note('data ' + e.data); });"
       "item.on('click', e => { click = e; e.data = 7; });");
  click_item();
  EXPECT_EQ(take_log(), "true,data 7");
  EXPECT_EQ(eval("[down.type, down.target === item, down.currentTarget, down.clientX, down.clientY].join()"),
            "mousedown,true,,20,10");
  EXPECT_EQ(eval("[click.type, click.target === item, click.currentTarget, click.data].join()"), "click,true,,7");
}

// A listener that closes its document ends the delivery: nothing after it is called.
TEST_F(ScriptDelivery, AListenerClosingItsDocumentEndsDelivery) {
  open("item.on('mousedown', e => note('never'));"
       "item.on('mousedown', e => { note('closes'); closeDocument(); });");
  qjs::context* c = qjs::context_of(w->get_document());
  JSContext* ctx = c->engine_context();
  JSValue global = JS_GetGlobalObject(ctx);
  static d2d::frame_window* closing = nullptr;
  closing = w.ptr();
  JS_SetPropertyStr(ctx, global, "closeDocument", JS_NewCFunction(ctx, [](JSContext*, JSValueConst, int, JSValueConst*) {
    closing->unload_document(true);
    return JS_UNDEFINED;
  }, "closeDocument", 0));
  JS_FreeValue(ctx, global);
  click_item();
  EXPECT_EQ(w->get_document(), nullptr);
  closing = nullptr;
}

// A page whose scripts detach, attach, remove and drop elements, keep Event objects after their
// dispatch and leave listeners behind gives back every script object when it goes.
TEST_F(ScriptDelivery, AClosedDocumentLeavesNoScriptObjects) {
  auto objects = [] {
    JS_RunGC(qjs::runtime::current().engine);
    JSMemoryUsage usage;
    JS_ComputeMemoryUsage(qjs::runtime::current().engine, &usage);
    return usage.obj_count;
  };
  open("");
  w->unload_document(true);
  int64_t baseline = objects();
  open("var kept = [];"
       "item.on('mousedown click', e => kept.push(e));"
       "item.on('click', e => { e.data = {back: e, made: new Event('ping', {detail: {kept}})}; });"
       "box.on('click', 'span', function(e, el) { kept.push(el, this); });"
       "var gone = document.createElement('p'); gone.appendChild(document.createTextNode('t')); box.appendChild(gone);"
       "gone.remove(); gone.expando = gone.firstChild;"
       "var parked = document.getElementById('other'); parked.detach(); parked.on('ping', () => parked);"
       "var owned = Element.create('b'); owned.attach(box); owned.self = owned;"
       "var dropped = document.createElement('i'); dropped.loop = dropped; dropped = null;"
       "var again = document.createElement('u'); box.appendChild(again); again.remove(true);"
       "item.post(() => kept.push(item));");
  click_item();
  EXPECT_EQ(eval("kept.length > 3"), "true");
  w->unload_document(true);
  EXPECT_EQ(objects(), baseline);
}

// "keyState" answers whether a key is down now, by the thread's key state.
TEST_F(ScriptDelivery, KeyState) {
  open("");
  click_item();
  winapi_testing::key('A', true);
  settle();
  EXPECT_EQ(eval("Event.keyState('KeyA') + ' ' + Event.keyState('keya') + ' ' + Event.keyState('KeyB')"),
            "true true false");
  EXPECT_EQ(eval("Event.keyState('NoSuchKey') + ' ' + Event.keyState()"), "false false");
  winapi_testing::key('A', false);
  settle();
  EXPECT_EQ(eval("Event.keyState('KeyA')"), "false");
}

}  // namespace
