// The form controls in default style as box-tree dumps: every control framed, padded and with a
// size of its own (an edit "size" advances of "0", a text area its cols and rows, a select its
// "size" rows, a submit its caption, a check box its box), a lone input that is not 0x0, fields
// styled inline that keep their boxes, and the sample application's form as its window shows it,
// with its terminal's rows, and its rich-text editor after its bold and list buttons' commands.
#include <gtest/gtest.h>

#include "controls_page.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/terminal_ctl.h"
#include "html/layout/box_tree_dump.h"
#include "support/edit_dump.h"
#include "support/source_tree.h"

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
      // Fields keep their font's line height in a line made tall by its container.
      {"form_tall_line", "<p style='line-height:30px'>Find <input id=e> <textarea id=t rows=1></textarea> <input type=submit id=go value=Go></p>"},
      // Buttons sit on their caption's baseline, whether the caption is their own line, an
      // element of theirs or a submit's value.
      {"form_button_baselines", "<p>A <input type=submit id=go value=Go> <button id=b>Btn</button> <button id=s><span>Span</span></button> tail</p>"},
      {"form_hidden_input", "<style>input { display: inline }</style><p>a <input type=hidden name=q value=x> b</p>"},
      {"form_inline_display",
       "<p style='display:block'>a <input id=e style='display:inline'> b <input type=checkbox id=c style='display:inline'> "
       "c <select id=s size=2 style='display:inline'><option>One</option><option>Two</option></select></p>"},
  };
  for (const dump_case& c : cases) {
    controls_test::controls_page p(c.body, 600, 300);
    EXPECT_BOX_TREE(c.name, p.v(), p.page.doc.ptr());
  }
}

// The page and its style sheet (put in place of the link to it) at the window's size; its scripts
// do not run, and the form needs none.
layout_test::laid_out sample_page() {
  std::string page = read_file(test_source_path("../demo/sample/main.htm"));
  const std::string link = "<link rel=\"stylesheet\" href=\"sample.css\">";
  size_t at = page.find(link);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    page.replace(at, link.size(), "<style>" + read_file(test_source_path("../demo/sample/sample.css")) + "</style>");
  html::register_builtin_behaviors();
  return layout_test::lay_out(page, 1024, 768);
}

// The editors' posted work, as the window's frames run it.
void run_posted(layout_test::laid_out& p) {
  for (int i = 0; i < 8 && (!p.view->posted_events.is_empty() || p.view->count_pending()); ++i) {
    p.view->drain_posted(false);
    p.view->update(false);
  }
}

TEST(FormDumps, SampleApplicationForm) {
  layout_test::laid_out p = sample_page();
  run_posted(p);
  EXPECT_BOX_TREE("sample_form", p.view.ptr(), p.by_id(u"sample-form"));
  // Its terminal with the log its script writes (demo/sample/log.js): a row of TEXT each, the
  // rule's bytes as line drawing.
  html::element* log = p.by_id(u"log");
  auto* terminal = controls_test::control_of<html::behavior::terminal_ctl>(log);
  ASSERT_TRUE(terminal);
  const std::string written = "\x1b[32mok\x1b[0m   the page loaded\r\n\x1b[33mwarn\x1b[0m the clip waits for a click\r\n"
                              "\x1b[1;36mAll the pictures are ready\x1b[0m\r\n\x1b[35;11m" + std::string(36, '\xc4') + "\x1b[10;0m";
  terminal->write(tool::bytes(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
  run_posted(p);
  EXPECT_BOX_TREE("sample_terminal", p.view.ptr(), log);
}

// The writing panel opened as Write… opens it, and the rich-text editor there given the commands
// of its two buttons (demo/sample/writing.js) at the end of its paragraph, with a word typed
// between them: the word in a b element, and the paragraph an item of a ul, in the tree and in
// the boxes.
TEST(FormDumps, SampleApplicationEditor) {
  layout_test::laid_out p = sample_page();
  html::view* v = p.view.ptr();
  // the focus and the keys go to the view's document
  v->current_document = p.doc;
  p.by_id(u"writing")->set_state(v, html::state::expanded);
  run_posted(p);
  html::element* rich = p.by_id(u"rich");
  auto* editor = controls_test::control_of<html::behavior::richtext_ctl>(rich);
  ASSERT_TRUE(editor);
  html::node* text = rich->get_first_element_child()->child(0).ptr();
  v->set_focus(rich, 0, false);
  editor->select(v, {html::node_handle(text), int(text->get_text_slice().length), false}, {});
  EXPECT_TRUE(v->check_and_exec_command(rich, rich, u"format:toggle-span:b|strong", tool::value()));
  for (char16_t c : std::u16string(u" bold")) v->on_key(2, c, 0, -1);
  run_posted(p);
  EXPECT_TRUE(v->check_and_exec_command(rich, rich, u"format:toggle-list:ul", tool::value()));
  run_posted(p);
  EXPECT_EQ(edit_dump(rich), "div id=\"rich\"\n  ul\n    li\n      \"A paragraph to edit, in which one wrod is misspelled.\"\n      b\n        \" bold\"\n");
  EXPECT_BOX_TREE("sample_editor", v, rich);
  v->current_document.reset();
}

}  // namespace
