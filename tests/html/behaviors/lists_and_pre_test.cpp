// Lists, indentation and preformatted blocks in the rich-text editor, as one table of marked
// markup before and after each command, every change one named undo step undone and redone;
// the state tests; the white-space flattening of "apply pre".
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "html/behaviors/tag_tests.h"
#include "html/markup/tags.h"
#include "marked_markup.h"

namespace {

using controls_test::marked_case;
using controls_test::marked_page;
using html::behavior::richtext_ctl;

// Drives the rich-text editor's list, indent, unindent and pre commands and checks the markup, the
// undo history and the state queries. Table rows go through run_command, which decides between
// making and removing by what surrounds the selection; for lists that is a direct child item of
// the given list, with dt and dd both counting for a dl. In marked markup ^ and | are the two ends
// of the selection, and | alone is a caret. Tests that need positions a mark cannot express name
// them by a path of child indexes and an offset instead.
bool list_item_around(marked_page& p, const char* list) {
  std::string selector = std::string(list) == "dl" ? "dl>dd,dl>dt" : std::string(list) + ">li";
  std::u16string wide(selector.begin(), selector.end());
  return p.editor->find_element_by_selector(p.v(), tool::wchars(wide.data(), wide.size())) != nullptr;
}

// A command as the dispatcher gives it: a list toggles by whether an item of the kind is
// around the selection, pre by whether a pre is.
bool run_command(marked_page& p, const std::string& command) {
  richtext_ctl* ed = p.editor;
  if (command == "indent") return ed->indent(p.v());
  if (command == "unindent") return ed->unindent(p.v());
  // The flag is true to make a pre and false to remove one, so it is the negated search result.
  if (command == "pre") return ed->toggle_pre(p.v(), !ed->find_element_by_selector(p.v(), u"pre"));
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The five characters of "list:" are then cut off, so "list:ul" leaves "ul".
  if (command.rfind("list:", 0) == 0) {
    std::string tag = command.substr(5);
    // Only an item of the same kind turns the command into a removal. With the caret in an ol
    // item, "list:ul" looks for ul>li, finds none and asks to make a list, which is how the ol
    // item ends up in a ul.
    return ed->toggle_list(p.v(), uint32_t(html::intern_tag_name(tag.c_str(), false)), html::attribute_list(),
                           !list_item_around(p, tag.c_str()));
  }
  // The failure is recorded here because false alone is also the answer of a command that had
  // nothing to do.
  ADD_FAILURE() << "unknown command " << command;
  return false;
}

// Pairs a command in the form run_command parses with its case: a name, the markup before, the
// markup after and the name of the undo step.
struct command_case {
  const char* command;
  marked_case c;
};

// Rows with an empty result and an empty step name expect the command to change nothing. In
// expected markup a line break inside a pre is written as a backslash and an n, hence the doubled
// backslash, while the markup going in holds a real newline. Neighbours decide much of the
// outcome: a new item joins an adjacent list of the same kind, but a ul next to a new ol stays
// separate.
const command_case list_command_cases[] = {
    // Making lists.
    {"list:ul", {"a paragraph becomes the only item of a new list", "<p>a|b</p>", "<ul><li>a|b</li></ul>", "apply list"}},
    {"list:ul",
     {"two paragraphs become two items", "<p>^a</p><p>b|</p><p>c</p>", "<ul><li>^a</li><li>b|</li></ul><p>c</p>",
      "apply list"}},
    {"list:ul",
     {"a paragraph after a list of the kind joins its end", "<ul><li>a</li></ul><p>b|</p>",
      "<ul><li>a</li><li>b|</li></ul>", "apply list"}},
    {"list:ul",
     {"a paragraph before a list of the kind joins its start", "<p>a|</p><ul><li>b</li></ul>",
      "<ul><li>a|</li><li>b</li></ul>", "apply list"}},
    {"list:ol",
     {"a list of another kind after it is not joined", "<p>a|</p><ul><li>b</li></ul>",
      "<ol><li>a|</li></ol><ul><li>b</li></ul>", "apply list"}},
    {"list:dl",
     {"a definition list alternates terms and definitions", "<p>^a</p><p>b</p><p>c</p><p>d|</p>",
      "<dl><dt>^a</dt><dd>b</dd><dt>c</dt><dd>d|</dd></dl>", "apply list"}},
    {"list:ul",
     {"text alone in a cell goes into a paragraph in a new list", "<table><tr><td>a|b</td></tr></table>",
      "<table><tbody><tr><td><ul><li>a|b</li></ul></td></tr></tbody></table>", "apply list"}},
    {"list:ul",
     {"items of another kind are lifted out first", "<ol><li>a</li><li>b|</li><li>c</li></ol>",
      "<ol><li>a</li></ol><ul><li>b|</li></ul><ol><li>c</li></ol>", "apply list"}},
    {"list:ul",
     {"a caret in an item of an ol makes a ul", "<ol><li>a|</li></ol>", "<ul><li>a|</li></ul>", "apply list"}},
    {"list:ul", {"loose text in the editor goes into a paragraph in a new list", "a|b", "<ul><li>a|b</li></ul>", "apply list"}},
    {"list:ul", {"loose text beside blocks stays where it is", "a|b<p>c</p>", "", ""}},
    // Removing them.
    {"list:ul", {"an item of the kind is lifted out", "<ul><li>a|</li><li>b</li></ul>", "<p>a|</p><ul><li>b</li></ul>", "remove list"}},
    {"list:ul",
     {"a caret in bold text of an item lifts the item", "<ul><li><b>a|</b></li></ul>", "<p><b>a|</b></p>", "remove list"}},
    {"list:dl", {"both dt and dd are items of a dl", "<dl><dt>^a</dt><dd>b|</dd></dl>", "<p>^a</p><p>b|</p>", "remove list"}},
    // Indenting.
    {"indent", {"one paragraph becomes a quote", "<p>a|</p>", "<blockquote>a|</blockquote>", "indent"}},
    {"indent",
     {"two paragraphs go into a quote each", "<p>^a</p><p>b|</p>",
      "<blockquote><p>^a</p></blockquote><blockquote><p>b|</p></blockquote>", "indent"}},
    {"indent",
     {"the second item goes into a new nested list in the first", "<ul><li>a</li><li>b|</li></ul>",
      "<ul><li>a<ul><li>b|</li></ul></li></ul>", "indent"}},
    {"indent",
     {"an item joins the nested list the item before ends with", "<ol><li>a<ol><li>b</li></ol></li><li>c|</li></ol>",
      "<ol><li>a<ol><li>b</li><li>c|</li></ol></li></ol>", "indent"}},
    {"indent", {"the first item stays", "<ul><li>a|</li></ul>", "", ""}},
    {"indent", {"a term becomes a definition", "<dl><dt>a|</dt></dl>", "<dl><dd>a|</dd></dl>", "indent"}},
    {"indent", {"a definition stays", "<dl><dd>a|</dd></dl>", "", ""}},
    {"indent",
     {"a cell's content goes into a quote inside the cell", "<table><tr><td>a|</td></tr></table>",
      "<table><tbody><tr><td><blockquote>a|</blockquote></td></tr></tbody></table>", "indent"}},
    // Outdenting.
    {"unindent", {"a nested item goes up a level", "<ul><li>a<ul><li>b|</li></ul></li></ul>", "<ul><li>a</li><li>b|</li></ul>", "unindent"}},
    {"unindent", {"a paragraph leaves its quote", "<blockquote><p>a|</p></blockquote>", "<p>a|</p>", "unindent"}},
    {"unindent", {"a paragraph straight in the root stays", "<p>a|</p>", "", ""}},
    {"unindent", {"a cell stays in its row", "<table><tr><td>a|</td></tr></table>", "", ""}},
    // Preformatted blocks.
    {"pre", {"two paragraphs become one pre", "<p>^a</p><p>b|</p>", "<pre>^a\\nb|</pre>", "apply pre"}},
    {"pre",
     {"spaces, no-break spaces and breaks flatten to one space", "<p>^a  b\u00a0c<br>d|</p>", "<pre>^a b c d|</pre>",
      "apply pre"}},
    {"pre", {"inline formatting is lost", "<p>^a<b>b</b>|</p>", "<pre>^ab|</pre>", "apply pre"}},
    {"pre", {"an emptied div goes, the pre in its place", "<div><p>a|</p></div><p>b</p>", "<pre>^a|</pre><p>b</p>", "apply pre"}},
    {"pre", {"a pre's lines become paragraphs", "<pre>a\nb|</pre>", "<p>^a</p><p>b|</p>", "remove pre"}},
    {"pre",
     {"an empty line stays, spaces at the ends go", "<pre> a\n\n b |</pre>", "<p>^a</p><p></p><p>b|</p>", "remove pre"}},
    {"pre", {"a br in a pre ends a line", "<pre>a<br>b|</pre>", "<p>^a</p><p>b|</p>", "remove pre"}},
    {"pre", {"an empty pre gives an empty paragraph", "<p>a</p><pre>|</pre>", "<p>a</p><p>|</p>", "remove pre"}},
    {"pre", {"inline elements of a pre are lost", "<pre><b>a|</b></pre>", "<p>^a|</p>", "remove pre"}},
};

TEST(ListsAndPre, CommandsOnMarkedMarkup) {
  for (const command_case& c : list_command_cases) {
    SCOPED_TRACE(c.command);
    // The runner takes one callback for all the cases it is given, so each row is passed as an
    // array of one, together with a callback bound to its own command.
    const marked_case one[] = {c.c};
    controls_test::run_marked_cases(one, [&](marked_page& p) { return run_command(p, c.command); });
  }
}

TEST(ListsAndPre, StateTests) {
  // The three flags are the expected answers of can_indent, can_unindent and can_toggle_pre. They
  // are narrower than the commands: a plain paragraph answers false for indent, although the
  // indent command in the table above turns it into a quote. A selection that mixes a paragraph
  // with items, or spans two cells, answers false to all three.
  struct {
    const char* name;
    const char* content;
    bool indent, unindent, pre;
  } states[] = {
      {"a paragraph: indent would quote it, but the state is for items", "<p>a|</p>", false, false, true},
      {"the first item", "<ul><li>a|</li></ul>", false, true, true},
      {"the second item", "<ul><li>a</li><li>b|</li></ul>", true, true, true},
      {"a paragraph and an item", "<p>^a</p><ul><li>b</li><li>c|</li></ul>", false, false, false},
      {"a paragraph in a quote", "<blockquote><p>a|</p></blockquote>", false, true, true},
      {"paragraphs of two cells", "<table><tr><td><p>^a</p></td><td><p>b|</p></td></tr></table>", false, false, false},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    marked_page p(s.content);
    EXPECT_EQ(p.editor->can_indent(p.v()), s.indent);
    EXPECT_EQ(p.editor->can_unindent(p.v()), s.unindent);
    EXPECT_EQ(p.editor->can_toggle_pre(p.v()), s.pre);
    // Asking for a state must not leave an undo step behind.
    EXPECT_FALSE(p.editor->history.can_undo());
  }
}

TEST(ListsAndPre, FlattenWhiteSpace) {
  // The middle number is the index where flattening starts; what lies before it is left alone. In
  // "a  b  c" from 3, the start is the b, so the two spaces at 1 and 2 stay and those at 4 and 5
  // become one. Carriage return and newline together give one space, while two no-break spaces
  // still take up two places.
  struct {
    const char16_t* text;
    size_t from;
    const char16_t* flattened;
  } runs[] = {
      {u"a  b", 0, u"a b"},     {u"a\u00a0\u00a0b", 0, u"a  b"}, {u"a\r\nb", 0, u"a b"}, {u"  a  ", 0, u" a "},
      {u"a  b  c", 3, u"a  b c"}, {u"\t \n", 0, u" "},             {u"", 0, u""},
  };
  for (const auto& r : runs) {
    // Flattening works in place, so each run gets an array of its own.
    tool::array<char16_t> text(tool::wchars(r.text));
    richtext_ctl::flatten_white_space(text, r.from);
    EXPECT_EQ(test_support::ascii(text.to_slice()), test_support::ascii(tool::wchars(r.flattened))) << test_support::ascii(tool::wchars(r.text));
  }
  // A paragraph of a million spaces flattens in one pass, not one removal at a time.
  tool::array<char16_t> spaces;
  // 1 << 20 is 1,048,576 characters. Spaces and newlines alternate, so the run has to collapse
  // across both kinds, down to a single character.
  for (int i = 0; i < 1 << 20; ++i) spaces.push(i % 2 ? u'\n' : u' ');
  richtext_ctl::flatten_white_space(spaces, 0);
  EXPECT_EQ(spaces.length(), 1u);
}

TEST(ListsAndPre, UnknownListTagsAndAnEmptySelection) {
  marked_page p("<p>a|</p>");
  // A tag that is no list tag is refused in both directions, for making and for removing.
  EXPECT_FALSE(p.editor->toggle_list(p.v(), html::tag::id_p, html::attribute_list(), true));
  EXPECT_FALSE(p.editor->toggle_list(p.v(), html::tag::id_div, html::attribute_list(), false));
  // Two empty bookmarks clear the selection. The commands below then have nothing to work on and
  // return false, and the markup printed afterwards carries no mark.
  p.editor->select(p.v(), html::bookmark(), html::bookmark());
  EXPECT_FALSE(p.editor->indent(p.v()));
  EXPECT_FALSE(p.editor->unindent(p.v()));
  EXPECT_FALSE(p.editor->toggle_pre(p.v(), true));
  EXPECT_FALSE(p.editor->toggle_list(p.v(), html::tag::id_ul, html::attribute_list(), true));
  EXPECT_EQ(p.marked(), "<p>a</p>");
  EXPECT_FALSE(p.editor->history.can_undo());
}

TEST(ListsAndPre, NewListsCarryTheCommandsAttributes) {
  marked_page p("<p>a|</p>");
  html::attribute_list attributes;
  attributes.set(html::attribute_id_of_cstr("type"), tool::ustring(u"A"));
  attributes.set(html::attribute_id_of_cstr("start"), tool::ustring(u"3"));
  // The attributes go on the new ol and not on its item, and come out in the order they were set.
  ASSERT_TRUE(p.editor->toggle_list(p.v(), html::tag::id_ol, attributes, true));
  EXPECT_EQ(p.marked(), "<ol type=\"A\" start=\"3\"><li>a|</li></ol>");
}

}  // namespace

namespace {

// A step whose range is not the selection may remove the element the caret stands in: the
// selection moves over the moved blocks instead of staying in a removed node.
TEST(ListsAndPre, TheSelectionStaysInTheRoot) {
  // Both paths are child indexes from the root. In the first row {0, 0, 1} is the nested ul
  // itself, after the text "a" at index 0, and {0, 0, 1, 0, 0} is the text "b" in its only item.
  // The caret thus stands in the very element that the step empties and removes, while the step is
  // told to work on the text inside it.
  struct {
    const char* name;
    const char* content;
    std::vector<int> caret_in, range_in;
    std::function<bool(controls_test::richtext_page&, html::bookmark)> step;
  } steps[] = {
      {"an emptied nested list goes", "<ul><li>a<ul><li>b</li></ul></li></ul>", {0, 0, 1}, {0, 0, 1, 0, 0},
       [](controls_test::richtext_page& p, html::bookmark at) { return p.editor->unindent(p.v(), at, at); }},
      {"an emptied quote goes", "<blockquote><p>a</p></blockquote>", {0}, {0, 0, 0},
       [](controls_test::richtext_page& p, html::bookmark at) {
         return p.editor->reset_block(p.v(), at, at, html::behavior::blockquote_tag());
       }},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    controls_test::richtext_page p(s.content);
    // The selection is set apart from the range given to the step below; with the same position
    // for both, the caret would not stand in the element that goes.
    p.editor->select(p.v(), p.in(s.caret_in, 0), {});
    ASSERT_TRUE(s.step(p, p.in(s.range_in, 0)));
    // Either end may be unset, as the anchor is given empty above. An end that is set must still
    // be live and lie within the editing root.
    for (const html::bookmark& b : {p.editor->get_caret(), p.editor->get_anchor()})
      EXPECT_TRUE(!b.is_valid() || (b.is_live() && b.target->is_inside(p.root(), false))) << controls_test::position_text(b);
  }
}

}  // namespace

namespace {

TEST(ListsAndPre, BlockToggleState) {
  const uint32_t quote = html::behavior::blockquote_tag(), div = html::tag::id_div;
  // Expected results are 1 with a block of the tag around the selection, 0 with none, and 255 for
  // a selection across two cells. The search order shows in the fourth row: the quote in the first
  // cell is met before the second cell is, so the answer is 1 and not 255.
  struct {
    const char* name;
    const char* content;
    uint32_t tag;
    int state;
  } states[] = {
      {"a paragraph in a quote", "<blockquote><p>a|</p></blockquote>", quote, 1},
      {"a paragraph", "<p>a|</p>", quote, 0},
      {"two cells", "<table><tr><td>^a</td><td>b|</td></tr></table>", quote, 255},
      {"a quote in the first cell is found before the second cell", "<table><tr><td><blockquote>^a</blockquote></td><td>b|</td></tr></table>",
       quote, 1},
      {"the editing root is not a block to reset", "<p>a|</p>", div, 0},
  };
  for (const auto& s : states) {
    SCOPED_TRACE(s.name);
    marked_page p(s.content);
    // The tag list is built from a pointer and a count, here the single tag of the row.
    EXPECT_EQ(p.editor->block_toggle_state(p.v(), html::behavior::tag_list(&s.tag, 1), html::attribute_list()), s.state);
  }
}

}  // namespace

namespace {

// Positions past either end of their text and nodes of another tree are refused.
TEST(ListsAndPre, BadPositions) {
  controls_test::richtext_page p("<ul><li>a</li><li>b</li></ul>");
  const std::string start = p.dump();
  // This item is never added to the page; the handle keeps it and its text alive for the whole
  // test.
  html::element_handle loose(new html::element(html::tag::id_li));
  loose->append_child(html::node_handle(new html::text(u"cd")), p.v());
  // The path {0, 1, 0} is the text "b", one character long, so 1000 lies past its end and -5
  // before its start. The other two have offsets that fit their node, 1 in "cd" and 0 in the item,
  // and are wrong only because that node belongs to another tree.
  const html::bookmark places[] = {p.in({0, 1, 0}, 1000), p.in({0, 1, 0}, -5), {loose->child(0), 1, false},
                                   {html::node_handle(loose.ptr()), 0, false}};
  for (const html::bookmark& at : places) {
    // The offsets 1000, -5, 1 and 0 all differ, so the offset alone tells which place failed.
    SCOPED_TRACE(at.pos);
    EXPECT_FALSE(p.editor->can_indent(p.v(), at, at));
    EXPECT_FALSE(p.editor->can_unindent(p.v(), at, at));
    EXPECT_FALSE(p.editor->indent(p.v(), at, at));
    EXPECT_FALSE(p.editor->unindent(p.v(), at, at));
    // The calls above take the range as arguments; the ones below read the selection, so the bad
    // position has to be set there first.
    p.editor->select(p.v(), at, at);
    EXPECT_FALSE(p.editor->can_toggle_pre(p.v()));
    for (bool make : {true, false}) {
      EXPECT_FALSE(p.editor->toggle_list(p.v(), html::tag::id_ul, html::attribute_list(), make));
      EXPECT_FALSE(p.editor->toggle_pre(p.v(), make));
    }
    // Compared inside the loop, so that a change is reported for the place that caused it.
    EXPECT_EQ(p.dump(), start);
  }
  EXPECT_FALSE(p.editor->history.can_undo());
}

}  // namespace
