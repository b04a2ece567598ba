// The settings dialog's masked date, driven by keys on the null display and read back by the
// page's script through the element's "value" and the class "masked".
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/control_keys.h"
#include "html/dom/element.h"
#include "xdomjs/script_window_fixture.h"

namespace {

namespace keys = html::behavior::keys;

// Drives two masked inputs with synthetic key events and compares what the page's script then
// reads from them. SetUp loads a form whose inline script gives one input a three-group date mask
// and logs its change events, while the other input takes its mask from an attribute. The helpers
// focus an element by id, press a key or type text, and settle the window before the test goes on.
// Each test gets a fresh page, but within a test the steps build on one another.
class MaskedEditScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    // Registration has to come before the page opens, because the inline script already uses
    // since.masked while the page loads.
    html::register_builtin_behaviors();
    open_page(
        "<html><body><form id=settings>"
        "<label>Name <input id=name value='Ada'></label><label>Password <input id=pass type=password></label>"
        "<label>Port <input id=port type=integer min=1 max=65535 value=8080></label>"
        "<label>Scale <input id=scale type=number step=0.5 value=1></label>"
        "<label>Since <input id=since type=masked></label>"
        "<label>Code <input id=code type=masked mask='@@-####'></label>"
        "<a id=about href='about.htm'>About</a><button id=ok>OK</button><button id=cancel>Cancel</button>"
        "</form><script>var log = [];"
        "const since = document.getElementById('since'), code = document.getElementById('code');"
        "since.on('change', (e) => log.push('change ' + e.reason));"
        "since.masked.mask = [{type: 'integer', min: 1, max: 12, width: 2, 'leading-zero': true}, '/',"
        "  {type: 'integer', min: 1, max: 31, width: 2, 'leading-zero': true}, '/',"
        "  {type: 'integer', min: 1900, max: 2100, width: 4}];"
        "</script></body></html>",
        500, 300);
  }
  void focus(const char16_t* id) {
    w->set_focus(w->get_document()->find_by_id(id), 0, false);
    settle();
  }
  void key(int code) {
    w->on_key(0, uint32_t(code), 0, 0);
    w->on_key(1, uint32_t(code), 0, 0);
    settle();
  }
  void type(const std::u16string& text) {
    // Message 2 carries the character itself, whereas key() sends a key code as a pair of
    // messages, 0 and 1.
    for (char16_t c : text) w->on_key(2, c, 0, -1);
    settle();
  }
};

TEST_F(MaskedEditScript, TheDateTakesDigitsGroupByGroupAndSpins) {
  EXPECT_EQ(eval("Asset.typeOf(since.masked) + ' ' + since.masked.groupsCount + ' ' + since.masked.groupType(0)"), "masked 3 0");
  focus(u"since");
  // Two digits fill a group of width 2, so 1231 becomes 12 and 31 and leaves group 2 current; the
  // '/' entries are not counted as groups.
  type(u"1231");
  EXPECT_EQ(eval("since.masked.currentGroup"), "2");
  type(u"2026");
  EXPECT_EQ(eval("String(since.value)"), "12,31,2026");
  EXPECT_EQ(w->focus_element.ptr(), w->get_document()->find_by_id(u"code")) << "the full year moves the focus on";
  focus(u"since");
  // Focusing the field again starts at group 0, so the up key acts on the month.
  key(keys::up);
  EXPECT_EQ(eval("String(since.value)"), "1,31,2026") << "past the maximum comes the minimum";
  key(keys::right);
  key(keys::down);
  key(keys::down);
  EXPECT_EQ(eval("String(since.value) + ' ' + since.masked.getGroupValue()"), "1,29,2026 29");
  // Eleven entries: eight typed digits, one up and two downs. Moving the focus or the current
  // group logs nothing.
  EXPECT_EQ(take_log(), "change 0,change 0,change 0,change 0,change 0,change 0,change 0,change 0,change 0,change 0,change 0");
}

TEST_F(MaskedEditScript, MembersAndRefusals) {
  // The rows share one page and run in order: selectGroup(57) leaves the 1 chosen by the row
  // before it.
  struct member_case {
    const char* source;
    const char* expected;
  } cases[] = {
      {"since.masked.setGroupValue(0, 7) + ' ' + since.masked.getGroupValue(0)", "true 7"},
      {"since.masked.setGroupValue(5, 7) + ' ' + since.masked.getGroupValue(5)", "false undefined"},
      {"since.masked.selectGroup(1) + ' ' + since.masked.currentGroup", "true 1"},
      {"since.masked.selectGroup(57); since.masked.currentGroup", "1"},
      {"since.masked.currentGroup = -1; since.masked.currentGroup", "-1"},
      {"since.masked.value = [3, 4, 2000]; String(since.value)", "3,4,2000"},
      {"try { since.masked.value = [1, 2]; 'taken' } catch (e) { 'refused' }", "refused"},
      {"since.masked.value = undefined; String(since.masked.value)", ",,"},
      {"Array.isArray(since.masked.mask) + ' ' + since.masked.mask.length", "true 5"},
      {"code.masked.mask", "undefined"},
      {"code.value = 'ab-1234'; code.value", "ab-1234"},
      {"String(code.masked.value) + ' ' + code.masked.groupType(1)", "ab,1234 #"},
      {"code.value = 'a'; code.value", "undefined"},
  };
  for (const member_case& c : cases) EXPECT_EQ(eval(c.source), c.expected) << c.source;
}

}  // namespace
