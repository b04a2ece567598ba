// System-wide hot keys from script: each modifier name pressed through the system, key names in
// any case, ids in order, the refusals, and a callback that ends its hot key.
#include <winapi_testing.h>

#include <initializer_list>
#include <string>

#include "xdomjs/modules/window_script_fixture.h"

namespace {

class WindowHotKeys : public WindowScriptFixture {
protected:
  void open() { open_page("<html><body><script>var log = [];</script></body></html>"); }
  // The modifiers held while the key goes down and up.
  void press(std::initializer_list<UINT> modifiers, UINT key) {
    // The modifiers must already be down when the key goes down, and are released after it.
    // Settling at the end lets the callback run before a test reads the log.
    for (UINT m : modifiers) winapi_testing::key(m, true);
    winapi_testing::key(key, true);
    winapi_testing::key(key, false);
    for (UINT m : modifiers) winapi_testing::key(m, false);
    settle();
  }
};

TEST_F(WindowHotKeys, EachModifierFiresItsCombination) {
  open();
  // "name" serves both as the script's argument and as the text its callback logs, so a wrong
  // callback shows up by name. Key names match in any case, as 'keyb' and 'KEYC' show. 'AltGr' is
  // expected to fire with the plain left Alt key.
  struct modifier_case {
    const char* name;
    UINT held;
    UINT key;
  };
  const modifier_case cases[] = {
      {"Ctrl+KeyA", VK_LCONTROL, 'A'},   {"Control+keyb", VK_LCONTROL, 'B'}, {"Shortcut+KEYC", VK_LCONTROL, 'C'},
      {"Shift+KeyD", VK_LSHIFT, 'D'},    {"Alt+KeyE", VK_LMENU, 'E'},        {"AltGr+KeyF", VK_LMENU, 'F'},
      {"Cmd+KeyG", VK_LWIN, 'G'},        {"Command+KeyH", VK_LWIN, 'H'},
  };
  // Handlers stay registered through the loop, so ids run from 1 to 8 here and the two added
  // afterwards get 9 and 10.
  int id = 0;
  for (const modifier_case& c : cases) {
    std::string source = std::string("Window.this.addHotKeyHandler('") + c.name + "', () => { log.push('" + c.name + "') })";
    EXPECT_EQ(eval(source.c_str()), std::to_string(++id)) << c.name;
    press({c.held}, c.key);
    EXPECT_EQ(take_log(), c.name);
    press({}, c.key);
    EXPECT_EQ(take_log(), "") << c.name << ": the key alone is not the combination";
  }
  EXPECT_EQ(eval("Window.this.addHotKeyHandler('Ctrl+Shift+F5', () => log.push('two'))"), "9");
  press({VK_LCONTROL, VK_LSHIFT}, VK_F5);
  EXPECT_EQ(take_log(), "two");
  EXPECT_EQ(eval("Window.this.addHotKeyHandler('enter', () => log.push('plain'))"), "10");
  press({}, VK_RETURN);
  EXPECT_EQ(take_log(), "plain");
}

TEST_F(WindowHotKeys, RefusalsAndRemoval) {
  open();
  // The rows depend on their order. Refused calls use up no id, so the first success is 1 although
  // five failures precede it. The other window cannot take 'Ctrl+KeyK' while it is held, and its
  // next success is 2: ids are shared between windows. After the removal it gets the combination
  // as 3, so id 1 is not used again. Modifier names, unlike key names, are case-sensitive.
  expect_cases({
      {"Window.this.addHotKeyHandler('Ctrl+KeyK', 5)", "TypeError: callback function"},
      {"Window.this.addHotKeyHandler('Ctrl+Nothing', () => 1)", "TypeError: key name not recognized"},
      {"Window.this.addHotKeyHandler('ctrl+KeyK', () => 1)", "TypeError: modifier name not recognized"},
      {"Window.this.addHotKeyHandler('Ctrl++KeyK', () => 1)", "TypeError: modifier name not recognized"},
      {"Window.this.addHotKeyHandler('Ctrl+', () => 1)", "TypeError: key name not recognized"},
      {"Window.this.addHotKeyHandler('Ctrl+KeyK', () => 1)", "1"},
      {"var other = new Window({html: '<p>o</p>', width: 60, height: 40});"
       " other.addHotKeyHandler('Ctrl+KeyK', () => 1)",
       "TypeError: hotkey rejected"},
      {"other.addHotKeyHandler('Ctrl+KeyL', () => 1)", "2"},
      {"Window.this.removeHotKeyHandler(7)", "false"},
      {"Window.this.removeHotKeyHandler(1)", "true"},
      {"Window.this.removeHotKeyHandler(1)", "false"},
      {"Window.this.removeHotKeyHandler()", "false"},
      {"other.addHotKeyHandler('Ctrl+KeyK', () => 1)", "3"},
  });
}

// Answering false fires once and frees the combination for any window.
TEST_F(WindowHotKeys, ACallbackAnsweringFalseEndsItsHotKey) {
  open();
  eval("var id = Window.this.addHotKeyHandler('Alt+KeyQ', () => { log.push('q'); return false })");
  press({VK_LMENU}, 'Q');
  // The second press must add nothing to the log.
  press({VK_LMENU}, 'Q');
  EXPECT_EQ(take_log(), "q");
  // False, because the id went away together with the hot key.
  EXPECT_EQ(eval("Window.this.removeHotKeyHandler(id)"), "false");
  // Taking the same combination from a new window would throw "hotkey rejected" if it were still
  // held, so getting a number back proves that it is free.
  EXPECT_EQ(eval("var again = new Window({html: '<p>a</p>', width: 60, height: 40});"
                 " typeof again.addHotKeyHandler('Alt+KeyQ', () => 1)"),
            "number");
}

}  // namespace
