// libvterm's screen layer as the terminal's oracle: a screen of the same size fed the same
// bytes, read back as cells in the terminal screen's own terms (code point, attribute bits
// with colour numbers) so that the two compare cell by cell. Dim and invisible are not kept
// by libvterm and never appear here. Header-only, for the tests, the fuzz target and the
// benchmark that link libvterm.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <vterm.h>

#include "html/behaviors/terminal_screen.h"

namespace terminal_test {

// Colour numbers: libvterm's palette index 0 … 7 is 1 … 8, its default 0; brighter or
// direct colours, which the screen never sets, read as 0xFF.
inline uint32_t vterm_colour_number(const VTermColor& c, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0;
  if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 7) return 0xFF;
  return c.indexed.idx + 1u;
}

class vterm_oracle {
public:
  vterm_oracle(int rows, int columns) : vt_(vterm_new(rows, columns)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~vterm_oracle() { vterm_free(vt_); }
  vterm_oracle(const vterm_oracle&) = delete;
  vterm_oracle& operator=(const vterm_oracle&) = delete;

  void write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

  html::behavior::terminal_cell cell(int row, int column) const {
    namespace ta = html::behavior::terminal_attribute;
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
    uint32_t a = (c.attrs.bold ? ta::bold : 0) | (c.attrs.underline ? ta::underline : 0) | (c.attrs.blink ? ta::blink : 0) |
                 (c.attrs.reverse ? ta::inverse : 0) | (c.attrs.strike ? ta::strikethrough : 0);
    a |= vterm_colour_number(c.fg, true) << ta::foreground_shift | vterm_colour_number(c.bg, false) << ta::background_shift;
    return {c.chars[0] ? c.chars[0] : 32u, a};
  }
  VTermPos caret() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }

private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// The attribute bits both sides keep.
constexpr uint32_t compared_attributes =
    html::behavior::terminal_attribute::bold | html::behavior::terminal_attribute::underline |
    html::behavior::terminal_attribute::blink | html::behavior::terminal_attribute::inverse |
    html::behavior::terminal_attribute::strikethrough | html::behavior::terminal_attribute::foreground_mask |
    html::behavior::terminal_attribute::background_mask;

// The first cell where the screens differ, then the caret, as text; empty when they agree.
inline std::string screen_difference(const html::behavior::terminal_screen& screen, const vterm_oracle& oracle) {
  for (uint64_t row = 0; row < screen.row_count; ++row)
    for (uint64_t column = 0; column < screen.column_count; ++column) {
      html::behavior::terminal_cell ours = screen.cell(row, column), theirs = oracle.cell(int(row), int(column));
      ours.attributes &= compared_attributes;
      if (ours != theirs)
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": ours U+" + std::to_string(ours.code_point) +
               " attributes " + std::to_string(ours.attributes) + ", libvterm U+" + std::to_string(theirs.code_point) +
               " attributes " + std::to_string(theirs.attributes);
    }
  VTermPos p = oracle.caret();
  if (int(screen.caret_row) != p.row || int(screen.caret_column) != p.col)
    return "caret: ours " + std::to_string(screen.caret_row) + "," + std::to_string(screen.caret_column) + ", libvterm " +
           std::to_string(p.row) + "," + std::to_string(p.col);
  return {};
}

}  // namespace terminal_test
