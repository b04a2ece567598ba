// A settings dialog in an engine window on the null display, driven only by input injected
// through the substitute layer's devices on the manual clock, and read back by the page's
// script through "value": Tab through the fields, the port stepped by keys, the wheel and its
// held buttons, clamped, invalid past its range and empty when cleared, the masked date typed
// group by group and spun, and the about link clicked by Enter and Space but not by a press
// dragged off it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/event_loggers.h"
#include "html/dom/element.h"
#include "support/strings.h"
#include "xdomjs/script_window_fixture.h"

namespace {

const char* const settings_page =
    "<html><head><style>body{margin:0} form > div{height:30px}</style></head><body><form id=settings>"
    "<div><label for=name>Name</label> <input id=name value=server></div>"
    "<div><label for=secret>Password</label> <input id=secret type=password></div>"
    "<div><label for=port>Port</label> <input id=port type=integer min=1 max=65535 step=1 value=8080></div>"
    "<div><label for=scale>Scale</label> <input id=scale type=number step=0.25 min=0 max=10 value=1></div>"
    "<div><label for=since>Since</label> <input id=since type=masked></div>"
    "<div><a id=about href='about.htm'>About</a></div>"
    "<div><button id=ok>OK</button> <button id=cancel>Cancel</button></div>"
    "</form><script>"
    "const [name, secret, port, scale, since, about] ="
    "  ['name', 'secret', 'port', 'scale', 'since', 'about'].map((id) => document.getElementById(id));"
    "since.masked.mask = [{type: 'integer', min: 1, max: 12, width: 2, 'leading-zero': true}, '/',"
    "  {type: 'integer', min: 1, max: 31, width: 2, 'leading-zero': true}, '/',"
    "  {type: 'integer', min: 1900, max: 2100, width: 4}];"
    "</script></body></html>";

class SettingsDialogRoad : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(settings_page, 400, 300);
    // The link's click is taken, so that the dialog does not navigate.
    at(u"about")->attach_behavior(w.ptr(), new controls_test::code_logger(log, "about", {128}, true));
    for (const char16_t* id : {u"port", u"since"})
      at(id)->attach_behavior(w.ptr(), new controls_test::code_logger(log, test_support::ascii(tool::wchars(id)), {2}));
    settle();
  }
  html::element* at(const char16_t* id) { return w->get_document()->find_by_id(tool::wchars(id)); }
  // The middle of the element on the screen.
  POINT middle(html::element* e) {
    gool::rect r = e->border_box(w.ptr(), 4);
    return screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void click(html::element* e) {
    winapi_testing::click(middle(e));
    settle();
  }
  void key(UINT vk) {
    winapi_testing::press_key(vk);
    settle();
  }
  // Key messages read the modifiers from the devices as they are when dispatched, so each
  // event is dispatched before the next, as a user's keys would be.
  void chord(UINT modifier, UINT vk) {
    winapi_testing::key(modifier, true);
    pump();
    key(vk);
    winapi_testing::key(modifier, false);
    settle();
  }
  void type(const char16_t* text) {
    winapi_testing::type_text(text);
    settle();
  }
  // Replaces the field's text; the changes typing raises are not the step's.
  void retype(const char16_t* text) {
    chord(VK_CONTROL, 'A');
    type(text);
    log.clear();
  }
  // The button held for the time, the clock moving in steps of 10 ms.
  void hold(html::element* button, int ms) {
    POINT p = middle(button);
    winapi_testing::mouse_move(p);
    winapi_testing::mouse_button(VK_LBUTTON, true, p);
    for (int t = 0; t < ms; t += 10) {
      winapi_testing::advance_clock(10);
      pump();
    }
    winapi_testing::mouse_button(VK_LBUTTON, false, p);
    settle();
  }
  std::string log;
};

TEST_F(SettingsDialogRoad, EveryFieldByKeysAndPointerReadBackByScript) {
  html::element* port = at(u"port");
  html::element* plus = port->nth_element_child(1);
  html::element* minus = port->nth_element_child(2);
  ASSERT_TRUE(plus && plus->has_class(tool::wchars(u"plus")) && minus && minus->has_class(tool::wchars(u"minus")));
  struct step {
    const char* what;
    std::function<void()> act;
    const char* probe;  // evaluated by the page's script after the act
    const char* shown;
    const char* events;  // link clicks and changes the act raised
  } steps[] = {
      {"click the name", [&] { click(at(u"name")); }, "name.state.focus", "true", ""},
      {"Tab to the password", [&] { key(VK_TAB); }, "secret.state.focus", "true", ""},
      {"type the password", [&] { type(u"s3cret"); }, "secret.value", "s3cret", ""},
      {"Tab to the port", [&] { key(VK_TAB); }, "port.state.focus", "true", ""},
      {"Up", [&] { key(VK_UP); }, "port.value", "8081", "port:2(1)"},
      {"Down twice", [&] { key(VK_DOWN), key(VK_DOWN); }, "port.value", "8079", "port:2(1) port:2(1)"},
      {"the wheel a notch up", [&] { winapi_testing::mouse_wheel(120, false, middle(port)), settle(); }, "port.value", "8080",
       "port:2(0)"},
      {"typed past the range", [&] { retype(u"70000"); }, "[port.value, port.state.invalid, port.state.empty].join()",
       "70000,true,false", ""},
      {"cleared", [&] { chord(VK_CONTROL, 'A'), key(VK_DELETE); }, "[port.value, port.state.invalid, port.state.empty].join()",
       ",false,true", "port:2(3)"},
      {"Up at the maximum clamps", [&] { retype(u"65535"), key(VK_UP); }, "port.value", "65535", ""},
      // The press steps, the held button repeats from 408 ms on; at the minimum it stops changing.
      {"minus held from 3", [&] { retype(u"3"), hold(minus, 1500); }, "port.value", "1", "port:2(2) port:2(2)"},
      {"plus held to its first repeat", [&] { hold(plus, 420); }, "port.value", "3", "port:2(2) port:2(2)"},
      {"Tab twice to the date", [&] { key(VK_TAB), key(VK_TAB); }, "since.state.focus", "true", ""},
      {"the date typed", [&] { type(u"0715"); }, "[String(since.value), since.masked.currentGroup].join(' ')", "7,15, 2",
       "since:2(0) since:2(0) since:2(0) since:2(0)"},
      {"the year ends the date", [&] { type(u"2026"); }, "[String(since.value), about.state.focus].join(' ')",
       "7,15,2026 true", "since:2(0) since:2(0) since:2(0) since:2(0)"},
      {"back to the date, Up spins its first group", [&] { chord(VK_SHIFT, VK_TAB), key(VK_UP); },
       "[String(since.value), since.masked.currentGroup].join(' ')", "8,15,2026 0", "since:2(0)"},
      {"Down spins it back", [&] { key(VK_DOWN); }, "String(since.value)", "7,15,2026", "since:2(0)"},
      {"Tab reaches the link", [&] { key(VK_TAB); }, "about.state.focus", "true", ""},
      {"Enter", [&] { key(VK_RETURN); }, "about.state.focus", "true", "about:128(1)"},
      {"Space", [&] { key(VK_SPACE); }, "about.state.focus", "true", "about:128(1)"},
      {"a press dragged off", [&] {
         winapi_testing::mouse_button(VK_LBUTTON, true, middle(at(u"about")));
         winapi_testing::mouse_move(middle(at(u"ok")));
         winapi_testing::mouse_button(VK_LBUTTON, false, middle(at(u"ok")));
         settle();
       },
       "about.state.focus", "true", ""},
  };
  for (const step& s : steps) {
    log.clear();
    s.act();
    EXPECT_EQ(eval(s.probe), s.shown) << s.what;
    EXPECT_EQ(log, s.events) << s.what;
  }
  EXPECT_EQ(eval("[name.value, secret.value, port.value, scale.value, String(since.value), about.value.endsWith('/about.htm')]"
                 ".join('|')"),
            "server|s3cret|3|1|7,15,2026|true");
}

}  // namespace
