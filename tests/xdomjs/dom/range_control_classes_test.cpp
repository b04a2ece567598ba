// The script classes of the scroll bar and the slider, reached through the element by the
// class's name as a page's scripts reach them, and the controls' values through "value".
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// SetUp opens a page with five controls for each test, and the test's rows then run in order as
// scripts in that page. A row sees what earlier rows set, so moving or dropping one changes the
// values expected further down.
class RangeControlClasses : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    // The bar is given no range, so the first rows read its defaults. The script's const names
    // stay visible to the scripts evaluated later.
    open_page(
        "<html><body><input type=hscrollbar id=bar style='display:block; width:200px; height:16px'>"
        "<input type=range id=level min=0.5 max=10 step=0.5 value=2>"
        "<input type=range id=count max=20 value=4><output id=total type=integer novalue=none></output>"
        "<progress id=done max=4></progress>"
        "<script>const bar = document.getElementById('bar'), level = document.getElementById('level'),"
        "  count = document.getElementById('count'), total = document.getElementById('total'),"
        "  done = document.getElementById('done');</script></body></html>",
        400, 300);
  }
  // Each script's result as text, against the expected text.
  void expect_results(std::initializer_list<std::pair<const char*, const char*>> rows) {
    // EXPECT rather than ASSERT: a failed row prints its source and the remaining rows still run,
    // on whatever state it left.
    for (const auto& [source, expected] : rows) EXPECT_EQ(eval(source), expected) << source;
  }
};

TEST_F(RangeControlClasses, ScrollBarMembers) {
  // The position stops at max less page, 100 - 25 = 75, unless overscroll is on. The arguments of
  // values() are position, min, max, page and step; with min 900 above max 10, the position 5 ends
  // at min, 900.
  expect_results({
      {"Asset.typeOf(bar.scrollbar)", "scrollbar"},
      {"[bar.scrollbar.min, bar.scrollbar.max, bar.scrollbar.page, bar.scrollbar.step, bar.scrollbar.position].join()",
       "0,100,25,10,0"},
      {"bar.scrollbar.position = 200; bar.scrollbar.position", "75"},
      {"bar.scrollbar.overscroll = true; bar.scrollbar.position = 200; bar.scrollbar.position", "200"},
      {"bar.scrollbar.overscroll = false; bar.scrollbar.values(30, 0, 1000, 100, 10)", "true"},
      {"[bar.scrollbar.max, bar.scrollbar.position, bar.value].join()", "1000,30,30"},
      {"bar.scrollbar.values(5, 900, 10, 1, 1); [bar.scrollbar.min, bar.scrollbar.max, bar.value].join()",
       "900,10,900"},
      // What is no 32-bit integer reads as the default, 0.
      {"bar.scrollbar.values(NaN, -Infinity, 1e308, 1e300, 7); [bar.scrollbar.max, bar.scrollbar.step, bar.value].join()",
       "0,7,0"},
      {"try { bar.scrollbar.min = 3; 'set' } catch (e) { 'refused' }", "refused"},
  });
}

TEST_F(RangeControlClasses, SliderMembers) {
  // Values snap to the nearest step: 3.3 with step 0.5 becomes 3.5, and 7.6 becomes 8 where no
  // step is given. NaN and 1e308 leave the slider's old value, while Infinity puts the progress at
  // 0. A new step moves the value already there: 8 with step 5 reads as 10.
  expect_results({
      {"Asset.typeOf(level.slider)", "slider"},
      {"[level.slider.min, level.slider.max, level.slider.step, level.value].join()", "0.5,10,0.5,2"},
      {"level.value = 3.3; level.value", "3.5"},
      {"level.slider.max = undefined; level.slider.max", "100"},
      {"level.value = 1e308; level.value", "3.5"},
      {"level.value = NaN; level.value", "3.5"},
      {"level.xcall('sliderRange', 0, 4) + ' ' + level.value", "true 3.5"},
      {"[count.slider.min, count.slider.max, count.value].join()", "0,20,4"},
      {"count.value = 7.6; count.value", "8"},
      {"count.slider.step = 5; count.value", "10"},
      {"total.value = -4.5; [total.value, total.textContent, total.attributes.getNamedItem('negative') != null].join()", "-4.5,-5,true"},
      {"total.value = 'x'; total.textContent + ' ' + total.state.invalid", "none true"},
      {"done.value = 3; done.value", "3"},
      {"done.value = Infinity; done.value", "0"},
  });
}

}  // namespace
