// The multiple, check-mark and check-tree lists seen from script: their values as arrays set and
// read through "value", and what their "select" class answers for "currentOption".
#include <gtest/gtest.h>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// Each test gets a fresh page with three lists and a log to which a change of any of them adds its
// id. The last row of a test reads the log's length, to show that the values and options set by
// script had raised no change event by then.
class SelectListsScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    // The style rule gives the checklist its tree behavior. Its option "all" has no value
    // attribute and groups r and w.
    open_page(
        "<html><head><style>select[type=checklist] { behavior: tree-checkmarks; }</style></head><body>"
        "<select id=many multiple><option id=a value=1 selected>A</option><option id=b value=2>B</option>"
        "<option id=c value=3 selected>C</option></select>"
        "<select id=marks type=checkmarks><option value=x selected>X</option><option value=y>Y</option></select>"
        "<select id=rights type=checklist><option id=all expanded><caption>All</caption>"
        "<option value=r>R</option><option value=w>W</option></option></select>"
        "<script>var log = [];"
        "for (const id of ['many', 'marks', 'rights']) document.getElementById(id).on('change', () => log.push(id));"
        "const many = document.getElementById('many'), marks = document.getElementById('marks'),"
        "  rights = document.getElementById('rights'), all = document.getElementById('all');"
        "</script></body></html>",
        400, 300);
  }
};

TEST_F(SelectListsScript, ValuesAreArraysBothWays) {
  // Setting replaces the whole selection: of [2, '3', 9], the number 2 and the string '3' match
  // options, 9 matches none and is dropped, and 1 is no longer selected. An empty selection reads
  // as undefined, not as an empty array. The group is checked when both its options are,
  // incomplete when one is.
  expect_cases({
      {"JSON.stringify(many.value)", "[1,3]"},
      {"many.value = [2, '3', 9]; JSON.stringify(many.value)", "[2,3]"},
      {"many.value = []; String(many.value)", "undefined"},
      {"JSON.stringify(marks.value)", "[\"x\"]"},
      {"rights.value = ['r', 'w']; JSON.stringify(rights.value) + ' ' + all.state.checked", "[\"r\",\"w\"] true"},
      {"rights.value = ['w']; all.state.checked + ' ' + all.state.incomplete", "false true"},
      {"log.length", "0"},
  });
}

TEST_F(SelectListsScript, CurrentOptionByKind) {
  // With a and c selected the multiple list answers a, the first; assigning b deselects both. The
  // check-mark list answers null although x is selected.
  expect_cases({
      {"many.select.currentOption.id", "a"},
      {"many.select.currentOption = document.getElementById('b'); JSON.stringify(many.value)", "[2]"},
      {"many.select.currentOption.id", "b"},
      {"marks.select.currentOption", "null"},
      {"log.length", "0"},
  });
}

}  // namespace
