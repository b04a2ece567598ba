// The plain editor as a control: an editing host while attached, spelling only where
// "spellcheck" asks for it, no indentation, its own element as the editing root, and its
// element as the target of scripts only while read-only.
#include <gtest/gtest.h>

#include <string>

#include "html/dom/element.h"
#include "plaintext_page.h"

namespace {

using controls_test::plaintext_page;

TEST(PlaintextControl, ItsRootIsTheElement) {
  plaintext_page p(u"ab");
  EXPECT_EQ(p.editor->get_root(), p.root());
}

TEST(PlaintextControl, SpellingOnlyWhereAsked) {
  struct {
    const char* attributes;
    bool enabled;
  } cases[] = {
      {"", false}, {"spellcheck", true}, {"spellcheck=true", true}, {"spellcheck=false", false}, {"spellcheck=off", false},
      {"spellcheck readonly", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    plaintext_page p(u"ab", c.attributes);
    EXPECT_EQ(p.editor->is_spell_check_enabled(), c.enabled);
  }
}

TEST(PlaintextControl, NoIndentation) {
  plaintext_page p;
  p.reset(u"ab\ncd");
  p.settle();
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(1, 1), p.in_line(0, 0)));
  EXPECT_FALSE(p.editor->can_indent(p.v()));
  EXPECT_FALSE(p.editor->can_unindent(p.v()));
  EXPECT_FALSE(p.editor->indent(p.v()));
  EXPECT_FALSE(p.editor->unindent(p.v()));
  EXPECT_EQ(p.lines(), "'ab'|'cd'");
  EXPECT_FALSE(p.editor->history.can_undo());
}

TEST(PlaintextControl, TargetOfScriptsOnlyWhileReadOnly) {
  plaintext_page editable(u"ab");
  EXPECT_EQ(editable.editor->get_target_element(editable.root()), nullptr);
  plaintext_page read_only(u"ab", "readonly");
  EXPECT_EQ(read_only.editor->get_target_element(read_only.root()), read_only.root());
}

}  // namespace
