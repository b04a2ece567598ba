// The selectable area's commands: copying, selecting all and the twelve caret moves, asked
// first and then run; and the selection dragged out as text and HTML.
#include <iterator>

#include "html/behaviors/htmlarea_ctl.h"
#include "html/dom/element.h"
#include "html/view/clipboard.h"
#include "html/view/event_command.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

constexpr int32_t area_copy_effect = 1, area_copy_or_move = 3, area_move_effect = 2;

// The two moves of a command: the first from the caret, the second (-1 for none) from there.
struct navigation {
  const char16_t* name;
  int first, second;
};

constexpr navigation navigation_rows[] = {
    {u"navigate:backward", 0, -1},   {u"navigate:forward", 1, -1},    {u"navigate:up", 4, -1},
    {u"navigate:down", 5, -1},       {u"navigate:word-start", 0, 6},  {u"navigate:word-end", 1, 7},
    {u"navigate:para-start", 0, 14}, {u"navigate:para-end", 1, 15},   {u"navigate:start", 10, -1},
    {u"navigate:end", 11, -1},       {u"navigate:line-start", 8, -1}, {u"navigate:line-end", 9, -1},
};

const navigation* navigation_of(tool::wchars name) {
  for (const navigation& row : navigation_rows)
    if (name == tool::wchars(row.name, std::char_traits<char16_t>::length(row.name))) return &row;
  return nullptr;
}

}  // namespace

bool htmlarea_ctl::move(view* v, bookmark& b, int kind, gool::point at) {
  return element_ && element::move_caret_within(v, element_, b, kind, at);
}

bool htmlarea_ctl::move_caret_by(view* v, int kind, bool extend) {
  bookmark moved = caret;
  if (!move(v, moved, kind)) return false;
  return select(v, moved, extend ? anchor : bookmark());
}

bool htmlarea_ctl::navigate(view* v, tool::wchars name, bool extend) {
  const navigation* row = navigation_of(name);
  if (!row || !caret.is_live()) return false;
  bool horizontal = row->first <= 1 && row->second < 0;
  if (horizontal && !extend && !is_collapsed()) {
    bookmark_range r = selection_->normalized_range();
    bookmark to = row->first == 0 ? r.start : r.end;
    return select(v, to, bookmark());
  }
  bool vertical = row->first == 4 || row->first == 5;
  int32_t sticky_x = selection_->caret_x;
  bookmark moved = caret;
  if (!move(v, moved, row->first, {selection_->caret_x, selection_->caret_y})) return false;
  if (row->second >= 0 && !move(v, moved, row->second)) return false;
  bool done = select(v, moved, extend ? anchor : bookmark());
  // A run of vertical moves keeps the column it started from.
  if (vertical) selection_->caret_x = sticky_x;
  return done;
}

bool htmlarea_ctl::on_command(view* v, element*, event& ev) {
  if (ev.is_sinking() || !element_) return false;
  int kind = ev.get_type();
  if (kind != event_command::type_check && kind != event_command::type_exec) return false;
  bool exec = kind == event_command::type_exec;
  tool::ustring name = ev.get_command_name();
  bool available;
  if (name == tool::wchars(u"edit:copy")) {
    available = exec ? copy(v) : can_copy();
  } else if (name == tool::wchars(u"edit:selectall")) {
    available = exec ? select_all(v) : !element_->is_empty_content();
  } else if (navigation_of(name.to_slice())) {
    if (exec) return navigate(v, name.to_slice(), ev.get_result().get_bool(false));
    bookmark first;
    available = caret.is_live() || move(v, first, 10);
  } else {
    return false;
  }
  if (!available) ev.code |= event::not_available;
  return true;
}

bool htmlarea_ctl::select_all(view* v) {
  bookmark first, last;
  if (move(v, first, 10) && move(v, last, 11)) select(v, last, first);
  return true;
}

bool htmlarea_ctl::can_copy() { return selection_->has_valid_position() && !is_collapsed(); }

bool htmlarea_ctl::copy(view* v) {
  if (selection_->selection_type(v) < selection_ctx::type_text) return false;
  clipboard::copy_selection(element_, *selection_);
  return true;
}

bool htmlarea_ctl::start_selection_drag(view* v, element*, event&) {
  if (selection_->selection_type(v) < selection_ctx::type_text) return false;
  clipboard::data_handle d = clipboard::selection_data(element_, *selection_);
  int32_t effect = is_editable(element_) ? area_copy_or_move : area_copy_effect;
  element_handle hold(element_);
  tool::handle<ctl> keep(this);
  bool dragged = v->drag_selection(element_, selection_.ptr(), d.ptr(), effect);
  // The drag loop took the button's release.
  press_in_selection_ = 255;
  if (v->mouse_capture.ptr() == hold.ptr()) v->set_capture(nullptr);
  return dragged && effect == area_move_effect;
}

}  // namespace html::behavior
