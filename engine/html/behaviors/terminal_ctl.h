// The "terminal" behavior: bytes written from script go through the terminal screen and its
// interpreter into a character grid, which the control mirrors into its element as one TEXT
// child per row, the runs of equal attributes carrying named character marks ("bold", "red",
// "background-blue" …) for style sheets to style. It draws a blinking block caret while
// focused, raises "change", "statechange" and "bell", and sizes itself from "rows" and
// "columns" or, without "columns", from its width.
#pragma once

#include <cstdint>
#include <memory>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/terminal_screen.h"
#include "tool/text/string.h"

namespace html::behavior {

class terminal_ctl : public ctl {
public:
  static constexpr int32_t not_given = int32_t(0x80000000);
  // Counts past this are cut to it: a screen of 3000 × 3000 cells is already 72 MB.
  static constexpr int32_t largest_count = 3000;
  static constexpr uint64_t caret_timer = 1;
  static constexpr uint32_t caret_blink_ms = 500;
  enum caret_phase : int32_t { no_caret = not_given, caret_black = 1, caret_white = 2 };

  terminal_ctl() { subscriptions = 0xFFFFFFFF; }

  tool::string get_name() const override { return tool::string("terminal"); }
  int get_type() const override { return 40; }
  bool attach(view* v, element* e) override;
  void detach(view* v, element* e) override;
  bool on_timer(view* v, element* e, uint64_t key, uint32_t kind) override;
  void on_size(view* v, element* e) override;
  bool wants_size_notification(view*, element*) override { return true; }
  bool get_intrinsic_width(view* v, element* e, int& out) override;
  bool get_intrinsic_height(view* v, element* e, int& out) override;
  bool draw_foreground(view* v, gool::graphics* gx, element* e, gool::point origin) override;
  bool set_value(view*, element*, const tool::value&) override { return true; }
  bool get_value(view*, element*, tool::value&) override { return true; }
  bool on_focus(view* v, element* e, event& ev) override;
  void* get_passport(view* v, element* e) override;

  // The decimal integer that starts the attribute's text; not_given when there is none.
  static int32_t read_int_attribute(const element* e, const char* name);
  // "black" … "white" for colour numbers 1 … 8; null for the default and anything else.
  static const char* color_name(uint32_t number);
  // The mark names of a run of cells with these attributes, in the order they are added.
  static tool::array<tool::string> mark_names(uint32_t attributes);

  bool accepts_ime(element* e);

  // What scripts call; each is false when the control has no screen.
  bool write(tool::bytes data);
  bool resize(int64_t new_rows, int64_t new_columns);
  bool clear();
  bool move_caret(int64_t row, int64_t column);
  // The cells from the column to the end of the row (before the first code point 0) as UTF-8,
  // cut to whole code points within length bytes; false outside the screen.
  bool read(int64_t row, int64_t column, int64_t length, tool::string& out) const;

  void on_screen_event(int kind);
  void render();
  void apply_caret_update();
  void update_caret(bool focused);
  gool::rect caret_rect();

  std::unique_ptr<terminal_screen> screen;
  int32_t rows = not_given, columns = not_given;
  int32_t caret_row = not_given, caret_column = not_given;
  bool caret_update_pending = false;
  bool render_pending = false;
  int32_t caret_state = no_caret;

private:
  // Queues the member on the view's thread unless one is queued already.
  void queue(bool terminal_ctl::*pending, void (terminal_ctl::*task)());
  void refresh_caret();
  int ch_width_px();
  // Row i's text node when the element has it as the control made it; null otherwise (and
  // children from i on that the control did not make are gone).
  node* kept_row_text(size_t i);
  // A new TEXT child at the end holding the units; its text node.
  node* add_row(tool::wchars units);
  void apply_row_marks(node* text, const terminal_row& row);

  view* view_ = nullptr;
  element* element_ = nullptr;
};

class terminal_ctl_factory : public ctl_factory {
public:
  using ctl_factory::ctl_factory;
  tool::handle<ctl> create(element*) override { return new terminal_ctl(); }
};

// The maker of the "terminal" row.
void register_terminal_behavior(const char* name);

}  // namespace html::behavior
