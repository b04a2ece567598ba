// The terminal's model: a grid of character cells with attributes, a caret and a saved caret,
// tab stops, and a writer that offers each byte to the escape-sequence interpreter, decodes
// the rest as UTF-8 and puts characters at the caret, wrapping and scrolling at once. It knows
// nothing of elements: its owner hears of changes through the callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace html::behavior {

struct terminal_cell {
  uint32_t code_point = 32;
  uint32_t attributes = 0;
  bool operator==(const terminal_cell&) const = default;
};

struct terminal_row {
  uint32_t dirty = 1;
  std::vector<terminal_cell> cells;
};

// Attribute bits of a cell; colours are numbers, 0 the default, 1 black … 8 white.
namespace terminal_attribute {
constexpr uint32_t bold = 0x1;
constexpr uint32_t dim = 0x2;
constexpr uint32_t underline = 0x4;
constexpr uint32_t blink = 0x8;
constexpr uint32_t inverse = 0x10;
constexpr uint32_t invisible = 0x20;
constexpr uint32_t strikethrough = 0x40;
constexpr int foreground_shift = 7;
constexpr int background_shift = 15;
constexpr uint32_t foreground_mask = 0xFFu << foreground_shift;
constexpr uint32_t background_mask = 0xFFu << background_shift;
inline uint32_t foreground(uint32_t a) { return (a & foreground_mask) >> foreground_shift; }
inline uint32_t background(uint32_t a) { return (a & background_mask) >> background_shift; }
}  // namespace terminal_attribute

// What the callback hears: caret moved (data the screen), cells changed (data &row_count),
// a reply to the host (data the zero-terminated text), the bell, the caret shown or hidden
// (data "t" or "f").
enum terminal_notification : int { caret_moved = 0, cells_changed = 1, reply = 2, bell = 3, caret_shown = 4 };

// The 31 bytes the line-drawing character set maps, and the characters they become.
extern const uint8_t terminal_line_drawing_sources[31];
extern const char16_t terminal_line_drawing[31];

class terminal_screen {
public:
  using callback_fn = void (*)(int kind, terminal_screen* screen, const void* data, void* user);

  // Parameters past this are read as this: a count that large is cut by every action anyway.
  static constexpr uint64_t parameter_limit = 0xFFFFFFFFu;
  static constexpr size_t max_parameters = 8;

  uint64_t caret_row = 0, caret_column = 0;
  uint64_t saved_row = 0, saved_column = 0;
  uint32_t attributes = 0, saved_attributes = 0;
  bool dirty = false;
  bool alternate_charset = false;
  bool ignore_sequence = false;
  uint64_t row_count = 0, column_count = 0;
  std::vector<std::unique_ptr<terminal_row>> rows;
  terminal_row tab_stops;
  callback_fn callback = nullptr;
  void* user = nullptr;
  const char16_t* line_drawing = terminal_line_drawing;
  int32_t utf8_code_point = 0, utf8_length = 0, utf8_next = 0;
  uint64_t parameters[max_parameters] = {};
  uint64_t parameter_count = 0;
  uint64_t number = 0;
  uint32_t state = 0;

  // Cells from … min(to, column_count) - 1 of the row made blank.
  void fill_cells(uint64_t row, uint64_t from, uint64_t to);
  void clear_rows(uint64_t first, uint64_t count);
  // n lines (at most row_count - top) taken out at top and put back blank at the bottom, or
  // the other way round.
  void scroll_up(uint64_t top, uint64_t n);
  void scroll_down(uint64_t top, uint64_t n);
  void put_char(uint32_t code_point);
  // Bytes up to length, or up to the first zero byte when length is 0.
  void write(const uint8_t* bytes, size_t length);
  void notify(bool cells_changed, bool caret_moved);
  // False, with nothing changed, for a count of 1 or less or when memory runs out.
  bool resize(uint64_t new_rows, uint64_t new_columns);
  void reset();

  // The escape-sequence interpreter: true when it took the byte.
  bool interpret(uint8_t byte);

  const terminal_cell& cell(uint64_t row, uint64_t column) const { return rows[row]->cells[column]; }

private:
  void raise(int kind, const void* data) {
    if (callback) callback(kind, this, data, user);
  }
  void mark_rows_dirty(uint64_t from);
  void put_decoded(uint8_t byte);
  void clear_sequence();
  void finish();
  void store_number();
  uint64_t count_parameter() const { return parameters[0] ? parameters[0] : 1; }
  bool escape_byte(uint8_t byte);
  bool sequence_byte(uint8_t byte);
  bool perform_final(uint8_t final);
  void apply_attribute(uint64_t p);
  void erase_in_display(uint64_t how);
  void erase_in_line(uint64_t how);
  void delete_cells(uint64_t n);
  void insert_cells(uint64_t n);
  void repeat_left_cell(uint64_t n);
  void next_tab_stop();
  void previous_tab_stop();
  bool is_tab_stop(uint64_t column) const { return tab_stops.cells[column].code_point == '*'; }
  void save_caret();
  void restore_caret();
};

}  // namespace html::behavior
