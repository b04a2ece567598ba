// The terminal's escape-sequence interpreter: the control characters, the escape sequences
// and the control sequences of the VT100/ANSI subset it knows, read one byte at a time so
// that a sequence may be split across writes. Parameters saturate, and every count is cut to
// what the screen holds before it is acted on, so no sequence costs more than a screen's work.
#include <algorithm>
#include <cstdio>

#include "html/behaviors/terminal_screen.h"

namespace html::behavior {

const uint8_t terminal_line_drawing_sources[31] = {
    0x10, 0x11, 0x18, 0x19, 0xDB, 0x04, 0xB1, 0xF8, 0xF1, 0xB0, 0xD9, 0xBF, 0xDA, 0xC0, 0xC5, 0x7E,
    0xC4, 0xC4, 0xC4, 0x5F, 0xC3, 0xB4, 0xC1, 0xC2, 0xB3, 0xF3, 0xF2, 0xE3, 0xD8, 0x9C, 0xFE};
const char16_t terminal_line_drawing[31] = {
    u'\u2192', u'\u2190', u'\u2191', u'\u2193', u'\u25A0', u'\u25C6', u'\u2592', u'\u00B0', u'\u00B1', u'\u2592', u'\u2518',
    u'\u2510', u'\u250C', u'\u2514', u'\u253C', u'\u23BA', u'\u2500', u'\u2500', u'\u2500', u'\u23BD', u'\u251C', u'\u2524',
    u'\u2534', u'\u252C', u'\u2502', u'\u2264', u'\u2265', u'\u03C0', u'\u2260', u'\u00A3', u'\u2022'};

namespace {

constexpr uint8_t escape = 0x1B;

// The second argument is the last index allowed, not a count, which is why callers pass row_count
// - 1.
uint64_t limited(uint64_t value, uint64_t last) { return std::min(value, last); }

}  // namespace

// Back to the ground state. The parameters must be zeroed, not just uncounted, because
// perform_final reads the first two without asking how many arrived.
void terminal_screen::clear_sequence() {
  std::fill(std::begin(parameters), std::end(parameters), 0);
  parameter_count = 0;
  number = 0;
  ignore_sequence = false;
  state = 0;
}

// Parameters past the limit are dropped, but the number is still reset for the next one. An empty
// parameter is stored as 0, so "ESC [ ; 5 H" keeps 5 in second place.
void terminal_screen::store_number() {
  if (parameter_count < max_parameters) parameters[parameter_count++] = number;
  number = 0;
}

// Ends each control character or sequence that was carried out. The caret is cut to the grid here,
// so a handler such as restore_caret may leave a position unchecked.
void terminal_screen::finish() {
  caret_row = limited(caret_row, row_count - 1);
  caret_column = limited(caret_column, column_count - 1);
  clear_sequence();
}

// One slot for position and attributes, shared by ESC 7 and the final 's'; a second save
// overwrites the first.
void terminal_screen::save_caret() {
  saved_row = caret_row;
  saved_column = caret_column;
  saved_attributes = attributes;
}

void terminal_screen::restore_caret() {
  caret_row = saved_row;
  caret_column = saved_column;
  attributes = saved_attributes;
}

// The step comes before the test, so a caret already on a stop moves on to the next. With no stop
// to the right it ends in the last column.
void terminal_screen::next_tab_stop() {
  while (caret_column < column_count - 1 && !is_tab_stop(++caret_column)) {
  }
}

// The mirror of next_tab_stop: it leaves the caret's own column first and ends at column 0 when no
// stop is found.
void terminal_screen::previous_tab_stop() {
  while (caret_column > 0 && !is_tab_stop(--caret_column)) {
  }
}

// True when the byte was used up here; false hands it back to the caller. State 0 is the ground
// state, 1 follows an ESC, and 2 is inside a control sequence or a charset designation. All of it
// lives in members, so a write may end between any two bytes.
bool terminal_screen::interpret(uint8_t byte) {
  // Text in the ground state, the most of any stream: nothing to clear, every sequence ended.
  if (state == 0 && byte >= 0x20) return false;
  if (byte == escape) {
    state = 1;
    return true;
  }
  if (state == 1) return escape_byte(byte);
  if (state == 2) return sequence_byte(byte);
  switch (byte) {
    case 0x07: raise(bell, nullptr); break;
    case 0x08:
      if (caret_column > 0) --caret_column;
      break;
    case 0x09: next_tab_stop(); break;
    // A line feed keeps the column; only a carriage return goes back to column 0. On the last row
    // the screen scrolls and the caret stays.
    case 0x0A:
      if (caret_row + 1 < row_count)
        ++caret_row;
      else
        scroll_up(0, 1);
      break;
    case 0x0D: caret_column = 0; break;
    default: return false;
  }
  finish();
  return true;
}

// Handles the byte after ESC. '[' and the designations go on to state 2, told apart by
// ignore_sequence; the other known letters act at once. An unknown byte ends the sequence and goes
// back to the caller.
bool terminal_screen::escape_byte(uint8_t byte) {
  switch (byte) {
    // tab_stops is a row of cells used as flags: '*' marks a stop, and the final 'g' with
    // parameter 3 overwrites them all with default cells.
    case 'H': tab_stops.cells[caret_column].code_point = '*'; break;
    case '7': save_caret(); break;
    case '8': restore_caret(); break;
    case '+': case '*': case '(': case ')':
      // A designation: its designator byte follows and has no effect.
      ignore_sequence = true;
      state = 2;
      return true;
    case 'c': reset(); break;
    case '[':
      ignore_sequence = false;
      state = 2;
      return true;
    default: clear_sequence(); return false;
  }
  finish();
  return true;
}

// Collects digits and separators until a final byte arrives, then carries the sequence out. A byte
// that perform_final does not know drops the sequence and is handed back.
bool terminal_screen::sequence_byte(uint8_t byte) {
  if (ignore_sequence) {
    // The designator ends the designation, a digit as much as a letter.
    if (byte < 0x20 || byte > 0x7E) {
      clear_sequence();
      return false;
    }
    finish();
    return true;
  }
  if (byte >= '0' && byte <= '9') {
    // Saturates at the limit after each digit, so a long run of digits cannot wrap round to a
    // small count.
    number = std::min(number * 10 + (byte - '0'), parameter_limit);
    return true;
  }
  if (byte == ';') {
    store_number();
    return true;
  }
  // Skipped without being remembered, so "ESC [ ? 25 h" and "ESC [ 25 h" do the same.
  if (byte == '?') return true;
  // The last parameter has no ';' after it and is stored here. This also gives a sequence without
  // digits one parameter of 0, which is how "ESC [ m" comes to reset the attributes.
  store_number();
  if (!perform_final(byte)) {
    clear_sequence();
    return false;
  }
  finish();
  return true;
}

bool terminal_screen::perform_final(uint8_t final) {
  uint64_t n = count_parameter();
  uint64_t last_row = row_count - 1, last_column = column_count - 1;
  switch (final) {
    // The counts are unsigned, so going up or left subtracts at most the current position; taking
    // 5 from row 3 would otherwise wrap to a huge row.
    case 'A': caret_row -= std::min(n, caret_row); break;
    case 'B': caret_row = limited(caret_row + n, last_row); break;
    case 'C': caret_column = limited(caret_column + n, last_column); break;
    case 'D': caret_column -= std::min(n, caret_column); break;
    case 'E': caret_column = 0; caret_row = limited(caret_row + n, last_row); break;
    case 'F': caret_column = 0; caret_row -= std::min(n, caret_row); break;
    case 'G': caret_column = limited(n - 1, last_column); break;
    case 'd': caret_row = limited(n - 1, last_row); break;
    case 'H': case 'f':
      // Positions arrive counted from 1, with 0 or nothing meaning 1. "ESC [ 5 ; 10 H" goes to row
      // 4, column 9, and "ESC [ H" to the top left.
      caret_row = limited((parameters[0] ? parameters[0] : 1) - 1, last_row);
      caret_column = limited((parameters[1] ? parameters[1] : 1) - 1, last_column);
      break;
    case 'I': next_tab_stop(); break;
    case 'J': erase_in_display(parameters[0]); break;
    case 'K': erase_in_line(parameters[0]); break;
    // Inserting and deleting lines are scrolls that begin at the caret's row, so the rows above it
    // stay; 'S' and 'T' scroll from row 0.
    case 'L': scroll_down(caret_row, n); break;
    case 'M': scroll_up(caret_row, n); break;
    case 'P': delete_cells(n); break;
    case 'S': scroll_up(0, n); break;
    case 'T': scroll_down(0, n); break;
    case 'X': fill_cells(caret_row, caret_column, caret_column + std::min(n, column_count)); break;
    case 'Z': previous_tab_stop(); break;
    case 'b': repeat_left_cell(n); break;
    case 'c': raise(reply, "\033[?6c"); break;
    case 'g':
      if (parameters[0] == 3) std::fill(tab_stops.cells.begin(), tab_stops.cells.end(), terminal_cell{});
      break;
    case 'm':
      // Applied in the order given, so "ESC [ 0 ; 1 m" clears everything and then sets bold.
      for (uint64_t i = 0; i < parameter_count; ++i) apply_attribute(parameters[i]);
      break;
    case 'n':
      if (parameters[0] == 6) {
        char text[100];
        // Reported counted from 1, the reverse of 'H': row 4, column 9 is sent as "5;10".
        std::snprintf(text, sizeof text, "\033[%llu;%lluR", static_cast<unsigned long long>(caret_row + 1),
                      static_cast<unsigned long long>(caret_column + 1));
        raise(reply, text);
      }
      break;
    case 'h':
      if (parameters[0] == 25) raise(caret_shown, "t");
      break;
    case 'l':
      if (parameters[0] == 25) raise(caret_shown, "f");
      break;
    case 'i': break;
    case 's': save_caret(); break;
    case 'u': restore_caret(); break;
    case '@': insert_cells(n); break;
    default: return false;
  }
  return true;
}

// Changes the attributes that later text is written with; cells already on the screen keep theirs.
// Colours are stored from 1 so that 0 can mean the default: 31 stores 2, which color_name calls
// "red", and 44 stores 5, "blue". Parameters 10 and 11 switch the charset, which 0 leaves alone.
// Numbers not listed change nothing.
void terminal_screen::apply_attribute(uint64_t p) {
  using namespace terminal_attribute;
  static constexpr struct {
    uint64_t on, off;
    uint32_t bit;
  } switches[] = {{1, 22, bold}, {2, 23, dim}, {4, 24, underline}, {5, 25, blink},
                  {7, 27, inverse}, {8, 28, invisible}, {9, 29, strikethrough}};
  for (const auto& s : switches) {
    if (p == s.on) attributes |= s.bit;
    if (p == s.off) attributes &= ~s.bit;
  }
  if (p == 0) attributes = 0;
  else if (p == 10 || p == 11) alternate_charset = p == 11;
  else if (p >= 30 && p <= 37) attributes = (attributes & ~foreground_mask) | uint32_t(p - 29) << foreground_shift;
  else if (p == 39) attributes &= ~foreground_mask;
  else if (p >= 40 && p <= 47) attributes = (attributes & ~background_mask) | uint32_t(p - 39) << background_shift;
  else if (p == 49) attributes &= ~background_mask;
}

// Erases from the caret to the end (0), from the start through the caret (1) or everything (2),
// and leaves the caret in place. The caret's own cell is erased in each case, hence the + 1 for
// the part to its left; other values do nothing.
void terminal_screen::erase_in_display(uint64_t how) {
  if (how == 0) {
    fill_cells(caret_row, caret_column, column_count);
    clear_rows(caret_row + 1, row_count);
  } else if (how == 1) {
    clear_rows(0, caret_row);
    fill_cells(caret_row, 0, caret_column + 1);
  } else if (how == 2) {
    clear_rows(0, row_count);
  }
}

void terminal_screen::erase_in_line(uint64_t how) {
  if (how == 0) fill_cells(caret_row, caret_column, column_count);
  else if (how == 1) fill_cells(caret_row, 0, caret_column + 1);
  else if (how == 2) fill_cells(caret_row, 0, column_count);
}

// Closes the gap from the right. In a row of 10 with the caret at 3 and n = 2, cells 5 to 9 move
// to 3 to 7, and 8 and 9 are blanked.
void terminal_screen::delete_cells(uint64_t n) {
  std::vector<terminal_cell>& cells = rows[caret_row]->cells;
  // At most the cells from the caret on, so the copy below starts no later than the row's end.
  n = std::min(n, column_count - caret_column);
  std::copy(cells.begin() + caret_column + n, cells.end(), cells.begin() + caret_column);
  fill_cells(caret_row, column_count - n, column_count);
}

void terminal_screen::insert_cells(uint64_t n) {
  std::vector<terminal_cell>& cells = rows[caret_row]->cells;
  n = std::min(n, column_count - caret_column);
  // Copied from the end backwards because source and target overlap to the right; a forward copy
  // would overwrite cells before reading them. In a row of 10 with the caret at 3 and n = 2, cells
  // 3 to 7 move to 5 to 9 and the old last two are lost.
  std::copy_backward(cells.begin() + caret_column, cells.end() - n, cells.end());
  fill_cells(caret_row, caret_column, caret_column + n);
}

// Repeats what stands left of the caret, through put_char, so the copies take the current
// attributes and wrap like typed text. In column 0 there is nothing to repeat.
void terminal_screen::repeat_left_cell(uint64_t n) {
  if (caret_column == 0) return;
  // Taken before the loop, since put_char changes the cells and the caret.
  uint32_t code_point = rows[caret_row]->cells[caret_column - 1].code_point;
  // Past a screenful, each further width of repeats leaves the same screen: only the rest counts.
  uint64_t cells = row_count * column_count;
  // On a screen of 24 × 80, 1920 cells, a count of 2005 becomes 1920 + 85 % 80 = 1925, which ends
  // in the same column.
  if (n > cells) n = cells + (n - cells) % column_count;
  while (n--) put_char(code_point);
}

}  // namespace html::behavior
