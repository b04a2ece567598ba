// The terminal control: its screen made at attach and sized from the attributes or the width,
// the screen's notifications turned into queued render and caret tasks (at most one of each
// waiting), the rows mirrored into TEXT children with marks, and the blinking caret.
#include "html/behaviors/terminal_ctl.h"

#include <algorithm>
#include <cmath>

#include "gool/font.h"
#include "gool/graphics.h"
#include "html/behaviors/behavior_events.h"
#include "html/dom/bookmark.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/char_mark_ranges.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/view/event_behavior.h"
#include "html/view/event_focus.h"
#include "html/view/mutation_scope.h"
#include "html/view/view.h"
#include "tool/text/ascii.h"

namespace html::behavior {

namespace {

// The counts attach gives a new screen where an attribute is absent. They are not written back to
// the members, so on_size and the intrinsic sizes can still tell that nothing was given.
constexpr int32_t terminal_default_rows = 24, terminal_default_columns = 80;
// Sized by its width, a terminal keeps this many rows of output.
constexpr int32_t width_sized_rows = 512;
// The least on_size gives a narrow element: at 8 pixels a column, 200 pixels would hold 25, and
// the screen gets 40.
constexpr int32_t fewest_width_columns = 40;

// Takes 64 bits so that a count from script is cut before it is narrowed, never wrapped: -5
// becomes 0 and 5000 becomes 3000.
int32_t limited_count(int64_t n) { return int32_t(std::clamp<int64_t>(n, 0, terminal_ctl::largest_count)); }

// The user pointer is the control that attach stored in the screen. The data that comes with a
// notification is dropped here, so on_screen_event learns the kind alone.
void screen_callback(int kind, terminal_screen*, const void*, void* user) {
  static_cast<terminal_ctl*>(user)->on_screen_event(kind);
}

// A space that carries attributes is not blank: a row of spaces on a blue background still counts
// as output when render looks for the last row to show. Neither is a cell of code point 0.
bool is_blank_cell(const terminal_cell& c) { return c.code_point == 32 && c.attributes == 0; }

// A cell's code point as text: U+FFFD where it has no UTF-16 or UTF-8 form.
uint32_t scalar(uint32_t cp) { return cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? 0xFFFD : cp; }

// Two units above U+FFFF.
void append_utf16(tool::array<char16_t>& out, uint32_t cp) {
  cp = scalar(cp);
  if (cp < 0x10000) {
    out.push(char16_t(cp));
    return;
  }
  // The 20 bits left after the subtraction are split in halves of ten. U+1F600 leaves 0xF600,
  // whose high part 0x3D gives 0xD83D and whose low part 0x200 gives 0xDE00.
  cp -= 0x10000;
  out.push(char16_t(0xD800 + (cp >> 10)));
  out.push(char16_t(0xDC00 + (cp & 0x3FF)));
}

// Has to agree with append_utf16 for each code point, since caret_rect and apply_row_marks use it
// to find places in text that append_utf16 built.
int utf16_length(uint32_t cp) { return scalar(cp) > 0xFFFF ? 2 : 1; }

// Measures after the same replacement append_utf8 makes, so read can test the room before it
// appends: a lone surrogate counts as the three bytes of U+FFFD.
int utf8_length(uint32_t cp) {
  cp = scalar(cp);
  return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void append_utf8(tool::string& out, uint32_t cp) {
  cp = scalar(cp);
  char b[4];
  int n = utf8_length(cp);
  if (n == 1) {
    b[0] = char(cp);
  } else {
    // Fills from the last byte back, six bits at a time, which leaves in cp just the bits for the
    // lead byte. U+20AC gives 0xAC, then 0x82, and leaves 2.
    for (int i = n - 1; i > 0; --i, cp >>= 6) b[i] = char(0x80 | (cp & 0x3F));
    // Shifting 0xF00 by the length puts the lead byte's marker in the low eight bits: 0xC0 for two
    // bytes, 0xE0 for three, 0xF0 for four. The cast drops the bits above.
    b[0] = char((0xF00 >> n) | cp);
  }
  out.append(tool::chars(b, size_t(n)));
}

}  // namespace

// Reads a sign and digits and ignores what follows: "12px" is 12 and "-5" is -5, while "px", " 12"
// and a lone "-" are not_given. The smallest result is -2147483647, one above not_given, so no
// number can be mistaken for a missing attribute.
int32_t terminal_ctl::read_int_attribute(const element* e, const char* name) {
  tool::ustring text;
  if (!e->attributes.try_get(attribute_id_of_cstr(name), text)) return not_given;
  tool::wchars s = text.to_slice();
  size_t i = 0;
  // Either sign is stepped over, but only '-' makes the number negative. The increment sits in the
  // last operand, so it runs just when a sign was found.
  bool negative = i < s.length && (s[i] == '-' || s[i] == '+') && s[i++] == '-';
  if (i == s.length || !tool::ascii::is_digit(s[i])) return not_given;
  int64_t n = 0;
  // Cutting at every digit keeps the next multiplication far inside 64 bits, however long the run
  // of digits is.
  for (; i < s.length && tool::ascii::is_digit(s[i]); ++i) n = std::min<int64_t>(n * 10 + (s[i] - '0'), INT32_MAX);
  return int32_t(negative ? -n : n);
}

// Number 0 is the default colour and has no name. The caller then adds no mark, or in inverse puts
// black or white in its place.
const char* terminal_ctl::color_name(uint32_t number) {
  static const char* const names[] = {"black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"};
  return number >= 1 && number <= 8 ? names[number - 1] : nullptr;
}

tool::array<tool::string> terminal_ctl::mark_names(uint32_t a) {
  namespace ta = terminal_attribute;
  static constexpr struct {
    uint32_t bit;
    const char* name;
  } flags[] = {{ta::blink, "blink"}, {ta::bold, "bold"}, {ta::dim, "dim"}, {ta::invisible, "invisible"},
               {ta::underline, "underline"}, {ta::strikethrough, "strikethrough"}};
  tool::array<tool::string> out;
  for (const auto& f : flags)
    if (a & f.bit) out.push(tool::string(f.name));
  const char* fg = color_name(ta::foreground(a));
  const char* bg = color_name(ta::background(a));
  // Inverse swaps the two colours, and defaults must be named because a swap of two absent marks
  // would show nothing. Red on the default background gives "inverse", "black" and
  // "background-red".
  if (a & ta::inverse) {
    out.push(tool::string("inverse"));
    out.push(tool::string(bg ? bg : "black"));
    out.push(tool::string("background-") + tool::chars(fg ? fg : "white"));
  } else {
    if (bg) out.push(tool::string("background-") + tool::chars(bg));
    if (fg) out.push(tool::string(fg));
  }
  return out;
}

// Succeeds even when no screen comes of it, because a count is zero or the screen refuses the
// size. The control then stays attached with a null screen, which the script calls answer with
// false and the drawing and rendering methods test for.
bool terminal_ctl::attach(view* v, element* e) {
  view_ = v;
  element_ = e;
  rows = read_int_attribute(e, "rows");
  columns = read_int_attribute(e, "columns");
  // Only these local counts are defaulted and cut; the members keep what the attributes said.
  int32_t r = limited_count(rows == not_given ? terminal_default_rows : rows);
  int32_t c = limited_count(columns == not_given ? terminal_default_columns : columns);
  if (r == 0 || c == 0) return true;
  auto made = std::make_unique<terminal_screen>();
  // The callback is in place before the first resize, so whatever the screen reports from then on
  // finds its control.
  made->callback = screen_callback;
  made->user = this;
  screen = std::move(made);
  if (!screen->resize(uint64_t(r), uint64_t(c))) screen.reset();
  return true;
}

// Clearing view_ also disarms tasks still waiting: queue's callback compares the view before it
// runs the member, and finds no match after this.
void terminal_ctl::detach(view* v, element* e) {
  if (v && e) v->kill_element_timer(e, caret_timer, view::view_timer_kind);
  screen.reset();
  view_ = nullptr;
  element_ = nullptr;
}

int terminal_ctl::ch_width_px() {
  tool::handle<gool::font> f = view_ && element_ ? view_->get_font(element_->get_style(view_)) : nullptr;
  // Whole pixels, rounded up so that the columns fit where advances are fractional; a "ch" of
  // nothing still counts as a pixel.
  return f ? std::max(1, int(std::ceil(f->ch_width()))) : 1;
}

bool terminal_ctl::get_intrinsic_width(view*, element*, int& out) {
  if (columns == not_given) return false;
  // With 80 columns and an advance of 7.2 pixels this is 80 × 8 = 640.
  out = columns * ch_width_px();
  return true;
}

bool terminal_ctl::get_intrinsic_height(view* v, element* e, int& out) {
  // Without "rows" the content decides.
  tool::handle<gool::font> f = v && rows != not_given ? v->get_font(e->get_style(v)) : nullptr;
  if (!f) return false;
  out = std::max(rows, 0) * (f->ascent + f->descent);
  return true;
}

// Fits the column count to the width when no count was given. A "columns" attribute or an earlier
// resize from script sets the member and turns this off.
void terminal_ctl::on_size(view* v, element* e) {
  if (columns != not_given || !screen) return;
  int width = e->content_box(v, 0).width();
  // 900 pixels at 8 a column give 112 columns; the clamp holds the result within 40 and 3000.
  int32_t fitting = std::clamp(width / ch_width_px(), fewest_width_columns, largest_count);
  // A change of height alone ends here, so it does not resize the screen.
  if (uint64_t(fitting) == screen->column_count) return;
  int32_t height = rows == not_given ? width_sized_rows : std::min(rows, largest_count);
  screen->resize(uint64_t(std::max(height, 0)), uint64_t(fitting));
}

// caret_row stays not_given until apply_caret_update has run once, so a terminal whose screen has
// not yet reported a caret asks for no text input.
bool terminal_ctl::accepts_ime(element* e) {
  return caret_row != not_given && e->has_state(state::focus) && !is_readonly(e) &&
         !e->attributes.has(attribute_id_of_cstr("noime"));
}

// Losing and gaining focus stop and start the caret through update_caret. A focus request aimed at
// something inside the terminal, such as a row, is redirected to the terminal itself, so that the
// state the caret depends on is set on this element.
bool terminal_ctl::on_focus(view* v, element* e, event& ev) {
  auto& focus = static_cast<event_focus&>(ev);
  switch (ev.get_code()) {
    case event_focus::focus_out:
    case event_focus::focus_blur:
      update_caret(false);
      return false;
    case event_focus::focus_in:
    case event_focus::focus_got:
      focus.wants_text_input = accepts_ime(e) ? 1 : 0;
      update_caret(true);
      return false;
    case event_focus::focus_request:
      if (!ev.target || ev.target.ptr() == e || !ev.target->is_inside(e, false)) return false;
      ev.target = e;
      return true;
    default: return false;
  }
}

// Flips the caret between white and black at each tick. Once focus is lost or the element has
// become read-only, the phase falls back to no_caret and the result is false.
bool terminal_ctl::on_timer(view* v, element* e, uint64_t key, uint32_t kind) {
  if (key != caret_timer || kind != view::view_timer_kind) return false;
  bool blinking = caret_row != not_given && e->has_state(state::focus) && !is_readonly(e);
  caret_state = !blinking ? no_caret : caret_state == caret_black ? caret_white : caret_black;
  refresh_caret();
  return blinking;
}

// Chooses the phase and the timer for a change of focus. An editable, focused terminal with a
// known caret starts white and blinks; one that is read-only or has no caret yet gets the black
// phase without a timer being started here. The repaint comes last so that it shows the new phase.
void terminal_ctl::update_caret(bool focused) {
  if (!view_ || !element_) return;
  if (!focused) {
    caret_state = no_caret;
    view_->kill_element_timer(element_, caret_timer, view::view_timer_kind);
  } else if (caret_row == not_given || !element_->has_state(state::focus) || is_readonly(element_)) {
    caret_state = caret_black;
  } else {
    caret_state = caret_white;
    view_->set_element_timer(element_, caret_blink_ms, caret_timer, view::view_timer_kind);
  }
  refresh_caret();
}

void terminal_ctl::refresh_caret() {
  if (view_ && element_) view_->refresh_element_area(element_, caret_rect());
}

// Finds the caret through the rendered text, not from column times width, so it follows the real
// layout of the row. It is empty while the caret's row has no TEXT child, as when the caret stands
// below the rows render shows.
gool::rect terminal_ctl::caret_rect() {
  if (!screen || !element_ || !view_ || caret_row == not_given || size_t(caret_row) >= element_->children.length())
    return {};
  node* row = element_->children[caret_row].ptr();
  node* text = row->get_first_child();
  if (!text || !text->is_text() || uint64_t(caret_row) >= screen->row_count) return {};
  int32_t offset = 0;
  uint64_t end = std::min<uint64_t>(uint64_t(caret_column), screen->column_count);
  // Columns are cells but bookmark positions are UTF-16 units. With "a", U+1F600 and "b" before
  // the caret, column 3 becomes offset 1 + 2 + 1 = 4.
  for (uint64_t c = 0; c < end; ++c) offset += utf16_length(screen->cell(uint64_t(caret_row), c).code_point);
  bookmark at;
  at.target = text;
  at.pos = offset;
  gool::rect r = at.caret_rect(view_);
  if (r.is_empty()) return {};
  gool::rect box = element_->border_box(view_, 4);
  // Made relative to the element's border box, because draw_foreground adds its own origin to the
  // result.
  r.offset(-box.left, -box.top);
  return r;
}

// Paints the block over the text in the current phase's colour. The result is false whether or not
// anything was drawn.
bool terminal_ctl::draw_foreground(view*, gool::graphics* gx, element*, gool::point origin) {
  if (caret_state != caret_black && caret_state != caret_white) return false;
  gool::rect r = caret_rect();
  r.offset(origin.x, origin.y);
  if (!r.is_empty()) gx->fill_rect_color(r, caret_state == caret_black ? 0xFF000000u : 0xFFFFFFFFu);
  return false;
}

// Collapses a burst of notifications into one task. The pending member is the guard: while it is
// set, further calls return at once, so a write that changes a thousand cells leads to one render.
void terminal_ctl::queue(bool terminal_ctl::*pending, void (terminal_ctl::*task)()) {
  if (this->*pending || !view_) return;
  this->*pending = true;
  tool::weak_handle<view> weak_view(view_);
  // The task holds the control strongly, so the pending flag can still be written when it runs,
  // but the view only weakly, so a waiting task does not keep a closed view alive.
  tool::handle<terminal_ctl> self(this);
  view_->post_callback([weak_view, self, pending, task] {
    // Cleared before the task and even when the task is skipped. A notification raised while the
    // task runs can therefore queue the next one, and a skipped task does not block later ones.
    self.ptr()->*pending = false;
    if (tool::handle<view> alive = weak_view.lock(); alive && self->view_ == alive.ptr()) (self.ptr()->*task)();
  });
}

// Called from inside the screen's work, so changes to cells and caret are only queued and the
// element is not touched in the middle of a write. Bells are not merged: each one posts its own
// event.
void terminal_ctl::on_screen_event(int kind) {
  switch (kind) {
    case caret_moved: queue(&terminal_ctl::caret_update_pending, &terminal_ctl::apply_caret_update); break;
    case cells_changed: queue(&terminal_ctl::render_pending, &terminal_ctl::render); break;
    case bell:
      if (view_ && element_) {
        event_behavior ev(element_, event_behavior::type_custom);
        ev.set_source(element_);
        ev.behavior_name = u"bell";
        view_->post_event(ev, true);
      }
      break;
    default: break;  // replies and caret visibility reach no host here
  }
}

// Meant to be called for rising i, as render does. When child i is not a TEXT element starting
// with a text node, it and all after it are removed, which leaves exactly i children, so the row
// add_row then appends lands at index i.
node* terminal_ctl::kept_row_text(size_t i) {
  if (i >= element_->children.length()) return nullptr;
  node* child = element_->children[i].ptr();
  node* text = child->is_element() && static_cast<element*>(child)->tag_id() == tag::id_text ? child->get_first_child() : nullptr;
  if (text && text->is_text()) return text;
  // Content the control did not make gives way from here on.
  element_->remove_children_range(int(i), int(element_->children.length()), view_);
  return nullptr;
}

node* terminal_ctl::add_row(tool::wchars units) {
  element_handle row(new element(tag::id_text));
  node_handle text(new html::text(units));
  row->append_child(text, view_);
  element_->append_child(node_handle(row.ptr()), view_);
  return text.ptr();
}

// Walks the row in runs of equal attributes and marks each. Cells "ab" in bold and "c" plain give
// units 0 to 2 with "bold" and 2 to 3 with an empty list of names.
void terminal_ctl::apply_row_marks(node* text, const terminal_row& row) {
  int32_t start = 0;
  for (size_t c = 0; c < row.cells.size();) {
    uint32_t a = row.cells[c].attributes;
    int32_t end = start;
    // Takes at least one cell, since the first always equals itself, so the outer loop moves on
    // each time. Positions advance by UTF-16 units, not by cells.
    for (; c < row.cells.size() && row.cells[c].attributes == a; ++c) end += utf16_length(row.cells[c].code_point);
    bookmark from, to;
    from.target = to.target = text;
    from.pos = start;
    to.pos = end;
    if (c == row.cells.size()) to = text->make_end_position();
    tool::array<tool::string> names = mark_names(a);
    apply_marks_to_range(view_, from, to, names.to_slice(), true);
    start = end;
  }
}

// Brings the element's children in line with the screen. Rows that are clean and already have
// their element are skipped, so the cost follows what changed; flags are cleared only after the
// children are up to date, and "change" is posted last.
void terminal_ctl::render() {
  if (!screen || !element_ || !view_) return;
  terminal_screen& s = *screen;
  mutation_scope scope(view_, element_);
  // Counts the rows up to the last one with output.
  uint64_t last = s.row_count;
  while (last > 0 && std::all_of(s.rows[last - 1]->cells.begin(), s.rows[last - 1]->cells.end(), is_blank_cell)) --last;
  // One blank row is kept below the output: text in the first 3 of 24 rows shows 4, a full screen
  // shows 24, an empty one shows 1.
  uint64_t shown = last == 0 ? 1 : std::min(last + 1, s.row_count);
  tool::array<char16_t> units;
  for (uint64_t i = 0; i < shown; ++i) {
    const terminal_row& row = *s.rows[i];
    // Needed for clean rows too, as it is what finds that a row's element is missing or foreign.
    node* text = kept_row_text(size_t(i));
    // A clean row reads as its element shows it already.
    if (text && !row.dirty) continue;
    units.clear();
    for (const terminal_cell& c : row.cells) append_utf16(units, c.code_point);
    if (text) text->set_text_slice(units.to_slice(), view_);
    else text = add_row(units.to_slice());
    apply_row_marks(text, row);
  }
  // Rows below the shown ones lose their elements, so a cleared screen shows empty.
  if (element_->children.length() > shown)
    element_->remove_children_range(int(shown), int(element_->children.length()), view_);
  // Hidden rows are cleared as well. That loses nothing: a row that comes into view later has no
  // element yet, and render writes such a row whatever its flag says.
  for (auto& row : s.rows) row->dirty = 0;
  s.dirty = false;
  post_behavior_event(view_, element_, behavior_code::change, 0, element_, true);
}

// Copies the screen's caret into the control, where caret_rect, accepts_ime and the blinking read
// it. Until the first run these members are not_given.
void terminal_ctl::apply_caret_update() {
  if (!screen || !element_ || !view_) return;
  caret_row = int32_t(screen->caret_row);
  caret_column = int32_t(screen->caret_column);
  size_t count = element_->children.length();
  if (count) {
    // The caret may stand below the rows shown. With the caret in row 10 and 4 children, child 3
    // is scrolled to.
    size_t row = count < 2 ? 0 : std::min(size_t(caret_row), count - 1);
    if (element* child = element_->children[row]->is_element() ? static_cast<element*>(element_->children[row].ptr()) : nullptr)
      // Within the terminal only: output must not move the page around it.
      view_->request_scroll_into_view(child, false, view::scroll_from_style, true);
  }
  post_behavior_event(view_, element_, behavior_code::state_change, 0, element_, true);
  if (caret_state != no_caret) view_->refresh_element_area(element_, {});
}

// Feeds the screen at once, but the element changes later, when the queued render runs; read sees
// the new cells before that.
bool terminal_ctl::write(tool::bytes data) {
  if (!screen) return false;
  // An empty write would read up to a zero byte.
  if (data.length) screen->write(data.start, data.length);
  return true;
}

// True means there is a screen, not that the size was taken.
bool terminal_ctl::resize(int64_t new_rows, int64_t new_columns) {
  if (!screen) return false;
  int32_t r = limited_count(new_rows), c = limited_count(new_columns);
  // Counts the screen refuses leave the old ones in force.
  if (!screen->resize(uint64_t(r), uint64_t(c))) return true;
  // Stored only after the screen agreed. From here on the counts work like attributes: the
  // intrinsic sizes use them and on_size no longer fits the columns to the width.
  rows = r;
  columns = c;
  return true;
}

bool terminal_ctl::clear() {
  if (!screen) return false;
  screen->reset();
  return true;
}

// A negative row or column means the last one, as does one past the end: -1 and -1 on a screen of
// 24 × 80 reach row 23, column 79. A move to where the caret already is raises no notification.
bool terminal_ctl::move_caret(int64_t row, int64_t column) {
  if (!screen) return false;
  uint64_t r = row < 0 ? UINT64_MAX : uint64_t(row), c = column < 0 ? UINT64_MAX : uint64_t(column);
  if (r == screen->caret_row && c == screen->caret_column) return true;
  screen->caret_row = std::min(r, screen->row_count - 1);
  screen->caret_column = std::min(c, screen->column_count - 1);
  screen->notify(true, true);
  return true;
}

// A row or column of not_given stands for the caret's. The text is added to what out already
// holds, and a length of 0 or less succeeds with nothing added.
bool terminal_ctl::read(int64_t row, int64_t column, int64_t length, tool::string& out) const {
  if (!screen) return false;
  if (row == not_given) row = int64_t(screen->caret_row);
  if (column == not_given) column = int64_t(screen->caret_column);
  if (row < 0 || uint64_t(row) >= screen->row_count || column < 0 || uint64_t(column) >= screen->column_count) return false;
  // Room is counted in bytes. With 4 bytes for "aé€", the first two take 1 + 2, the third needs 3
  // where 1 is left, and the result is "aé".
  int64_t room = length == not_given ? INT64_MAX : std::max<int64_t>(length, 0);
  for (uint64_t c = uint64_t(column); c < screen->column_count; ++c) {
    uint32_t cp = screen->cell(uint64_t(row), c).code_point;
    // Cut at a whole code point: never inside its bytes.
    if (cp == 0 || utf8_length(cp) > room) break;
    room -= utf8_length(cp);
    append_utf8(out, cp);
  }
  return true;
}

void register_terminal_behavior(const char* name) { register_factory_of<terminal_ctl_factory>(name); }

}  // namespace html::behavior
