// The script class "select" over a list kind that answers its own selected option: the
// "currentOption" getter and setter go to the kind's rule, not the single list's.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/builtin_behaviors.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/select_ctl.h"
#include "html/dom/element.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// A list that reports its last option as the selected one and keeps what scripts assign.
class last_option_list : public html::behavior::select_ctl {
public:
  using select_ctl::select_ctl;
  html::element* get_selected_option() const override {
    return list_element() ? list_element()->get_last_element_child() : nullptr;
  }
  bool set_selected_option(html::view*, html::element* option) override {
    assigned = option;
    return true;
  }
  html::element* assigned = nullptr;
};

class SelectScriptKinds : public ScriptWindowFixture {
protected:
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    html::register_builtin_behaviors();
    html::register_named_factory<last_option_list>("last-option-list");
    open_page(
        "<html><body><select id=fonts style='behavior: last-option-list'>"
        "<option id=serif value=serif>Serif</option><option id=mono value=mono>Mono</option></select>"
        "<script>const fonts = document.getElementById('fonts');"
        "const idOf = (e) => e ? e.id : String(e);</script></body></html>",
        300, 200);
  }
  void TearDown() override {
    ScriptWindowFixture::TearDown();
    html::register_ctl_factory(tool::chars("last-option-list"), nullptr);
  }
};

TEST_F(SelectScriptKinds, CurrentOptionFollowsTheKind) {
  html::element* list = w->get_document()->find_by_id(u"fonts");
  auto* kind = dynamic_cast<last_option_list*>(list->behaviors.ptr());
  ASSERT_NE(kind, nullptr);
  expect_cases({
      {"idOf(fonts.select.currentOption)", "mono"},
      {"fonts.select.currentOption = document.getElementById('serif'); idOf(fonts.select.currentOption)", "mono"},
  });
  EXPECT_EQ(kind->assigned, w->get_document()->find_by_id(u"serif"));
  // Not an element: the kind is asked to clear its selection.
  expect_cases({{"fonts.select.currentOption = 5; 'done'", "done"}});
  EXPECT_EQ(kind->assigned, nullptr);
}

}  // namespace
