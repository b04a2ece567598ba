// The form controls in default style as box-tree dumps: every control framed, padded and with a
// size of its own (an edit "size" advances of "0", a text area its cols and rows, a select its
// "size" rows, a submit its caption, a check box its box), a lone input that is not 0x0, and
// fields styled inline that keep their boxes.
#include <gtest/gtest.h>

#include "controls_page.h"
#include "html/layout/box_tree_dump.h"

namespace {

TEST(FormDumps, ControlsInDefaultStyle) {
  struct dump_case {
    const char* name;
    const char* body;
  } cases[] = {
      {"form_lone_input", "<input id=e>"},
      {"form_controls",
       "<form><label>Name <input id=name value='Ann'></label> <input type=password id=pw value=abc>"
       "<textarea id=notes rows=3 cols=20>Notes</textarea> <button id=go>Go</button> <input type=submit id=send value=Send>"
       "<input type=checkbox id=agree> <input type=radio name=r id=r1 checked> <input type=radio name=r id=r2>"
       "<select id=pick size=3><option>One</option><option>Two</option><option>Three</option></select></form>"},
      // Styled inline, the fields keep their boxes: none vanishes or spills its options into the line.
      {"form_inline_display",
       "<p style='display:block'>a <input id=e style='display:inline'> b <input type=checkbox id=c style='display:inline'> "
       "c <select id=s size=2 style='display:inline'><option>One</option><option>Two</option></select></p>"},
  };
  for (const dump_case& c : cases) {
    controls_test::controls_page p(c.body, 600, 300);
    EXPECT_BOX_TREE(c.name, p.v(), p.page.doc.ptr());
  }
}

}  // namespace
