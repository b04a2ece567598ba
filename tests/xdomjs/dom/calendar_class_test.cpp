// The calendar's script class "calendar" as a page's scripts reach it: stepUp and stepDown by
// cells (numbers of any kind, else one), the zoom level as "mode", and the value as a date.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class CalendarClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(
        "<html><body><widget type=calendar id=cal value=2024-05-17 timezone=utc lang=en-US></widget>"
        "<script>const cal = document.getElementById('cal');"
        "const current = () => cal.querySelector('td:current')?.getAttribute('value');</script></body></html>",
        500, 400);
  }
};

TEST_F(CalendarClass, steps_and_mode) {
  std::pair<const char*, const char*> rows[] = {
      {"Asset.typeOf(cal.calendar)", "calendar"},
      {"cal.calendar.mode", "days"},
      {"cal.calendar.stepDown(3) + ' ' + current()", "true 2024-05-14"},
      {"cal.calendar.stepUp() + ' ' + current()", "true 2024-05-15"},
      {"cal.calendar.stepUp(7.9) + ' ' + current()", "true 2024-05-22"},
      {"cal.calendar.stepUp('x') + ' ' + current()", "true 2024-05-23"},
      {"cal.value.toISOString()", "2024-05-23T00:00:00.000Z"},
      {"cal.calendar.mode = 'years'; cal.calendar.mode + ' ' + cal.querySelector('td').getAttribute('value')",
       "years 2019-05-23"},
      {"cal.calendar.mode = 'decades'; cal.calendar.mode", "days"},
  };
  for (const auto& [source, expected] : rows) EXPECT_EQ(eval(source), expected) << source;
}

}  // namespace
