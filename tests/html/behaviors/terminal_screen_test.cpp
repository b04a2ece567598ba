// The terminal screen and its interpreter on their own: wrapping, the UTF-8 decoder's answers
// to broken and invalid bytes, counts cut to the screen, designations, replies and
// notifications, resizing and resetting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "terminal_screen_fixture.h"

namespace {

using html::behavior::terminal_screen;
using terminal_test::recording_screen;
namespace screen_attr = html::behavior::terminal_attribute;

// Caret positions count from 0, unlike those in the sequences. Only the rows listed in texts are
// compared, so an empty list checks the caret alone.
struct screen_case {
  const char* name;
  int rows, columns;
  std::string input;
  std::vector<std::string> texts;  // the first rows, trailing blanks dropped
  uint64_t caret_row, caret_column;
};

TEST(TerminalScreen, WritesAsTheTableSays) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Z in the last cell wraps at once and scrolls: "top" is gone, Z moves up to row 1 and the caret
  // stands at row 2, column 0. The back tab goes from column 11 to the stop at 8, where x replaces
  // the i. A broken, over-long or out-of-range form gives one U+FFFD for all its bytes, while lone
  // invalid bytes give one each.
  const screen_case cases[] = {
      {"81 letters wrap at once", 3, 80, std::string(81, 'a'), {std::string(80, 'a'), "a"}, 1, 1},
      {"the last cell scrolls", 3, 10, "top\033[3;10HZ", {"", "         Z", ""}, 2, 0},
      {"three-byte form", 3, 10, "\xE2\x94\x80", {"\xE2\x94\x80"}, 0, 1},
      {"four-byte form", 3, 10, "\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}, 0, 1},
      {"a breaking byte is decoded again", 3, 10, "\xC3\x41", {fffd + "A"}, 0, 2},
      {"a breaking lead byte starts its own form", 3, 10, "\xE2\x94\xC3\xA9", {fffd + "\xC3\xA9"}, 0, 2},
      {"over-long two bytes", 3, 10, "\xC0\xAF", {fffd}, 0, 1},
      {"over-long three bytes", 3, 10, "\xE0\x80\xAF", {fffd}, 0, 1},
      {"over-long four bytes", 3, 10, "\xF0\x80\x80\xAF", {fffd}, 0, 1},
      {"surrogate", 3, 10, "\xED\xA0\x80x", {fffd + "x"}, 0, 2},
      {"past U+10FFFF", 3, 10, "\xF4\x90\x80\x80", {fffd}, 0, 1},
      {"lone continuation and bad leads", 3, 10, "\x80\xF8\xFF", {fffd + fffd + fffd}, 0, 3},
      {"designation ends at its digit", 3, 10, "\033(0m", {"m"}, 0, 1},
      {"designation ends at its letter", 3, 10, "\033(Bx", {"x"}, 0, 1},
      {"unknown final is written", 3, 10, "\033[5q", {"q"}, 0, 1},
      {"huge count saturates", 3, 10, "\033[99999999999999999999999C\033[99999999999999999999B", {}, 2, 9},
      {"huge position saturates", 3, 10, "\033[99999999999999999999;99999999999999999999H", {}, 2, 9},
      {"delete at the last row", 3, 10, "a\r\nb\r\nc\033[M", {"a", "b", ""}, 2, 1},
      {"delete more than the screen", 3, 10, "a\r\nb\r\nc\033[H\033[9M", {"", "", ""}, 0, 0},
      {"insert at the last row", 3, 10, "a\r\nb\r\nc\033[L", {"a", "b", ""}, 2, 1},
      {"insert a cell in the last column", 3, 10, "abcdefghij\033[1;10H\033[@", {"abcdefghi"}, 0, 9},
      {"insert cells past the row", 3, 10, "abcdefgh\033[1;3H\033[99@", {"ab"}, 0, 2},
      {"delete cells past the row", 3, 10, "abcdefgh\033[1;3H\033[99P", {"ab"}, 0, 2},
      {"repeat at column 0 puts nothing", 3, 10, "\033[5b", {""}, 0, 0},
      {"backspace stops at column 0", 3, 10, "\b\bx", {"x"}, 0, 1},
      {"tab to the last column", 3, 20, "\t\t\tx", {"                   x"}, 1, 0},
      {"back tab", 3, 20, "abcdefghijk\033[Zx", {"abcdefghxjk"}, 0, 9},
      {"cleared tab stops", 3, 20, "\033[3g\tx", {"                   x"}, 1, 0},
      {"a tab stop set by ESC H", 3, 20, "\033[3G\033H\r\tx", {"  x"}, 0, 3},
  };
  for (const screen_case& c : cases) {
    recording_screen s(c.rows, c.columns);
    s.put(c.input);
    for (size_t row = 0; row < c.texts.size(); ++row) EXPECT_EQ(s.text(row), c.texts[row]) << c.name << ", row " << row;
    EXPECT_EQ(s.caret_row, c.caret_row) << c.name;
    EXPECT_EQ(s.caret_column, c.caret_column) << c.name;
  }
}

TEST(TerminalScreen, AttributesFromParameters) {
  // A colour field holds the last SGR digit plus 1, and 0 means no colour: 31 gives 2 and 44 gives
  // 5. A 1 in eighth place still sets bold, but a ninth parameter is dropped. Inverse is stored as
  // a flag, with the colours left unswapped.
  struct attribute_case {
    const char* input;
    uint32_t attributes;
  } cases[] = {
      {"\033[31;1mX", screen_attr::bold | 2u << screen_attr::foreground_shift},
      {"\033[1;22mX", 0},
      {"\033[38;5;196mX", screen_attr::blink},
      {"\033[2;8;9;44mX", screen_attr::dim | screen_attr::invisible | screen_attr::strikethrough | 5u << screen_attr::background_shift},
      {"\033[7;37;41mX\033[39;49;27m", screen_attr::inverse | 8u << screen_attr::foreground_shift | 2u << screen_attr::background_shift},
      {"\033[0;0;0;0;0;0;0;0;1mX", 0},
      {"\033[0;0;0;0;0;0;0;1mX", screen_attr::bold},
      {"\033[1;4;5m\033[mX", 0},
  };
  for (const attribute_case& c : cases) {
    recording_screen s(3, 10);
    s.put(c.input);
    EXPECT_EQ(s.cell(0, 0).attributes, c.attributes) << c.input;
  }
}

TEST(TerminalScreen, SequencesSplitAtEveryByteActAsWhole) {
  const std::string input = "\033[1;31mred\033[0m \xE2\x94\x80\033(0x\033[2;3H\033[5b\033[?25l\033[s\033[3;1H\033[u!";
  recording_screen whole(4, 20);
  whole.put(input);
  recording_screen split(4, 20);
  // Each byte is a write of its own, so a sequence or character begun in one call has to be
  // finished from state kept between calls.
  for (char byte : input) split.put(std::string(1, byte));
  for (uint64_t row = 0; row < 4; ++row)
    for (uint64_t column = 0; column < 20; ++column) ASSERT_EQ(split.cell(row, column), whole.cell(row, column)) << row << "," << column;
  EXPECT_EQ(split.caret_row, whole.caret_row);
  EXPECT_EQ(split.caret_column, whole.caret_column);
  // Two equal screens could be wrong in the same way, so one cell is also checked against known
  // attributes.
  EXPECT_EQ(whole.cell(0, 0).attributes, screen_attr::bold | 2u << screen_attr::foreground_shift);
}

TEST(TerminalScreen, RepeatsPastTheScreenAreCutToTheSameScreen) {
  // Both end in column 7 of a ten-column row: 2 + 5005 = 5007 cells on one side and 2 + 35 = 37 on
  // the other.
  recording_screen cut(3, 10), counted(3, 10);
  cut.put("ab\033[5005b");
  // 5005 repeats past 30 cells leave what 30 + (5005 - 30) % 10 do.
  counted.put("ab\033[35b");
  for (uint64_t row = 0; row < 3; ++row) EXPECT_EQ(cut.text(row), counted.text(row)) << row;
  EXPECT_EQ(cut.caret_column, counted.caret_column);

  recording_screen huge(24, 80);
  auto start = std::chrono::steady_clock::now();
  // The count does not fit in 64 bits, and the time limit below can only be met if it is cut
  // rather than carried out.
  huge.put("x\033[99999999999999999999999999b");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(huge.text(0), std::string(80, 'x'));
}

TEST(TerminalScreen, RepliesBellAndCaretVisibility) {
  recording_screen s(5, 10);
  s.put("\033[3;6H\033[6n\033[c\a\033[?25l\033[?25h");
  std::vector<std::pair<int, std::string>> heard;
  for (const auto& h : s.notifications)
    if (h.kind >= html::behavior::reply) heard.emplace_back(h.kind, h.data);
  std::vector<std::pair<int, std::string>> expected = {
      {html::behavior::reply, "\033[3;6R"}, {html::behavior::reply, "\033[?6c"}, {html::behavior::bell, ""},
      {html::behavior::caret_shown, "f"}, {html::behavior::caret_shown, "t"}};
  EXPECT_EQ(heard, expected);
}

TEST(TerminalScreen, NotifiesCellsThenCaretAfterEachWrite) {
  struct notify_case {
    const char* input;
    std::vector<int> kinds;
  } cases[] = {{"a", {1, 0}}, {"\033[2;2H", {0}}, {"\033[?25l", {4}}, {"\033[1m", {}}};
  for (const notify_case& c : cases) {
    recording_screen s(3, 10);
    // The constructor empties the list of notifications but does not touch this flag. If its
    // resize left the flag set, a write that changes no cell could still report changed cells.
    s.dirty = false;
    s.put(c.input);
    std::vector<int> kinds;
    for (const auto& h : s.notifications) kinds.push_back(h.kind);
    EXPECT_EQ(kinds, c.kinds) << c.input;
  }
}

TEST(TerminalScreen, ScrollsByAsManyRowsAsAsked) {
  recording_screen s(3, 10);
  s.put("a\r\nb\r\nc");
  s.scroll_up(0, 3);
  for (uint64_t row = 0; row < 3; ++row) EXPECT_EQ(s.text(row), "") << row;
  s.put("\033[Hx\r\ny");
  // Rows above the given top stay as they are: x on row 0 is kept, while a count of 99, more than
  // the two rows from row 1 down, blanks those.
  s.scroll_down(1, 99);
  EXPECT_EQ(s.text(0), "x");
  EXPECT_EQ(s.text(1), "");
  s.scroll_up(7, 1);  // a top past the screen does nothing
}

TEST(TerminalScreen, ResizeRebuildsTabStopsAndRefusesTinyCounts) {
  recording_screen s(3, 20);
  // The only stop left is at column 4. Finding stops at 0, 8 and so on to 96, and at 99, after the
  // resize shows that they are built anew.
  s.put("\033[3g\033[5G\033Hkeep");
  ASSERT_TRUE(s.resize(4, 100));
  std::vector<uint64_t> stops;
  for (uint64_t c = 0; c < 100; ++c)
    if (s.tab_stops.cells[c].code_point == '*') stops.push_back(c);
  std::vector<uint64_t> expected;
  for (uint64_t c = 0; c < 100; c += 8) expected.push_back(c);
  expected.push_back(99);
  EXPECT_EQ(stops, expected);
  EXPECT_EQ(s.text(0), "    keep");
  EXPECT_EQ(s.count(html::behavior::cells_changed), 2);

  for (auto [rows, columns] : {std::pair{1, 10}, {10, 1}, {0, 0}}) {
    EXPECT_FALSE(s.resize(rows, columns)) << rows << "x" << columns;
    EXPECT_EQ(s.row_count, 4u);
    EXPECT_EQ(s.column_count, 100u);
  }
  // The caret waits at row 3, column 99, and has to be pulled in to row 1, column 2. "keep" begins
  // in column 4, so the three columns left of row 0 hold only blanks.
  s.put("\033[4;100H");
  ASSERT_TRUE(s.resize(2, 3));
  EXPECT_EQ(s.caret_row, 1u);
  EXPECT_EQ(s.caret_column, 2u);
  EXPECT_EQ(s.text(0), "");
}

TEST(TerminalScreen, ResetBlanksEverythingButKeepsTabStops) {
  recording_screen s(3, 20);
  // The write ends in the ESC whose c comes with the next one, so the reset is recognised across
  // writes. By then the attributes, line drawing, the caret and the saved caret have all been
  // changed.
  s.put("\033[3g\033[5G\033H\033[1;31m\033(\xE2\x94\033[11mtext\033[2;2H\0337\033");
  s.put("c");
  EXPECT_EQ(s.text(0), "");
  EXPECT_EQ(s.attributes, 0u);
  EXPECT_FALSE(s.alternate_charset);
  EXPECT_EQ(s.caret_row + s.caret_column + s.saved_row + s.saved_column, 0u);
  // The stop at column 4 was set before the reset. Stops put back to every eighth column would
  // have placed x in column 8.
  s.put("\tx");
  EXPECT_EQ(s.text(0), "    x");
  EXPECT_EQ(s.notifications.back().kind, html::behavior::caret_moved);
}

TEST(TerminalScreen, LineDrawingMapsBytesWithoutDecoding) {
  recording_screen s(3, 20);
  // C4 B3 would be a single two-byte form in UTF-8, but in line drawing each byte becomes a cell.
  // After SGR 10 the same C4 is a lead byte again, broken by the x.
  s.put("\033[11m\xC4\xB3\x41\xFE\033[10m\xC4x");
  EXPECT_EQ(s.text(0), "\xE2\x94\x80\xE2\x94\x82" "A" "\xE2\x80\xA2" "\xEF\xBF\xBDx");
}

// 16 MiB of random bytes, then 4 MiB in which escapes, digits and finals come often enough
// that long sequences form.
std::vector<uint8_t> random_bytes(size_t size, bool sequences) {
  std::vector<uint8_t> bytes(size);
  // The fixed seed gives the same bytes on each run. It must not be 0, a state that xorshift never
  // leaves.
  uint64_t x = 88172645463325252ull;
  for (uint8_t& b : bytes) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    uint8_t r = uint8_t(x);
    // With sequences on, 24 of the 256 values of r give ESC, 40 a digit and 16 a character from
    // the list. The rest take the next byte of x, since r is 80 or more there and would leave out
    // the lower values.
    b = !sequences ? r
        : r < 24   ? 0x1B
        : r < 64   ? uint8_t('0' + r % 10)
        : r < 80   ? uint8_t("[;?(mbJKLMP@HAd"[r % 15])
                   : uint8_t(x >> 8);
  }
  return bytes;
}

TEST(TerminalScreen, RandomBytesKeepTheCaretOnTheScreenAndEveryCellAScalarValue) {
  for (bool sequences : {false, true}) {
    recording_screen s(24, 80);
    std::vector<uint8_t> bytes = random_bytes(sequences ? 4 << 20 : 16 << 20, sequences);
    auto start = std::chrono::steady_clock::now();
    s.write(bytes.data(), bytes.size());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << sequences;
    ASSERT_LT(s.caret_row, 24u);
    ASSERT_LT(s.caret_column, 80u);
    for (uint64_t row = 0; row < 24; ++row)
      for (uint64_t column = 0; column < 80; ++column) {
        uint32_t cp = s.cell(row, column).code_point;
        // The surrogates D800 to DFFF lie inside the range but are no scalar values, so no cell
        // may hold one even when the bytes encode it.
        ASSERT_TRUE(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) << row << "," << column << ": " << cp;
      }
  }
}

}  // namespace
