// The dropdown's script class "select" as a page's scripts reach it: the popup shown, toggled
// and hidden, its list as "options"; and a dropdown whose "contentchange" handler replaces its
// options while the popup is open.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class DropdownScript : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    open_page(
        "<html><body><select type=dropdown id=country><option>Austria</option><option selected>Belgium</option></select>"
        "<script>const country = document.getElementById('country'); let rebuilt = 0;"
        "country.on('contentchange', (e) => { if (e.target !== country) return; ++rebuilt;"
        "  country.innerHTML = '<option>Norway</option><option>Sweden</option>'; });"
        "</script></body></html>",
        400, 300);
  }
  html::element* country() { return w->get_document()->find_by_id(u"country"); }
  bool open() { return country()->has_state(html::state::owns_popup); }
  std::string run(const char* source) {
    std::string out = eval(source);
    pump();
    return out;
  }
};

TEST_F(DropdownScript, ShowHideAndOptions) {
  struct member_case {
    const char* source;
    const char* result;
    bool open;
  } cases[] = {
      {"Asset.typeOf(country.select) + ' ' + (country.select.options === country.querySelector('popup'))", "select true", false},
      {"country.select.showPopup()", "true", true},
      {"country.select.showPopup()", "true", false},  // showing an open popup closes it
      {"country.select.showPopup(false)", "true", true},
      {"country.select.hidePopup()", "true", false},
      {"country.select.hidePopup()", "true", false},
  };
  for (const member_case& c : cases) {
    EXPECT_EQ(run(c.source), c.result) << c.source;
    EXPECT_EQ(open(), c.open) << c.source;
  }
}

// Script's children of the dropdown go to its list, so the handler's new options replace the
// old ones in the shown list; the caption and the value follow them, not the option taken out.
TEST_F(DropdownScript, RebuiltByItsContentChangeHandlerWhileOpen) {
  run("country.select.showPopup()");
  ASSERT_TRUE(open());
  EXPECT_EQ(run("country.dispatchEvent(new Event('contentchange')); rebuilt"), "1");
  advance(20);  // the idle pass after the handlers
  EXPECT_EQ(run("country.select.options.querySelectorAll('option').length + ' ' + country.select.options.innerText"),
            "2 NorwaySweden");
  EXPECT_EQ(run("country.querySelector('caption').textContent + ' ' + country.value"), "Norway Norway");
  EXPECT_EQ(run("country.select.hidePopup(); country.select.showPopup()"), "true");
  EXPECT_TRUE(open());
  EXPECT_EQ(run("rebuilt"), "1") << "the dropdown's own work raises no further contentchange";
}

}  // namespace
