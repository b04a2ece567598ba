// The time input as a page's scripts reach it: "value" reads a date of today at the time in the
// element's zone and takes times as texts and dates; null empties it (still a date, carried
// into the day before); a time the ticks cannot hold reads as undefined; "now" by name.
#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class TimeInputScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(
        "<html><body><input type=time id=t lang=en-GB timezone=utc value=10:30>"
        "<input type=time id=short lang=en-US timezone=utc value=21:05 no-seconds>"
        "<script>const t = document.getElementById('t'), short = document.getElementById('short');"
        "const hms = d => d instanceof Date ? d.getUTCHours() + ':' + d.getUTCMinutes() + ':' + d.getUTCSeconds() : String(d);"
        "const shown = e => e.firstElementChild.textContent;</script></body></html>",
        400, 300);
  }
};

TEST_F(TimeInputScript, ValuesReadAndWrittenAsDatesAndTexts) {
  struct row {
    const char* source;
    const char* expected;
  } rows[] = {
      {"hms(t.value)", "10:30:0"},
      {"shown(t)", "10:30:00"},
      {"hms(short.value) + ' ' + shown(short)", "21:5:0  9:05 PM"},
      {"t.value = '18:45:10'; hms(t.value) + ' ' + shown(t)", "18:45:10 18:45:10"},
      {"t.value = new Date(Date.UTC(2020, 0, 1, 7, 8, 9)); hms(t.value)", "7:8:9"},
      {"t.value = null; hms(t.value) + ' [' + shown(t) + ']'", "22:58:59 [  :  :  ]"},
      {"t.value = '2147483647:0'; hms(t.value)", "undefined"},
      {"t.value = '25:99'; hms(t.value)", "2:39:0"},
      {"t.xcall('now'); t.value instanceof Date", "true"},
  };
  for (const row& r : rows) EXPECT_EQ(eval(r.source), r.expected) << r.source;
}

}  // namespace
