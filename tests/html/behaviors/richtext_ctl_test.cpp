// The rich-text editor's state over its element: the editing root, a selection that never
// leaves it, emptiness, the input-method setting, the modified state through the history, and
// what detaching undoes.
#include <gtest/gtest.h>

#include <string>

#include "richtext_page.h"
#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/richtext_ctl.h"
#include "html/dom/text.h"
#include "html/markup/attribute_names.h"

namespace {

using html::bookmark;
using html::behavior::richtext_ctl;

// The editor's element with a paragraph after it, outside the editing root.
struct outside_page : controls_test::richtext_page {
  explicit outside_page(const std::string& content, const std::string& attributes = "")
      : richtext_page(content, attributes, "<p id=outside>out</p>") {}
};

TEST(RichtextEditor, TheSelectionStaysStrictlyInsideTheRoot) {
  outside_page p("<p id=p1>one</p>");
  // Each place is tried twice, first as the caret through `select` and then as the anchor of a
  // selection whose caret is good; `kept` is the expected answer for both.
  struct place {
    const char* name;
    bookmark at;
    bool kept;
  };
  // The offsets are checked on one side only. In the three-character text "one", offset 4 is kept
  // although it lies past the end, while -1 is refused, as is -2 in the paragraph. None of the
  // kept places is offset 2 of the text, because the second check puts the caret there and an
  // equal anchor would look like a refused one.
  const place places[] = {
      {"in the text", {p.at(u"p1")->children[0], 1, false}, true},
      {"in the paragraph", {html::node_handle(p.at(u"p1")), 0, false}, true},
      {"on the root itself", {html::node_handle(p.at(u"ed")), 0, false}, false},
      {"outside the root", {p.at(u"outside")->children[0], 1, false}, false},
      {"detached", {html::node_handle(new html::text(u"x")), 0, false}, false},
      {"at the text's end", {p.at(u"p1")->children[0], 3, false}, true},
      {"before the text's start", {p.at(u"p1")->children[0], -1, false}, false},
      {"past the text's end", {p.at(u"p1")->children[0], 4, false}, true},
      {"before the paragraph's children", {html::node_handle(p.at(u"p1")), -2, false}, false},
  };
  for (const place& c : places) {
    // A pending span is planted before the call, so that finding the set empty afterwards shows
    // that `select` cleared it, even when it refused the place.
    p.editor->pending.pending_add.push(1);
    p.editor->select(p.v(), c.at, {});
    EXPECT_EQ(p.editor->get_caret().is_valid(), c.kept) << c.name;
    EXPECT_TRUE(p.editor->pending.is_empty()) << c.name << ": every selection drops the pending spans";
    p.editor->set_selection(p.v(), {p.at(u"p1")->children[0], 2, false}, c.at);
    // A refused anchor may end up either invalid or equal to the caret; the check accepts both as
    // "not kept".
    EXPECT_EQ(p.editor->get_anchor().is_valid() && !p.editor->get_anchor().same_as(p.editor->get_caret()), c.kept)
        << c.name << " as the anchor";
  }
}

TEST(RichtextEditor, EmptyContentByItsChildren) {
  struct content_case {
    const char* content;
    bool empty;
  };
  // Blank text alone and a single paragraph holding nothing or blanks count as empty. The last two
  // rows mark the limit: a second paragraph, or a space before the paragraph, makes the content
  // non-empty though no visible character was added.
  const content_case cases[] = {
      {"", true},
      {" ", true},
      {"<p></p>", true},
      {"<p> </p>", true},
      {"<p>x</p>", false},
      {"x", false},
      {"<p></p><p></p>", false},
      {" <p></p>", false},
  };
  for (const content_case& c : cases) {
    outside_page p(c.content);
    EXPECT_EQ(p.at(u"ed")->is_empty_content(), c.empty) << "'" << c.content << "'";
  }
}

TEST(RichtextEditor, InputMethodsUnlessReadOnlyOrNoime) {
  struct ime_case {
    const char* attributes;
    bool allowed;
  };
  // The presence of `noime` decides and its value is not read, so `noime=false` turns input
  // methods off as well.
  const ime_case cases[] = {{"", true}, {"noime", false}, {"noime=false", false}, {"readonly", false}};
  for (const ime_case& c : cases) {
    outside_page p("<p>x</p>", c.attributes);
    EXPECT_EQ(p.editor->ime_allowed(p.at(u"ed")), c.allowed) << c.attributes;
  }
}

TEST(RichtextEditor, TheRootIsTheElementUntilContentIsLoaded) {
  outside_page p("<p id=p1>one</p>");
  EXPECT_EQ(p.editor->get_root(), p.at(u"ed"));
  EXPECT_EQ(p.editor->content_document(), nullptr) << "a paragraph is no document";
  EXPECT_EQ(p.editor->get_type(), 20);
  EXPECT_FALSE(p.editor->is_plain_text());
  EXPECT_TRUE(p.editor->delete_prefers_right());
  EXPECT_EQ(p.editor->get_target_element(p.at(u"ed")), nullptr);
  // With `content_root` set, `get_root` answers that element in place of the editor's own, and the
  // selection is held to it.
  p.editor->content_root = p.at(u"p1");
  EXPECT_EQ(p.editor->get_root(), p.at(u"p1"));
  p.editor->select(p.v(), {p.at(u"outside")->children[0], 0, false}, {});
  EXPECT_FALSE(p.editor->get_caret().is_valid());
  p.editor->content_root.reset();
}

TEST(RichtextEditor, ModifiedFollowsTheSavedPointAndEditsReachTheElement) {
  outside_page p("<p id=p1>one</p>");
  richtext_ctl& ed = *p.editor;
  // Removes the first character of the paragraph's text as one history action. The lambda's result
  // tells the history whether the edit took place. The text node is looked up again on each call,
  // so the second edit works on what the first, its undo and its redo left: "one" becomes "ne",
  // then "e".
  auto edit = [&] {
    return ed.history.run_edit_action(p.v(), u"delete range", [&](html::behavior::action* a) {
      return html::behavior::delete_text_range::exec(p.v(), ed, a, p.at(u"p1")->children[0].ptr(), 0, 1).is_valid();
    });
  };
  EXPECT_FALSE(ed.is_modified());
  ASSERT_TRUE(edit());
  EXPECT_TRUE(ed.is_modified());
  EXPECT_EQ(p.take(), "ed:change(3)") << "the element hears the change";
  // Undoing returns to the point where the history started, which counts as saved, so the editor
  // is unmodified again without any call to `mark_saved`.
  ed.history.undo(p.v());
  EXPECT_FALSE(ed.is_modified());
  ed.history.redo(p.v());
  // The saved point moves here, after the redone edit. From now on "ne" is the unmodified text,
  // and the next edit leaves it again.
  ed.history.mark_saved(p.v());
  EXPECT_FALSE(ed.is_modified());
  ASSERT_TRUE(edit());
  EXPECT_TRUE(ed.is_modified());
}

TEST(RichtextEditor, DetachingEndsTheEditingHost) {
  outside_page p("<p>one</p>");
  // The state is set by hand first, so that its absence at the end can only come from the
  // detaching.
  p.at(u"ed")->set_state(p.v(), html::state::content_editable);
  p.at(u"ed")->detach_behavior(p.v(), p.editor);
  EXPECT_FALSE(p.at(u"ed")->has_state(html::state::content_editable));
}

// The locale changed: what the content's style read from its element is read again at once
// (here its language), and the selection collapses at the caret in the new layout.
TEST(RichtextEditor, ALocaleChangeRestylesAndCollapsesAtTheCaret) {
  controls_test::richtext_page p("<p id=p1>one two</p>", "lang=en");
  html::element* para = p.at(u"p1");
  ASSERT_EQ(test_support::ascii(para->get_lang()), "en");
  // The caret is at 3 and the anchor at 0, a real selection, so that the collapse onto the caret
  // can be seen below.
  p.editor->select(p.v(), {para->children[0], 3, false}, {para->children[0], 0, false});
  // Changed behind the style's back, as a new locale changes what the content reads.
  p.at(u"ed")->attributes.set(html::attribute::id_lang, tool::ustring(u"de"));
  p.editor->on_locale_changed(p.v(), p.at(u"ed"));
  EXPECT_EQ(test_support::ascii(para->get_lang()), "de");
  EXPECT_EQ(controls_test::position_text(p.editor->get_caret()), "\"one two\" 3");
  EXPECT_TRUE(p.editor->get_anchor().same_as(p.editor->get_caret()));
  p.editor->select(p.v(), {}, {});
  p.editor->on_locale_changed(p.v(), p.at(u"ed"));
  EXPECT_FALSE(p.editor->get_caret().is_valid()) << "without a caret none is made";
}

}  // namespace
