// The terminal's cell grid: blanking, scrolling by rotating row buffers, putting characters
// with an immediate wrap, resizing, resetting, and the writer with its UTF-8 decoder. Bytes
// that do not form a scalar value become U+FFFD, and a byte that breaks a sequence starts
// decoding again, so no text is lost to it.
#include "html/behaviors/terminal_screen.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace html::behavior {

namespace {

constexpr uint32_t replacement_character = 0xFFFD;

// The smallest value each sequence length may carry; below it the form is over-long.
constexpr int32_t utf8_least[5] = {0, 0, 0x80, 0x800, 0x10000};

// A four-byte form carries 21 bits, up to 0x1FFFFF, so the upper bound is needed as well as the
// surrogate gap.
bool is_scalar_value(int32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

void blank_cells(std::vector<terminal_cell>& cells, size_t from, size_t to) {
  std::fill(cells.begin() + from, cells.begin() + to, terminal_cell{});
}

}  // namespace

void terminal_screen::fill_cells(uint64_t row, uint64_t from, uint64_t to) {
  terminal_row& r = *rows[row];
  // A to past the last column is cut, so callers may pass a large number for "to the end"; the row
  // index is not checked. An empty range changes no cell but still marks the row dirty.
  to = std::min(to, column_count);
  if (from < to) blank_cells(r.cells, from, to);
  r.dirty = 1;
  dirty = true;
}

void terminal_screen::clear_rows(uint64_t first, uint64_t count) {
  // Comparing row - first with count avoids the sum first + count, which could wrap for a huge
  // count.
  for (uint64_t row = first; row < row_count && row - first < count; ++row) fill_cells(row, 0, column_count);
}

void terminal_screen::mark_rows_dirty(uint64_t from) {
  for (uint64_t row = from; row < row_count; ++row) rows[row]->dirty = 1;
  dirty = true;
}

void terminal_screen::scroll_up(uint64_t top, uint64_t n) {
  if (top >= row_count) return;
  n = std::min(n, row_count - top);
  if (n == 0) return;
  // Only the row pointers move, and the buffers taken out at top are reused at the bottom. With 5
  // rows, top 1 and n 2, the order 0 1 2 3 4 becomes 0 3 4 1 2, and the last two are then blanked.
  std::rotate(rows.begin() + top, rows.begin() + top + n, rows.end());
  for (uint64_t row = row_count - n; row < row_count; ++row) blank_cells(rows[row]->cells, 0, column_count);
  // Every row from top down now shows another buffer, so all of them need painting, not just the
  // blanked ones.
  mark_rows_dirty(top);
}

void terminal_screen::scroll_down(uint64_t top, uint64_t n) {
  if (top >= row_count) return;
  n = std::min(n, row_count - top);
  if (n == 0) return;
  // The last n buffers come round to top: with 5 rows, top 1 and n 2, the order becomes 0 3 4 1 2,
  // and rows 1 and 2 are blanked.
  std::rotate(rows.begin() + top, rows.end() - n, rows.end());
  for (uint64_t row = top; row < top + n; ++row) blank_cells(rows[row]->cells, 0, column_count);
  mark_rows_dirty(top);
}

void terminal_screen::put_char(uint32_t code_point) {
  // Needs a grid of at least one row, since row_count - 1 would wrap at 0. The column is used as
  // it stands and must be below column_count.
  terminal_row& r = *rows[std::min(caret_row, row_count - 1)];
  r.cells[caret_column] = {code_point, attributes};
  r.dirty = 1;
  dirty = true;
  // The wrap happens at once: after a character in column 79 of 80 the caret is already at column
  // 0 of the next row, so it never rests past the edge.
  if (++caret_column < column_count) return;
  caret_column = 0;
  if (++caret_row < row_count) return;
  caret_row = row_count - 1;
  scroll_up(0, 1);
}

void terminal_screen::put_decoded(uint8_t byte) {
  if (utf8_length) {
    if ((byte & 0xC0) == 0x80) {
      utf8_code_point = (utf8_code_point << 6) | (byte & 0x3F);
      // utf8_next is the place of the byte awaited, counted from 1. For E2 82 AC the length is 3:
      // 82 arrives as byte 2 and returns, AC as byte 3 completes 0x20AC.
      if (utf8_next++ < utf8_length) return;
      int32_t cp = utf8_code_point;
      // The least value refuses over-long forms: C0 80 decodes to 0, below 0x80, and becomes
      // U+FFFD.
      bool valid = cp >= utf8_least[utf8_length] && is_scalar_value(cp);
      utf8_length = 0;
      put_char(valid ? uint32_t(cp) : replacement_character);
      return;
    }
    // The sequence is broken: it counts as one bad character, and the byte starts afresh.
    utf8_length = 0;
    put_char(replacement_character);
  }
  if (byte < 0x80) return put_char(byte);
  // Length 0 is left for a continuation byte with no sequence open and for F8 and above.
  int length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 0;
  if (!length) return put_char(replacement_character);
  utf8_length = length;
  utf8_next = 2;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
  utf8_code_point = byte & (0x7F >> length);
}

void terminal_screen::write(const uint8_t* bytes, size_t length) {
  // With length 0 the bytes must be zero-terminated, even when the caller means an empty text.
  if (!length) length = std::strlen(reinterpret_cast<const char*>(bytes));
  uint64_t row = caret_row, column = caret_column;
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = bytes[i];
    if (interpret(byte)) continue;
    if (alternate_charset) {
      // In this mode bytes skip the UTF-8 decoder: each one is a character by itself, mapped when
      // it is among the sources.
      const uint8_t* match = std::find(std::begin(terminal_line_drawing_sources), std::end(terminal_line_drawing_sources), byte);
      put_char(match == std::end(terminal_line_drawing_sources) ? byte : line_drawing[match - terminal_line_drawing_sources]);
    } else {
      put_decoded(byte);
    }
  }
  notify(dirty, row != caret_row || column != caret_column);
}

void terminal_screen::notify(bool cells, bool caret) {
  if (cells) raise(cells_changed, &row_count);
  if (caret) raise(caret_moved, this);
}

bool terminal_screen::resize(uint64_t new_rows, uint64_t new_columns) {
  if (new_rows <= 1 || new_columns <= 1) return false;
  try {
    // Everything is built aside first, so that running out of memory leaves the screen whole.
    std::vector<std::unique_ptr<terminal_row>> table(new_rows);
    for (uint64_t row = 0; row < new_rows; ++row) {
      table[row] = std::make_unique<terminal_row>();
      std::vector<terminal_cell>& cells = table[row]->cells;
      // Copied rather than moved, so the old rows are still intact if a later allocation throws.
      // Rows and columns are kept from the top left; what lies beyond the new size is dropped.
      if (row < row_count) cells = rows[row]->cells;
      cells.resize(new_columns);
    }
    std::vector<terminal_cell> stops(new_columns);
    // Stops set earlier are replaced by the default ones: for 20 columns they fall at 0, 8, 16 and
    // 19.
    for (uint64_t column = 0; column < new_columns; column += 8) stops[column].code_point = '*';
    stops[new_columns - 1].code_point = '*';
    // From here on nothing allocates, so the new grid and its tab stops are taken together.
    rows = std::move(table);
    tab_stops.cells = std::move(stops);
  } catch (const std::bad_alloc&) {
    return false;
  }
  row_count = new_rows;
  column_count = new_columns;
  caret_row = std::min(caret_row, row_count - 1);
  caret_column = std::min(caret_column, column_count - 1);
  mark_rows_dirty(0);
  notify(true, true);
  return true;
}

void terminal_screen::reset() {
  alternate_charset = false;
  caret_row = caret_column = saved_row = saved_column = 0;
  clear_sequence();
  attributes = saved_attributes = 0;
  // A half-read UTF-8 sequence is forgotten, or the next byte written would be taken as its
  // continuation.
  utf8_code_point = utf8_length = utf8_next = 0;
  clear_rows(0, row_count);
  raise(caret_shown, "t");
  notify(true, true);
}

}  // namespace html::behavior
