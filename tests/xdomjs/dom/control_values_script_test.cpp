// A settings dialog's controls read and written through "value" from script: the port as an
// integer from 1 to 65535, a stepped number, the about link and a popup selector.
#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Opens a page with four controls and reads and writes their value from script, comparing the
// answers as text. The rows run in order on that one page, so a control keeps what an earlier row
// wrote to it.
class ControlValuesFromScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    // Comes before open_page, so that the built-in behaviors are registered when the markup's
    // controls are created.
    html::register_builtin_behaviors();
    open_page(
        "<html><body><input type=integer id=port min=1 max=65535 step=1 value=8080>"
        "<input type=number id=scale step=0.25 min=0 max=10 value=1>"
        "<a id=about href='about.htm'>About</a>"
        "<select type=selector id=theme value=light><menu class=popup>"
        "<li value=light>Light</li><li value=dark>Dark</li></menu></select>"
        "<script>const port = document.getElementById('port'), scale = document.getElementById('scale'),"
        "  about = document.getElementById('about'), theme = document.getElementById('theme');</script>"
        "</body></html>",
        400, 300);
  }
};

TEST_F(ControlValuesFromScript, EveryValueReadsBack) {
  struct row {
    const char* source;
    const char* expected;
  };
  // A number out of range is kept, not clamped: 70000 is above the maximum of 65535, reads back as
  // 70000 and marks the port invalid, and 443 clears the mark.
  const row rows[] = {
      {"port.value", "8080"},
      {"port.value = 70000; [port.value, port.state.invalid].join()", "70000,true"},
      {"port.value = 443; [port.value, port.state.invalid].join()", "443,false"},
      {"scale.value", "1"},
      {"scale.value = 2.5; scale.value", "2.5"},
      {"about.value.endsWith('/about.htm')", "true"},
      {"about.value = '#top'; about.value", "#top"},
      {"theme.value", "light"},
      {"theme.value = 'dark'; theme.value", "dark"},
  };
  for (const row& r : rows) EXPECT_EQ(eval(r.source), r.expected) << r.source;
}

}  // namespace
