// libvterm's screen layer behind the terminal oracle's interface.
#include "vterm_oracle.h"

#include <vterm.h>

namespace terminal_test {

namespace {

namespace vterm_attr = html::behavior::terminal_attribute;

// Colour numbers: libvterm's palette index 0 … 7 is 1 … 8, its default 0; brighter or
// direct colours, which the screen never sets, read as 0xFF.
uint32_t colour_number(const VTermColor& c, bool foreground) {
  // The default is a flag beside the colour's type in libvterm, so it is tested first; otherwise a
  // default colour would be taken for the indexed or direct colour it also carries.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0;
  if (!VTERM_COLOR_IS_INDEXED(&c) || c.indexed.idx > 7) return 0xFF;
  // The shift by one keeps 0 free for the default, so palette index 1 reads as 2.
  return c.indexed.idx + 1u;
}

}  // namespace

vterm_oracle::vterm_oracle(int rows, int columns) : vt_(vterm_new(rows, columns)) {
  // UTF-8 is switched on before any input, as libvterm would otherwise take the bytes by its 8-bit
  // character sets.
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // The screen layer needs a reset before first use; the 1 asks for a hard one.
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it, so screen_ needs no release.
vterm_oracle::~vterm_oracle() { vterm_free(vt_); }

void vterm_oracle::write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

void vterm_oracle::resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }

html::behavior::terminal_cell vterm_oracle::cell(int row, int column) const {
  VTermScreenCell c{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
  uint32_t a = (c.attrs.bold ? vterm_attr::bold : 0) | (c.attrs.underline ? vterm_attr::underline : 0) |
               (c.attrs.blink ? vterm_attr::blink : 0) | (c.attrs.reverse ? vterm_attr::inverse : 0) |
               (c.attrs.strike ? vterm_attr::strikethrough : 0);
  // Each colour number is moved to its own field, so both fit beside the attribute bits.
  a |= colour_number(c.fg, true) << vterm_attr::foreground_shift | colour_number(c.bg, false) << vterm_attr::background_shift;
  // A cell never written has code point 0 in libvterm and is read as a space. Only the first code
  // point counts; combining marks after it are dropped.
  return {c.chars[0] ? c.chars[0] : 32u, a};
}

int vterm_oracle::caret_row() const {
  VTermPos p;
  // The caret is kept by the state layer, below the screen layer that holds the cells.
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.row;
}

int vterm_oracle::caret_column() const {
  VTermPos p;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
  return p.col;
}

std::string screen_difference(const html::behavior::terminal_screen& screen, const vterm_oracle& oracle) {
  for (uint64_t row = 0; row < screen.row_count; ++row)
    for (uint64_t column = 0; column < screen.column_count; ++column) {
      html::behavior::terminal_cell ours = screen.cell(row, column), theirs = oracle.cell(int(row), int(column));
      // Bits that libvterm doesn't keep are cleared on our side alone, since the oracle's cells
      // never contain them.
      ours.attributes &= compared_attributes;
      if (ours != theirs)
        return "cell " + std::to_string(row) + "," + std::to_string(column) + ": ours U+" + std::to_string(ours.code_point) +
               " attributes " + std::to_string(ours.attributes) + ", libvterm U+" + std::to_string(theirs.code_point) +
               " attributes " + std::to_string(theirs.attributes);
    }
  // Reached only when all cells agree, so a caret message means that the contents are equal.
  if (int(screen.caret_row) != oracle.caret_row() || int(screen.caret_column) != oracle.caret_column())
    return "caret: ours " + std::to_string(screen.caret_row) + "," + std::to_string(screen.caret_column) + ", libvterm " +
           std::to_string(oracle.caret_row()) + "," + std::to_string(oracle.caret_column());
  return {};
}

}  // namespace terminal_test
