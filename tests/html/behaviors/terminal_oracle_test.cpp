// The terminal screen against libvterm's screen layer: the same bytes to both on equal
// screens, then every cell's character, bold, underline, blink, inverse, strike and colour
// numbers, and the caret. Where the terminal deliberately answers otherwise, the case says
// what it answers and that libvterm does differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/source_tree.h"
#include "terminal_screen_fixture.h"
#include "vterm_oracle.h"

namespace {

using terminal_test::screen_difference;
using terminal_test::recording_screen;
using terminal_test::vterm_oracle;

// The rows of filled_screen are 18 characters long, so none reaches the last of the 20 columns,
// where the two sides wrap at different moments. Its closing position 4;6 counts from 1.
constexpr int rows = 6, columns = 20;

// Six rows of text and the caret at row 3, column 5: something for every final to move,
// erase or shift.
const std::string filled_screen = "r0 abcdefghijklmno\r\nr1 bcdefghijklmnop\r\nr2 cdefghijklmnopq\r\n"
                           "r3 defghijklmnopqr\r\nr4 efghijklmnopqrs\r\nr5 fghijklmnopqrst\033[4;6H";

// Each string goes to both sides as a write of its own, so a case can cut a sequence or a UTF-8
// form between two writes.
struct oracle_case {
  std::string name;
  std::vector<std::string> writes;
};

// Both screens are new for each case and are compared once, after the last write. An empty
// difference means agreement; a mismatch is recorded under the case's name and later cases still
// run.
void expect_agreement(const oracle_case& c, int height = rows, int width = columns) {
  recording_screen ours(height, width);
  vterm_oracle theirs(height, width);
  for (const std::string& w : c.writes) {
    ours.put(w);
    theirs.write(w);
  }
  EXPECT_EQ(screen_difference(ours, theirs), "") << c.name;
}

std::vector<std::string> bytes_one_by_one(const std::string& s) {
  std::vector<std::string> out;
  for (char b : s) out.emplace_back(1, b);
  return out;
}

TEST(TerminalOracle, TextAndControlCharacters) {
  // Of the six line feeds five reach row 5 and the sixth scrolls "a" away. "abc", a backspace, X,
  // four backspaces and Y leave "YbX", since the caret stops at column 0. The literals are broken
  // before a, b and c because a hex escape would take those letters in.
  const oracle_case cases[] = {
      {"ascii", {"hello"}},
      {"two, three-byte forms", {"\xC3\xA9\xE2\x82\xAC\xE2\x94\x80\xC3\xBC"}},
      {"forms split across writes", bytes_one_by_one("a\xC3\xA9\xE2\x82\xAC\xE2\x94\x80z")},
      {"CR LF", {"ab\r\ncd\rX"}},
      {"LF keeps the column", {"ab\ncd"}},
      {"LF on the last row scrolls", {"a\n\n\n\n\n\nb"}},
      {"BS", {"abc\bX\b\b\b\bY"}},
      {"HT", {"a\tb\tc\r\n\t\td"}},
      {"BEL", {"a\ab"}},
      {"a long line wraps", {std::string(30, 'w')}},
      {"a broken form", {"\xE2\x94x"}},
      {"over-long forms", {"\xC0\xAF" "a\xE0\x80\xAF" "b\xF0\x80\x80\xAF" "c"}},
      {"surrogates", {"\xED\xA0\x80" "a\xED\xBF\xBF" "b"}},
      {"lone continuations and bad leads", {"\x80" "a\xF8" "b\xFF" "c"}},
  };
  for (const oracle_case& c : cases) expect_agreement(c);
}

TEST(TerminalOracle, EveryFinalWithZeroOneAndTwoParameters) {
  const char* parameters[] = {"", "2", "2;3"};
  // "I" moves to the next stop whatever its count: only its bare form agrees.
  expect_agreement({"final I []", {filled_screen + "\033[Ix"}});
  // The x written afterwards shows where the caret went: from row 3, column 5, "2A" puts it on row
  // 1, column 5, and "2;3H" on row 1, column 2.
  for (char final : std::string("ABCDEFGdHfJKLMPSTXZ@")) {
    for (const char* p : parameters) expect_agreement({std::string("final ") + final + " [" + p + "]", {filled_screen + "\033[" + p + final + "x"}});
  }
  for (const char* p : parameters) {
    // The y gives the sequence something to repeat: it lands in column 5 of row 3, and a count of
    // 2 adds columns 6 and 7.
    expect_agreement({std::string("repeat [") + p + "]", {filled_screen + "y\033[" + p + "b"}});
    expect_agreement({std::string("erase display [") + p + "] at the top", {filled_screen + "\033[H\033[" + p + "J"}});
    expect_agreement({std::string("erase line [") + p + "] at the end", {filled_screen + "\033[6;20H\033[" + p + "K"}});
  }
  // "\0337" is ESC followed by 7, as an octal escape ends after three digits. With the stops
  // cleared the tab goes to the last column, and nothing is written there because the two sides
  // wrap differently.
  const oracle_case others[] = {
      {"tab stops cleared", {filled_screen + "\033[3g\r\t"}},
      {"reports and modes change no cell", {filled_screen + "\033[6n\033[c\033[?25l\033[?25h\033[4ix"}},
      {"save and restore by ESC", {filled_screen + "\033[7m\0337\033[6;1H\033[0mab\0338c"}},
      {"a tab stop set", {filled_screen + "\033[1;3H\033H\r\tx"}},
  };
  for (const oracle_case& c : others) expect_agreement(c);
}

TEST(TerminalOracle, EachAttributeAndColourOnAndOff) {
  const std::pair<int, int> switches[] = {{1, 22}, {4, 24}, {5, 25}, {7, 27}, {9, 29}, {31, 39}, {42, 49}};
  // Of the five letters b and d carry the attribute and a, c and e do not, so both its own off
  // code and the full reset 0 are tried.
  for (auto [on, off] : switches)
    expect_agreement({"SGR " + std::to_string(on) + " and " + std::to_string(off),
                      {"a\033[" + std::to_string(on) + "mb\033[" + std::to_string(off) + "mc\033[" + std::to_string(on) + "md\033[0me"}});
  for (int colour = 30; colour <= 47; ++colour) {
    // 38 opens an extended colour, which the terminal reads differently, and 39 is the default
    // colour, already paired with 31 above.
    if (colour == 38 || colour == 39) continue;
    expect_agreement({"colour " + std::to_string(colour), {"\033[" + std::to_string(colour) + "mx\033[1;" + std::to_string(colour) + "my\033[m"}});
  }
  expect_agreement({"combined", {"\033[1;4;31;47mab\033[22;24mcd\033[7mef\033[m"}});
}

TEST(TerminalOracle, EditingAtTheFirstAndLastRows) {
  // Counts are cut to what remains: from row 4 only two rows are left for 9 deletions, and from
  // column 14 only six cells for 99 erasures.
  const oracle_case cases[] = {
      {"insert line at the first row", {filled_screen + "\033[H\033[L"}},
      {"insert lines past the screen", {filled_screen + "\033[H\033[9L"}},
      {"delete line at the first row", {filled_screen + "\033[H\033[M"}},
      {"insert line at the last row", {filled_screen + "\033[6;1H\033[L"}},
      {"delete line at the last row", {filled_screen + "\033[6;1H\033[M"}},
      {"delete lines past the screen", {filled_screen + "\033[5;1H\033[9M"}},
      {"scroll up past the screen", {filled_screen + "\033[9S"}},
      {"scroll down past the screen", {filled_screen + "\033[9T"}},
      {"erase above at the last row", {filled_screen + "\033[6;20H\033[1J"}},
      {"erase below at the first row", {filled_screen + "\033[1;1H\033[0J"}},
      {"insert cells at the last column", {filled_screen + "\033[1;20H\033[@"}},
      {"delete cells at the last column", {filled_screen + "\033[6;20H\033[5P"}},
      {"erase cells past the row", {filled_screen + "\033[2;15H\033[99X"}},
  };
  for (const oracle_case& c : cases) expect_agreement(c);
}

TEST(TerminalOracle, ResizingKeepsCellsAndCaret) {
  recording_screen ours(rows, columns);
  vterm_oracle theirs(rows, columns);
  ours.put(filled_screen);
  theirs.write(filled_screen);
  ours.resize(10, 30);
  theirs.resize(10, 30);
  // "gro" fills columns 27 to 29 of row 8 and "wn" wraps to row 9, places that exist only after
  // the resize. The caret then rests in column 2, still inside the 12 columns of the second
  // resize.
  ours.put("\033[9;28Hgrown");
  theirs.write("\033[9;28Hgrown");
  EXPECT_EQ(screen_difference(ours, theirs), "");
  ours.resize(10, 12);
  theirs.resize(10, 12);
  EXPECT_EQ(screen_difference(ours, theirs), "");
}

// Coloured output of real programs, recorded now.
TEST(TerminalOracle, RecordedStreamsOfLsGrepAndDiff) {
  const std::string engine = test_source_path("../engine/html/behaviors");
  const std::vector<std::string> commands[] = {
      {"ls", "--color=always", "-la", engine, "/usr/include", "/usr/lib"},
      {"grep", "--color=always", "-n", "-e", "terminal", "-e", "cell[a-z_]*", engine + "/terminal_screen.cpp",
       engine + "/terminal_screen.h"},
      {"diff", "--color=always", "-u", engine + "/terminal_screen.cpp", engine + "/terminal_interpreter.cpp"},
  };
  for (const auto& command : commands) {
    std::vector<std::string> arguments(command.begin() + 1, command.end());
    winapi_test::program_run run = winapi_test::run_program("/usr/bin/" + command[0], arguments);
    // diff exits with 1 when its files differ, so only -1 counts as a failure to run.
    ASSERT_NE(run.exit_code, -1) << command[0];
    ASSERT_NE(run.output.find("\033["), std::string::npos) << command[0] << " wrote no colour";
    // Wide enough that no line ends in the last column, where the two wrap differently.
    std::string crlf;
    // A line feed alone keeps the column, so without the added carriage returns each line would
    // begin where the last one ended.
    for (char c : run.output) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    expect_agreement({command[0], {crlf}}, 40, 400);
  }
}

struct differing_case {
  const char* name;
  std::string input;
  std::vector<std::string> texts;
  uint64_t caret_row, caret_column;
};

TEST(TerminalOracle, WhereTheTerminalAnswersOtherwise) {
  // Twenty letters fill row 0 and the caret already stands at row 1, column 0. After ESC c the
  // stops are still cleared, so the tab reaches column 19 and the x there wraps too.
  const differing_case cases[] = {
      {"wraps at once in the last column", std::string(20, 'w'), {std::string(20, 'w'), ""}, 1, 0},
      {"values past U+10FFFF are replaced", "\xF4\x90\x80\x80" "b", {"\xEF\xBF\xBD" "b"}, 0, 2},
      {"CHT moves one stop whatever its count", "\033[3Ix", {"        x"}, 0, 9},
      {"save and restore by CSI s and u", "\033[2;3H\033[s\033[Hab\033[uc", {"ab", "  c"}, 1, 3},
      {"line drawing by SGR 11 and 10", "\033[11m\xC4\xB3\033[10mq", {"\xE2\x94\x80\xE2\x94\x82q"}, 0, 3},
      {"ESC ( 0 draws no lines", "\033(0q", {"q"}, 0, 1},
      {"tab stops kept by ESC c", "\033[3g\033c\tx", {"                   x"}, 1, 0},
      {"38 and 48 read as plain parameters", "\033[38;5;4mx", {"x"}, 0, 1},
      {"CSI 0 g clears no stop", "\033[9G\033[0g\r\tx", {"        x"}, 0, 9},
  };
  for (const differing_case& c : cases) {
    recording_screen ours(rows, columns);
    vterm_oracle theirs(rows, columns);
    ours.put(c.input);
    theirs.write(c.input);
    for (size_t row = 0; row < c.texts.size(); ++row) EXPECT_EQ(ours.text(row), c.texts[row]) << c.name << ", row " << row;
    EXPECT_EQ(ours.caret_row, c.caret_row) << c.name;
    EXPECT_EQ(ours.caret_column, c.caret_column) << c.name;
    EXPECT_NE(screen_difference(ours, theirs), "") << c.name << ": libvterm agrees, the case belongs with the others";
  }
  // The table compares text and caret only, so the attributes are checked here: 38 has no effect,
  // 5 sets blink and 4 sets underline.
  recording_screen ours(rows, columns);
  ours.put("\033[38;5;4mx");
  EXPECT_EQ(ours.cell(0, 0).attributes, html::behavior::terminal_attribute::blink | html::behavior::terminal_attribute::underline);
}

}  // namespace
