// libvterm's screen layer as the terminal's oracle: a screen of the same size fed the same
// bytes, read back as cells in the terminal screen's own terms (code point, attribute bits
// with colour numbers) so that the two compare cell by cell. Dim and invisible are not kept
// by libvterm and never appear here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "html/behaviors/terminal_screen.h"

struct VTerm;
struct VTermScreen;

namespace terminal_test {

class vterm_oracle {
public:
  vterm_oracle(int rows, int columns);
  ~vterm_oracle();
  vterm_oracle(const vterm_oracle&) = delete;
  vterm_oracle& operator=(const vterm_oracle&) = delete;

  void write(std::string_view bytes);
  void resize(int rows, int columns);
  html::behavior::terminal_cell cell(int row, int column) const;
  int caret_row() const;
  int caret_column() const;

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
std::string screen_difference(const html::behavior::terminal_screen& screen, const vterm_oracle& oracle);

}  // namespace terminal_test
