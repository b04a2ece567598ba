// The form's script class "form", reached through the element by its name as a page's scripts
// reach it: submit() and reset() raise the form's events with its values, and answer false
// once the form has left its view.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class FormClass : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(
        "<html><body><form id=f><input name=a value=1><input type=radio name=r value=x></form>"
        "<script>const f = document.getElementById('f'), log = [];"
        "f.on('submit', (e) => log.push('submit ' + JSON.stringify(e.data)));"
        "f.on('reset', (e) => log.push('reset ' + JSON.stringify(e.data)));</script></body></html>",
        400, 300);
  }
};

TEST_F(FormClass, SubmitAndReset) {
  const std::pair<const char*, const char*> rows[] = {
      {"Asset.typeOf(f.form)", "form"},
      {"f.form.submit()", "true"},
      {"f.form.reset()", "true"},
      {"log.join(' | ')", "submit {\"a\":\"1\"} | reset {\"a\":\"1\"}"},
      {"const kept = f.form; f.remove(); [kept.submit(), kept.reset()].join()", "false,false"},
      {"log.length", "2"},
  };
  for (const auto& [source, expected] : rows) EXPECT_EQ(eval(source), expected) << source;
}

}  // namespace
