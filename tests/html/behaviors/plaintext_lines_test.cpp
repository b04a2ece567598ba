// The plain editor's lines: texts cut into lines as a regular-expression split at CR LF, CR
// and LF cuts them (Python's re.split on the same texts, long lines then cut at 24000), offsets
// mapped into lines and back, the text forms with lines that have no text node, and the
// changes no action records, which leave no history behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plaintext_oracle.h"
#include "plaintext_page.h"

namespace {

using controls_test::plaintext_page;
using html::behavior::for_each_text_line;
using controls_test::oracle_lines;

// Joins the lines as the oracle prints them, so the two results compare as strings.
std::string lines_cut(const std::u16string& text) {
  std::string out;
  // A flag and not a test for an empty result, since the first line can be empty itself: "\n\n"
  // has to give "||", and its separators would be lost otherwise.
  bool first = true;
  for_each_text_line(tool::wchars(text.data(), text.size()), [&](const html::behavior::text_line& line) {
    out += (first ? "" : "|") + test_support::ascii(line.chars);
    first = false;
  });
  return out;
}

TEST(PlaintextLines, CutAsTheRegularExpressionSplitCutsThem) {
  const std::string long_line(50000, 'x');
  // The order at a CR matters: "\r\r\n\n\r" is CR, CR LF, LF and CR, four separators and so five
  // empty lines, while "\n\r" is two separators. The last two texts sit at the cut: 24000
  // characters stay one line, 24001 become a line of 24000 and a line of one.
  const std::vector<std::string> texts = {
      "a\r\nb\nc\rd", "a\r\n", "", "\n\n", "\r\r\n\n\r", "\n\r", "a\r\r\nb", long_line, std::string(24000, 'y') + "\n",
      std::string(24001, 'z') + "\r\nq",
  };
  std::vector<std::string> expected = oracle_lines(texts);
  // Asserted because the loop below indexes both lists together.
  ASSERT_EQ(expected.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Widening byte by byte is right here because the texts are ASCII.
    std::u16string wide(texts[i].begin(), texts[i].end());
    EXPECT_EQ(lines_cut(wide), expected[i]) << "text " << i;
  }
  // Fixed answers for a few texts check the oracle itself, so that an error in it cannot pass
  // unseen.
  EXPECT_EQ(expected[0], "a|b|c|d");
  EXPECT_EQ(expected[3], "||");
  EXPECT_EQ(expected[7], std::string(24000, 'x') + "|" + std::string(24000, 'x') + "|" + std::string(2000, 'x'));
}

TEST(PlaintextLines, OffsetsSelectTheirPlacesOrTheFirstCaretStop) {
  struct {
    const char* name;
    const char16_t* text;
    // Offsets count the separators as they stand in the text, so in "abc\r\ndef" the d is at 5 and
    // offset 6 is 1:1, while with a lone LF the d is at 4 and offset 6 is 1:2. The start becomes
    // the anchor and the end the caret.
    int32_t start, end;
    // Anchor first, then caret, as plaintext_page::selection writes them.
    const char* selection;
  } cases[] = {
      {"after the a to after the d", u"abc\r\ndef", 1, 6, "0:1-1:1"},
      {"the end of a line and the end of the text", u"abc\r\ndef", 3, 8, "0:3-1:3"},
      {"ends in either order", u"abc\ndef", 6, 1, "1:2-0:1"},
      {"the empty last line", u"ab\n", 3, 3, "1:0-1:0"},
      {"0x80000001 counts as 0", u"ab\ncd", INT32_MIN + 1, 4, "0:0-1:1"},
      {"between CR and LF maps nowhere", u"abc\r\ndef", 4, 6, "0:0-0:0"},
      {"no offsets", u"abc\r\ndef", html::behavior::no_text_offset, html::behavior::no_text_offset, "0:0-0:0"},
      {"past the text", u"abc", 0, 99, "0:0-0:0"},
      {"negative", u"abc", -2, 1, "0:0-0:0"},
  };
  // One end that maps nowhere discards both: in the case of 4 and 6, offset 6 alone would be 1:1,
  // yet the selection falls back to 0:0 for anchor and caret.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plaintext_page p;
    p.reset(c.text, c.start, c.end);
    p.settle();
    EXPECT_EQ(p.selection(), c.selection);
  }
}

TEST(PlaintextLines, LinesWithoutTextAreEmptyLinesInEveryTextForm) {
  plaintext_page p;
  p.set_lines({u"ab", nullptr, u"cd", nullptr});
  EXPECT_EQ(p.lines(), "'ab'|_|'cd'|_");
  EXPECT_EQ(test_support::ascii(p.editor->get_content_text()), "ab\r\n\r\ncd\r\n");
  tool::value value;
  p.editor->get_value(p.v(), p.root(), value);
  EXPECT_EQ(test_support::ascii(value.to_string()), "ab\r\n\r\ncd\r\n");
  // The caret comes first and the anchor second, so the anchor is the line without a text node,
  // where the bookmark lies on the element.
  ASSERT_TRUE(p.editor->select(p.v(), p.in_line(2, 1), p.in_line(1, 0)));
  int32_t anchor = 0, caret = 0;
  // Fills both offsets as positions in the returned text, separators included.
  EXPECT_EQ(test_support::ascii(p.editor->text_with_selection(anchor, caret)), "ab\r\n\r\ncd\r\n");
  EXPECT_EQ(anchor, 4) << "the blank line starts after a, b and CR LF";
  // The caret is 4 for the start of the blank line, 2 for its CR LF and 1 for the c.
  EXPECT_EQ(caret, 7);
  EXPECT_EQ(p.editor->is_empty(p.root()), 0);
}

// Text nodes decide and not lines: two lines without text nodes are still empty, whereas two empty
// text nodes are content.
TEST(PlaintextLines, EmptinessCountsOneEmptyTextAtMost) {
  struct {
    const char* name;
    std::initializer_list<const char16_t*> lines;
    int empty;
  } cases[] = {
      {"no line", {}, 1},
      {"one empty line", {u""}, 1},
      {"lines without text nodes", {nullptr, nullptr}, 1},
      {"one empty line among them", {nullptr, u"", nullptr}, 1},
      {"two empty lines", {u"", u""}, 0},
      {"a character", {u"a"}, 0},
  };
  for (const auto& c : cases) {
    plaintext_page p;
    p.set_lines(c.lines);
    EXPECT_EQ(p.editor->is_empty(p.root()), c.empty) << c.name;
  }
  plaintext_page two;
  EXPECT_EQ(two.lines(), "''") << "attach gives an empty editor one empty line";
  // set_content adds behind the lines already there, which is why the other tests use reset. The
  // single LF makes two empty lines of its own.
  two.editor->set_content(two.v(), u"\n");
  EXPECT_EQ(two.lines(), "''|''|''") << "the blank line of attach stays, the two lines follow it";
  EXPECT_EQ(two.editor->is_empty(two.root()), 0) << "a second empty text is content";
}

// An edit first, then a change no action records: nothing is left to undo, so no undo can
// replay paths into lines that moved; a refused value changes nothing at all.
TEST(PlaintextLines, UnrecordedChangesLeaveNoHistory) {
  struct {
    const char* name;
    // Lambdas that capture nothing convert to this plain function pointer, so each change gets its
    // page as an argument.
    bool (*change)(plaintext_page&);
    bool answer;
    const char* lines;
  } cases[] = {
      {"an item written", [](plaintext_page& p) { return p.editor->set_line_text(p.v(), 0, u"new"); }, true, "'new'|'xb'|'c'"},
      {"a line inserted", [](plaintext_page& p) { return p.editor->insert_lines(p.v(), 1, tool::value::make_string(u"n")); },
       true, "'a'|'n'|'xb'|'c'"},
      {"lines inserted from an array",
       [](plaintext_page& p) {
         // Inside an array a number is turned into text and becomes the line '7'; a number given
         // by itself is refused, as the second table shows.
         tool::value items[] = {tool::value::make_string(u"n"), tool::value::make_int(7)};
         return p.editor->insert_lines(p.v(), 0, tool::value::make_array_of(tool::slice<tool::value>(items, 2)));
       },
       true, "'n'|'7'|'a'|'xb'|'c'"},
      {"a line appended", [](plaintext_page& p) { return p.editor->append_lines(p.v(), tool::value::make_string(u"n")); },
       true, "'a'|'xb'|'c'|'n'"},
      {"count 0 removes exactly the line", [](plaintext_page& p) { return p.editor->remove_lines(p.v(), 2, 0); }, true,
       "'a'|'xb'"},
      {"two lines removed", [](plaintext_page& p) { return p.editor->remove_lines(p.v(), 0, 2); }, true, "'c'"},
      {"content from an array",
       [](plaintext_page& p) {
         // An array replaces the whole content with one line for its single item, in contrast to
         // insert_lines, which keeps the others.
         tool::value items[] = {tool::value::make_string(u"q")};
         return p.editor->set_content_value(p.v(), tool::value::make_array_of(tool::slice<tool::value>(items, 1)));
       },
       true, "'q'"},
      {"content from a string", [](plaintext_page& p) { return p.editor->set_content_value(p.v(), tool::value::make_string(u"s\nt")); },
       true, "'s'|'t'"},
  };
  // The lines as edited_page leaves them, with the typed x still in place.
  const char* refused_lines = "'a'|'xb'|'c'";
  struct {
    const char* name;
    // The lines are 0 to 2, so index 3 is the first one out of range for writing and removing.
    bool (*change)(plaintext_page&);
  } refused[] = {
      {"content set to a number", [](plaintext_page& p) { return p.editor->set_content_value(p.v(), tool::value::make_int(5)); }},
      {"an item past the lines", [](plaintext_page& p) { return p.editor->set_line_text(p.v(), 3, u"n"); }},
      {"an item below 0", [](plaintext_page& p) { return p.editor->set_line_text(p.v(), -1, u"n"); }},
      {"a line inserted past the end", [](plaintext_page& p) { return p.editor->insert_lines(p.v(), 4, tool::value::make_string(u"n")); }},
      {"a number inserted", [](plaintext_page& p) { return p.editor->insert_lines(p.v(), 0, tool::value::make_int(1)); }},
      {"a line removed past the end", [](plaintext_page& p) { return p.editor->remove_lines(p.v(), 3, 1); }},
  };
  // Fills a page by reference because gtest's ASSERT macros need a function that returns void.
  auto edited_page = [](plaintext_page& p) {
    p.reset(u"a\nb\nc");
    // Records one real step, so that an empty history afterwards is the work of the change under
    // test.
    ASSERT_TRUE(p.editor->run_input_text(p.v(), p.in_line(1, 0), p.in_line(1, 0), u"x"));
    ASSERT_TRUE(p.editor->history.can_undo());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plaintext_page p;
    edited_page(p);
    EXPECT_EQ(c.change(p), c.answer);
    EXPECT_EQ(p.lines(), c.lines);
    EXPECT_FALSE(p.editor->history.can_undo());
    // undo has to answer false and leave the lines alone, not just report an empty history.
    EXPECT_FALSE(p.editor->history.undo(p.v()));
    EXPECT_EQ(p.lines(), c.lines) << "nothing to undo";
  }
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    plaintext_page p;
    edited_page(p);
    EXPECT_FALSE(c.change(p));
    EXPECT_EQ(p.lines(), refused_lines);
    // Dropping the steps here would cost the user an undo although the lines they refer to have
    // not moved.
    EXPECT_TRUE(p.editor->history.can_undo()) << "a refused change leaves the history";
  }
}

TEST(PlaintextLines, SelectRangeClampsPositionsAndRefusesLines) {
  struct {
    int32_t start_line, start_position, end_line, end_position;
    bool selected;
    const char* selection;
  } cases[] = {
      {0, 0, 1, 99, true, "0:0-1:3"}, {0, -5, 0, 2, true, "0:0-0:2"}, {1, 1, 0, 1, true, "1:1-0:1"},
      {2, 0, 2, 5, true, "2:0-2:0"},  {0, 0, 3, 0, false, "none-none"}, {-1, 0, 0, 0, false, "none-none"},
  };
  for (const auto& c : cases) {
    plaintext_page p;
    p.reset(u"ab\r\ncde\r\n");
    // Clears the selection first, so that a refused call shows as "none-none" and not as a
    // selection left from before.
    p.editor->select(p.v(), {}, {});
    EXPECT_EQ(p.editor->select_range(p.v(), c.start_line, c.start_position, c.end_line, c.end_position), c.selected);
    EXPECT_EQ(p.selection(), c.selection) << c.start_line << "," << c.start_position << " " << c.end_line << "," << c.end_position;
  }
  plaintext_page p;
  p.reset(u"ab\r\ncde");
  EXPECT_TRUE(p.editor->select_all_lines(p.v()));
  EXPECT_EQ(p.selection(), "1:3-0:0") << "the anchor at the end, the caret at the start";
}

}  // namespace
