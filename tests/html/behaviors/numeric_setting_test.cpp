// The numeric setting reader: an attribute read as a literal, else the style variable, whose
// attr() and parent-attr() forms read the named setting of the element (a pseudo-element's
// owner) or of its parent, falling back to the variable's own number.
#include <gtest/gtest.h>

#include <string>

#include "html/behaviors/numeric_setting.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "html/style/css_content.h"

namespace {

// Each row lays out a small page, reads the setting "n" from #x or from its generated ::after
// element, and checks both the returned flag and the number written through the reference. The
// parent #p has fps=10 and the rows that need it give #x fps=50, so the number alone tells which
// of the two elements a form has read.
TEST(NumericSetting, AttributesVariablesAndTheirForms) {
  constexpr double untouched = 7;
  struct setting_case {
    const char* name;
    const char* sheet;       // rules for #x inside #p
    const char* attributes;  // of #x
    bool pseudo;             // read from #x::after
    // Found does not mean numeric: "n=fast" and attr() of a missing attribute are both found with
    // 0. Just the rows with no usable attribute and no variable are not found.
    bool found;
    double value;
  } cases[] = {
      {"an integer attribute", "", "n=25", false, true, 25},
      {"a float attribute", "", "n=2.5", false, true, 2.5},
      {"text that is no number", "", "n=fast", false, true, 0},
      {"true", "", "n=true", false, true, 1},
      {"an empty attribute, no variable", "", "n=''", false, false, untouched},
      {"an empty attribute, the variable", "#x { var(n): 4 }", "n=''", false, true, 4},
      {"the attribute before the variable", "#x { var(n): 4 }", "n=9", false, true, 9},
      {"neither", "", "", false, false, untouched},
      {"a variable", "#x { var(n): 1.5 }", "", false, true, 1.5},
      {"attr()", "#x { var(n): attr(fps) }", "fps=50", false, true, 50},
      {"attr() of a missing attribute", "#x { var(n): attr(fps) }", "", false, true, 0},
      {"attr() of another variable", "#x { var(n): attr(m); var(m): 3 }", "", false, true, 3},
      {"parent-attr()", "#x { var(n): parent-attr(fps) }", "fps=50", false, true, 10},
      {"parent-attr() of a missing attribute", "#x { var(n): parent-attr(none) }", "", false, true, 0},
      {"attr() naming itself ends", "#x { var(n): attr(n) }", "", false, true, 0},
      {"attr() of a pseudo-element reads its owner", "#x::after { content:'a'; var(n): attr(fps) }", "fps=50", true, true, 50},
      {"parent-attr() of a pseudo-element reads its owner's parent",
       "#x::after { content:'a'; var(n): parent-attr(fps) }", "fps=50", true, true, 10},
  };
  for (const setting_case& c : cases) {
    layout_test::laid_out page = layout_test::lay_out(std::string("<style>") + c.sheet + "</style><div id=p fps=10><div id=x " +
                                                          c.attributes + ">x</div></div>",
                                                      200, 100);
    html::element* x = page.by_id(u"x");
    ASSERT_TRUE(x) << c.name;
    if (c.pseudo) {
      // A missing ::after ends the whole test here, because the next line follows the pointer. The
      // sheets of these rows set content, without which no ::after would be generated.
      ASSERT_TRUE(x->generated() && x->generated()->after) << c.name;
      x = x->generated()->after.ptr();
    }
    // Reset for each row to 7, which no row expects as a found value, so a reader that writes its
    // result while returning false is caught.
    double value = untouched;
    EXPECT_EQ(html::behavior::get_numeric_setting(x, "n", value), c.found) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

}  // namespace
