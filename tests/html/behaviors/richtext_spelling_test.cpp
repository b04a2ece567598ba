// The rich-text editor's spelling on the manual clock: the words the checker rejects marked
// 400 ms after the last change and nothing else, no timer where checking is off, and the context
// menu by the pointer and by the keys, with the proposals for the word at the caret in its
// ".suggestions" (reused when opened again), the table operations enabled only in a table of an
// editable editor, and a chosen proposal replacing the word as one undo step.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/menus.h"
#include "html/dom/selector_query.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/application.h"
#include "html/view/event_behavior.h"
#include "popup_host.h"
#include "richtext_page.h"

namespace {

using controls_test::richtext_page;
using test_support::ascii;

constexpr uint64_t spell_timer = 6;

tool::handle<tool::spell_checker> checker() { return html::application::get_spell_checker(u"en-us"); }

// The characters of the text the checker rejects, as a string of 'x' and '.'.
std::string rejected(tool::wchars text) {
  std::string out(text.length, '.');
  checker()->check(text, [&](tool::SPELL_CORRECTIVE_ACTION, uint32_t start, uint32_t length, tool::wchars) {
    for (uint32_t i = start; i < start + length && i < text.length; ++i) out[i] = 'x';
  });
  return out;
}

std::string marked(html::node* t) {
  std::string out;
  for (int i = 0; i < int(t->get_text_slice().length); ++i) out += t->test_char_mark(i, tool::chars("misspell")) ? 'x' : '.';
  return out;
}

std::vector<std::string> item_texts(html::element* container) {
  std::vector<std::string> out;
  for (const html::node_handle& c : container->children) out.push_back(ascii(c->get_text().to_slice()));
  return out;
}

std::vector<std::string> checker_proposals(const char16_t* word) {
  std::vector<std::string> out;
  for (const tool::ustring& w : checker()->suggest(tool::wchars(word, std::char_traits<char16_t>::length(word))))
    out.push_back(ascii(w.to_slice()));
  return out;
}

struct spelling_page : richtext_page {
  explicit spelling_page(const std::string& content, const std::string& attributes = "lang=en-us")
      : richtext_page(content, attributes + " style='width:400px'", "", new controls_test::popup_host()) {
    // The built-in menu is a local resource, which only local documents load.
    page.doc->set_url(tool::url(tool::chars("file:///work/editor.htm")));
  }
  ~spelling_page() { static_cast<controls_test::popup_host*>(v())->close_all_popups(); }
  bool timer_armed() { return v()->element_timers.find(root(), spell_timer, html::view::view_timer_kind) != nullptr; }
  void wait(uint32_t ms) {
    winapi_testing::advance_clock(ms);
    v()->fire_due_timers();
    settle();
  }
  // Typed one character at a time at the caret.
  void type_in(const std::u16string& chars) {
    for (char16_t c : chars) {
      editor->run_input_text(v(), editor->get_anchor(), editor->get_caret(), tool::wchars(&c, 1));
      settle();
    }
  }
  // The menu setup as the view sends it; the data is a map without a place for the keys.
  tool::value set_up(html::element* menu, tool::value data = tool::value::make_map()) {
    html::event_behavior setup(root(), html::behavior::behavior_code::context_menu_setup);
    setup.set_source(menu);
    setup.data = data;
    editor->on_event(v(), root(), setup);
    return setup.data;
  }
};

TEST(RichtextSpelling, RejectedWordsAreMarkedAPauseAfterTyping) {
  if (!checker()) GTEST_SKIP() << "no en-us checker";
  spelling_page p("<p>x</p>");
  html::node* t = p.node_at({0, 0});
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  p.type_in(u" the wrold is teh best");
  const std::string expected = rejected(t->get_text_slice());
  ASSERT_EQ(expected, "......xxxxx....xxx.....") << "two words the checker rejects";
  p.wait(399);
  EXPECT_EQ(marked(t), std::string(expected.size(), '.')) << "nothing before 400 ms";
  p.wait(1);
  EXPECT_EQ(marked(t), expected);
  EXPECT_FALSE(p.timer_armed());
}

TEST(RichtextSpelling, NoTimerWhereCheckingIsOff) {
  struct row {
    const char* attributes;
    bool read_only;
    bool armed;
  } rows[] = {{"spellcheck=no", false, false}, {"spellcheck=off", false, false}, {"spellcheck=false", false, false},
              {"", true, false},               {"spellcheck", false, true},      {"spellcheck=yes", false, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.attributes);
    spelling_page p("<p>ab</p>", r.attributes);
    p.v()->clear_element_timers();
    if (r.read_only) p.root()->set_state(p.v(), html::state::readonly);
    EXPECT_EQ(p.editor->is_spell_check_enabled(), r.armed);
    html::event_behavior change(p.root(), html::behavior::behavior_code::change);
    p.editor->on_event(p.v(), p.root(), change);
    EXPECT_EQ(p.timer_armed(), r.armed);
  }
}

TEST(RichtextSpelling, MenuByThePointerListsTheProposalsOfTheWordAndReplacesIt) {
  if (!checker()) GTEST_SKIP() << "no en-us checker";
  spelling_page p("<p>the wrold here</p>");
  p.wait(400);
  ASSERT_EQ(marked(p.node_at({0, 0})), "....xxxxx.....");
  const std::string before = p.dump();
  p.v()->set_focus(p.root(), 1, false);
  // A secondary press inside the word puts the caret there; the menu opens where the pointer is.
  html::bookmark in_word = p.in({0, 0}, 6);
  gool::rect box = in_word.caret_rect(p.v());
  gool::point at{box.left, (box.top + box.bottom) / 2};
  p.move(at);
  p.down(at, 2);
  p.up(at, 2);
  ASSERT_TRUE(p.v()->on_context_menu(at));
  p.settle();
  html::element_handle menu(p.v()->focus_element.ptr());
  ASSERT_TRUE(html::behavior::is_open(menu.ptr()));
  EXPECT_TRUE(menu->attributes.has(html::attribute_id_of_cstr("has-misspells")));
  EXPECT_EQ(ascii(p.editor->get_selection_ctx()->get_selected_text(p.v()).to_slice()), "wrold") << "the word is selected";
  html::element* suggestions = html::select_first(p.v(), menu.ptr(), u".suggestions", false, false);
  ASSERT_NE(suggestions, nullptr);
  const std::vector<std::string> proposals = checker_proposals(u"wrold");
  ASSERT_FALSE(proposals.empty());
  EXPECT_EQ(item_texts(suggestions), proposals) << "the built-in menu's own container, in the checker's order";
  EXPECT_EQ(html::select_first(p.v(), menu.ptr(), u"li.table-operations:disabled", false, false) != nullptr, true)
      << "no table here";
  // Chosen, the first proposal replaces the word as one step, which undo takes back; nothing on
  // the clipboard is needed for that.
  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  html::element* first = suggestions->get_first_element_child();
  html::event_behavior chosen(first, html::behavior::behavior_code::menu_item_click);
  chosen.set_source(p.root());
  EXPECT_TRUE(p.editor->on_event(p.v(), p.root(), chosen));
  EXPECT_EQ(ascii(p.node_at({0, 0})->get_text_slice()), "the " + proposals[0] + " here");
  ASSERT_EQ(p.editor->history.undo_stack.length(), 1u);
  EXPECT_EQ(ascii(p.editor->history.undo_stack[0]->name), "insert text");
  EXPECT_TRUE(p.timer_armed()) << "checked again";
  p.editor->history.undo(p.v());
  EXPECT_EQ(p.dump(), before);
}

TEST(RichtextSpelling, MenuByTheKeysOpensAtTheCaretAndReusesItsContainer) {
  if (!checker()) GTEST_SKIP() << "no en-us checker";
  spelling_page p("<p>the wrold here</p>");
  p.wait(400);
  p.v()->set_focus(p.root(), 0, false);
  p.editor->select(p.v(), p.in({0, 0}, 5), {});
  gool::rect caret = p.in({0, 0}, 5).caret_rect(p.v());
  gool::point by_keyboard{-1, -1};
  ASSERT_TRUE(p.v()->on_context_menu(by_keyboard));
  p.settle();
  html::element_handle menu(p.v()->focus_element.ptr());
  ASSERT_TRUE(html::behavior::is_open(menu.ptr()));
  EXPECT_EQ(ascii(p.editor->get_selection_ctx()->get_selected_text(p.v()).to_slice()), "wrold");
  // The place given to a keyboard menu: the caret box's bottom right corner.
  html::element_handle own(new html::element(html::tag::id_menu));
  p.editor->select(p.v(), p.in({0, 0}, 5), {});
  tool::value placed = p.set_up(own.ptr());
  gool::pointf dips = p.v()->get_resolution_provider().to_dips_f({float(caret.right), float(caret.bottom)});
  EXPECT_EQ(placed.get_item_by_name("x").get_double(), dips.x);
  EXPECT_EQ(placed.get_item_by_name("y").get_double(), dips.y);
  // A menu without a container gets one as its first child, and keeps that one when set up again.
  ASSERT_EQ(own->children.length(), 1u);
  html::element* made = own->get_first_element_child();
  EXPECT_TRUE(made->has_class(tool::wchars(u"suggestions")));
  p.editor->select(p.v(), p.in({0, 0}, 7), {});
  tool::value given = tool::value::make_map();
  given.set_map_item(tool::value::make_string(u"x"), tool::value::make_int(3));
  EXPECT_EQ(p.set_up(own.ptr(), given).get_item_by_name("x").get_int32(), 3) << "a given place is kept";
  ASSERT_EQ(own->children.length(), 1u);
  EXPECT_EQ(item_texts(made), checker_proposals(u"wrold"));
  // Outside a misspelled word the menu is left as it was.
  p.editor->select(p.v(), p.in({0, 0}, 1), {});
  p.set_up(own.ptr());
  EXPECT_EQ(item_texts(made), checker_proposals(u"wrold"));
}

TEST(RichtextSpelling, TableOperationsFollowTheCaretAndTheEditableState) {
  struct row {
    const char* name;
    std::vector<int> caret, anchor;  // no anchor: collapsed
    bool read_only, disabled;
  } rows[] = {
      {"in a paragraph", {0, 0}, {}, false, true},
      {"in a cell", {1, 0, 0, 0, 0}, {}, false, false},
      {"a block of two cells", {1, 0, 0, 1, 0}, {1, 0, 0, 0, 0}, false, false},
      {"from a paragraph into a cell", {1, 0, 0, 0, 0}, {0, 0}, false, true},
      {"in a cell, read-only", {1, 0, 0, 0, 0}, {}, true, true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    spelling_page p("<p>ab</p><table><tr><td>cd</td><td>ef</td></tr></table>");
    p.editor->select(p.v(), p.in(r.caret, 1), r.anchor.empty() ? html::bookmark() : p.in(r.anchor, 1));
    if (r.read_only) p.root()->set_state(p.v(), html::state::readonly);
    html::element_handle menu(new html::element(html::tag::id_menu));
    html::element_handle operations(new html::element(html::tag::id_li));
    operations->attributes.set(html::attribute::id_class, tool::ustring(u"table-operations"));
    menu->append_child(html::node_handle(operations.ptr()), p.v());
    if (!r.disabled) operations->set_state(p.v(), html::state::disabled);
    p.set_up(menu.ptr());
    EXPECT_EQ(operations->has_state(html::state::disabled), r.disabled);
  }
}

TEST(RichtextSpelling, ACheckerComesWithTheFirstCheckOrALanguageSwitch) {
  if (!checker()) GTEST_SKIP() << "no en-us checker";
  spelling_page p("<p>the wrold</p>");
  // Before any check there is no checker: a menu that said it had proposals no longer does.
  html::element_handle menu(new html::element(html::tag::id_menu));
  menu->attributes.set(html::attribute_id_of_cstr("has-misspells"), tool::ustring());
  p.editor->select(p.v(), p.in({0, 0}, 5), {});
  p.set_up(menu.ptr());
  EXPECT_FALSE(menu->attributes.has(html::attribute_id_of_cstr("has-misspells")));
  EXPECT_EQ(menu->children.length(), 0u);
  // A switch of the input language brings the checker of the view's locale and checks at once.
  p.v()->clear_element_timers();
  html::event_behavior switched(p.root(), html::behavior::behavior_code::input_lang_change);
  p.editor->on_event(p.v(), p.root(), switched);
  if (!p.editor->spell_checker) GTEST_SKIP() << "no checker for the view's locale";
  EXPECT_EQ(marked(p.node_at({0, 0})), "....xxxxx");
}

}  // namespace
