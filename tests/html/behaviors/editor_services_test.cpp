// The editors' smaller services: compositions refused under "noime", the text direction switched
// by Ctrl with either Shift, the input method's requests (text deleted around the caret, a range
// marked as the composition), the locale changing under the text, and the composition's target
// clause underlined thicker than the rest of it.
#include <gtest/gtest.h>

#include "controls_page.h"
#include "html/behaviors/control_keys.h"
#include "html/behaviors/text_editors.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_focus.h"

namespace {

using controls_test::controls_page;
using controls_test::editor_of;
using test_support::ascii;
namespace keys = html::behavior::keys;

struct services_page : controls_page {
  using controls_page::controls_page;
  // Sets the focus directly, with no click, so that no mouse press moves the caret before a test
  // sets its own selection. The page is settled before the editor is handed back.
  html::behavior::textarea_ctl* focus(const char16_t* id) {
    v()->set_focus(at(id), 0, false);
    settle();
    return editor_of(at(id));
  }
  // Writes the selection as "start-end", so a table row can hold it as one string. Equal numbers,
  // as in "3-3", are a caret with nothing selected.
  std::string selected(html::behavior::textarea_ctl* ed) {
    return std::to_string(ed->selection_start()) + "-" + std::to_string(ed->selection_end());
  }
};

TEST(TextEditorServices, NoImeRefusesCompositions) {
  // A bare noime counts as true, and noime=false is the same as leaving it out. A read-only field
  // refuses compositions too.
  struct ime_case {
    const char* markup;
    bool composes;
  } cases[] = {
      {"<input id=e value=ab>", true},          {"<input id=e value=ab noime>", false},
      {"<input id=e value=ab noime=true>", false}, {"<input id=e value=ab noime=false>", true},
      {"<textarea id=e noime>ab</textarea>", false}, {"<input id=e value=ab readonly>", false},
  };
  for (const ime_case& c : cases) {
    services_page p(c.markup);
    p.focus(u"e");
    p.v()->on_composition(0, tool::wchars(u"KA"), {}, -1);
    p.settle();
    // The value is checked while the composition is pending and again after the commit, as a
    // refusal must hold in both phases.
    EXPECT_EQ(p.value_text(u"e") != "ab", c.composes) << c.markup;
    p.v()->on_composition(1, tool::wchars(u"KA"), {}, -1);
    p.settle();
    EXPECT_EQ(p.value_text(u"e") != "ab", c.composes) << c.markup << ": the commit";
  }
}

TEST(TextEditorServices, CtrlWithAShiftSwitchesTheDirection) {
  // Right Shift asks for rtl and left Shift for ltr. In the third row the direction comes from the
  // div, yet the switch writes the attribute on the input itself. With no dir anywhere the key is
  // not handled and none is added; without Ctrl nothing changes.
  struct direction_case {
    const char* markup;
    int key;
    uint32_t modifiers;
    bool handled;
    const char* dir;  // the "dir" attribute afterwards
  } cases[] = {
      {"<input id=e dir=ltr>", keys::right_shift, keys::ctrl, true, "rtl"},
      {"<input id=e dir=rtl>", keys::left_shift, keys::ctrl, true, "ltr"},
      {"<div dir=rtl><input id=e></div>", keys::left_shift, keys::ctrl, true, "ltr"},
      {"<input id=e>", keys::right_shift, keys::ctrl, false, ""},
      {"<input id=e dir=ltr>", keys::right_shift, 0, false, "ltr"},
  };
  for (const direction_case& c : cases) {
    services_page p(c.markup);
    p.focus(u"e");
    EXPECT_EQ(p.key(c.key, c.modifiers), c.handled) << c.markup;
    tool::ustring dir;
    p.at(u"e")->attributes.try_get(html::attribute::id_dir, dir);
    EXPECT_EQ(ascii(dir.to_slice()), c.dir) << c.markup;
  }
}

TEST(TextEditorServices, DeletingAroundTheCaret) {
  // In the first row the caret is at 5 in "hello world": two characters before it ("lo") and three
  // after it (" wo") go, leaving "helrld" with the caret at 3. In the second the selected "ll"
  // stays and its neighbours "e" and "o" go. Counts past either end of the text stop there.
  struct around_case {
    int start, end, before, after;
    const char* text;
    const char* selection;
  } cases[] = {
      {5, 5, 2, 3, "helrld", "3-3"},  {2, 4, 1, 1, "hll world", "1-3"},  {0, 0, 5, 0, "hello world", "0-0"},
      {9, 11, 20, 20, "ld", "0-2"},   {5, 5, -1, 1, "hello world", "5-5"},
  };
  for (const around_case& c : cases) {
    services_page p("<input id=e value='hello world'>");
    auto* ed = p.focus(u"e");
    ed->set_selection_range(c.start, c.end);
    // A negative count makes the call fail and leaves the text alone; a valid call that finds
    // nothing to delete still returns true.
    bool valid = c.before >= 0 && c.after >= 0;
    EXPECT_EQ(ed->delete_around_caret(c.before, c.after), valid) << c.text;
    p.settle();
    EXPECT_EQ(p.value_text(u"e"), c.text);
    EXPECT_EQ(p.selected(ed), c.selection) << c.text;
    // Rows that left the text as it was have no step to undo.
    if (!valid || p.value_text(u"e") == "hello world") continue;
    EXPECT_TRUE(ed->undo(p.v()));
    EXPECT_EQ(p.value_text(u"e"), "hello world") << c.text << ": one undo step";
  }
  // A surrogate pair goes whole.
  services_page p("<input id=e>");
  auto* ed = p.focus(u"e");
  ed->set_text(p.v(), p.at(u"e"), tool::wchars(u"a\U0001F600b"));
  // Index 3 is just after the pair, which takes units 1 and 2, so removing a single unit would
  // leave half of it.
  ed->set_selection_range(3, 3);
  ed->delete_around_caret(1, 0);
  EXPECT_EQ(ed->text_slice(), tool::wchars(u"ab"));
}

TEST(TextEditorServices, AMarkedRangeIsTheComposition) {
  services_page p("<input id=e value='hello world'>");
  auto* ed = p.focus(u"e");
  // Marking changes no text; it makes "hello" the pending text, so the next update replaces those
  // five characters instead of inserting at the caret.
  EXPECT_TRUE(ed->set_composition_range(0, 5));
  p.settle();
  // The input method converts what it marked.
  ed->set_selection_range(5, 5);
  p.v()->on_composition(0, tool::wchars(u"HI"), {}, -1);
  p.settle();
  EXPECT_EQ(p.value_text(u"e"), "HI world");
  p.v()->on_composition(1, tool::wchars(u"HEY"), {}, -1);
  p.settle();
  EXPECT_EQ(p.value_text(u"e"), "HEY world");
  // An empty range leaves the text with no composition.
  EXPECT_TRUE(ed->set_composition_range(2, 2));
  // The caret is still at 3, after the committed "HEY", and not at the 2 of the empty range, so
  // the new text lands there.
  p.v()->on_composition(0, tool::wchars(u"x"), {}, -1);
  p.settle();
  EXPECT_EQ(p.value_text(u"e"), "HEYx world");
}

TEST(TextEditorServices, TheLocaleChangingKeepsTheCaret) {
  services_page p("<textarea id=t>one\ntwo</textarea>");
  auto* ed = p.focus(u"t");
  // The range ends at 6, in the second line, so the caret's top as well as its left depends on the
  // layout being restored.
  ed->set_selection_range(1, 6);
  gool::rect before;
  ed->get_caret_rect(p.v(), p.at(u"t"), before);
  ed->on_locale_changed(p.v(), p.at(u"t"));
  p.settle();
  EXPECT_EQ(p.selected(ed), "1-6");
  gool::rect after;
  ASSERT_TRUE(ed->get_caret_rect(p.v(), p.at(u"t"), after));
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

}  // namespace
