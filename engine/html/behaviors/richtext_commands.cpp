// The rich-text editor's commands: each name asked first (a query stores the command's state:
// bit 1 on at the selection, bit 2 unavailable) and then run. Rows are tried in order, the
// first that matches decides; the plain-text editor stops after the span rows, and names no
// row takes go to the selectable area.
#include <optional>

#include "html/behaviors/richtext_ctl.h"
#include "html/dom/element.h"
#include "html/markup/tags.h"
#include "html/view/event_command.h"
#include "html/view/view.h"
#include "tool/unicode/wildcard.h"

namespace html::behavior {

namespace {

constexpr int state_available = 0, state_unavailable = 2;
// Caret units of the deleting moves.
constexpr int unit_word_start = 6, unit_word_end = 7, unit_line_start = 8, unit_line_end = 9;

struct command_call {
  richtext_ctl& ed;
  view* v;
  event& ev;
  tool::wchars name;
  bool exec;
  bool editable;

  // A query's state stored; the query counts as handled as given.
  bool answer(int state, bool handled) {
    ev.set_result(tool::value::make_int(state));
    return handled;
  }
  // The text after the name's last ':'.
  tool::wchars tail() const {
    size_t i = name.length;
    while (i > 0 && name[i - 1] != u':') --i;
    return name.sub(i);
  }
};

// The row's answer: whether the command was handled, or none for the area's answer.
using command_answer = std::optional<bool>;
using command_run = command_answer (*)(command_call&);

struct command_row {
  const char16_t* name;
  command_run run;
};

int available_if(bool yes) { return yes ? state_available : state_unavailable; }

command_answer copy_command(command_call& c) { return c.exec ? c.ed.copy(c.v) : c.answer(available_if(c.ed.can_copy()), true); }

command_answer undo_command(command_call& c) {
  return c.exec ? c.ed.history.undo(c.v) : c.answer(available_if(c.ed.history.can_undo()), c.editable);
}

command_answer redo_command(command_call& c) {
  return c.exec ? c.ed.history.redo(c.v) : c.answer(available_if(c.ed.history.can_redo()), c.editable);
}

// The selection deleted backward or forward, first grown by the caret unit (-1 for none).
template <int unit, bool forward>
command_answer delete_command(command_call& c) {
  if (!c.exec) return c.editable;
  if (unit >= 0 && !c.ed.move_caret_by(c.v, unit, true)) return false;
  return c.editable && (forward ? c.ed.delete_forward(c.v) : c.ed.delete_backward(c.v));
}

// An edit at the selection the operation itself checks.
template <bool (richtext_ctl::*edit)(view*, bookmark, bookmark)>
command_answer selection_edit(command_call& c) {
  if (!c.exec) return c.editable;
  return (c.ed.*edit)(c.v, c.ed.get_anchor(), c.ed.get_caret());
}

command_answer morph_block_command(command_call& c) {
  // An empty tail names no tag; interned it would make elements without a name.
  int32_t tag = c.tail().length ? intern_tag_name(tool::string::construct_from_wide(c.tail()).to_slice(), true) : 0;
  if (tag == 0 || uint32_t(tag) >= 0xFFFFFFFEu) return false;
  bool done = c.ed.morph_blocks(c.v, c.ed.get_anchor(), c.ed.get_caret(), uint32_t(tag), c.exec);
  return c.exec ? done : c.answer(available_if(done), true);
}

// Up to the span rows, which the plain-text editor shares.
constexpr command_row shared_rows[] = {
    {u"edit:copy", copy_command},
    {u"edit:undo", undo_command},
    {u"edit:redo", redo_command},
    {u"edit:delete-word-prev", delete_command<unit_word_start, false>},
    {u"edit:delete-line-start", delete_command<unit_line_start, false>},
    {u"edit:delete-prev", delete_command<-1, false>},
    {u"edit:delete-word-next", delete_command<unit_word_end, true>},
    {u"edit:delete-line-end", delete_command<unit_line_end, true>},
    {u"edit:delete-next", delete_command<-1, true>},
    {u"edit:insert-break", selection_edit<&richtext_ctl::insert_break_at>},
};

constexpr command_row rich_rows[] = {
    {u"edit:insert-soft-break", selection_edit<&richtext_ctl::insert_soft_break>},
    {u"edit:insert-block-break", selection_edit<&richtext_ctl::split_paragraph>},
    {u"format:morph-block:*", morph_block_command},
};

bool row_matches(const command_row& row, tool::wchars name) {
  tool::wchars pattern(row.name, std::char_traits<char16_t>::length(row.name));
  if (pattern.length && pattern[pattern.length - 1] == u'*') return tool::matches_wildcard(name, row.name);
  return name == pattern;
}

template <size_t N>
const command_row* row_for(const command_row (&rows)[N], tool::wchars name) {
  for (const command_row& row : rows)
    if (row_matches(row, name)) return &row;
  return nullptr;
}

}  // namespace

bool richtext_ctl::on_command(view* v, element* e, event& ev) {
  if (!element_ || ev.is_sinking()) return false;
  int kind = ev.get_type();
  if (kind != event_command::type_check && kind != event_command::type_exec) return false;
  element* target = ev.target.ptr();
  if (!target || !target->is_inside_owner_chain(v, element_, true)) return false;
  tool::ustring name = ev.get_command_name();
  command_call call{*this, v, ev, name.to_slice(), kind == event_command::type_exec, is_editable(element_)};
  const command_row* row = row_for(shared_rows, call.name);
  if (!row && !is_plain_text()) row = row_for(rich_rows, call.name);
  command_answer answer = row ? row->run(call) : std::nullopt;
  return answer ? *answer : htmlarea_ctl::on_command(v, e, ev);
}

}  // namespace html::behavior
