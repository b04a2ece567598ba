// The rich-text editor's commands: each name asked first (a query stores the command's state:
// bit 1 on at the selection, bit 2 unavailable) and then run. Rows are tried in order, the
// first that matches decides; the plain-text editor stops after the span rows, and names no
// row takes go to the selectable area.
#include <optional>

#include "html/behaviors/richtext_ctl.h"
#include "html/behaviors/tag_tests.h"
#include "html/dom/attribute_list.h"
#include "html/dom/element.h"
#include "html/layout/table/table_grid.h"
#include "html/markup/tags.h"
#include "tool/text/text_ops.h"
#include "html/view/event_command.h"
#include "html/view/view.h"
#include "tool/unicode/wildcard.h"

namespace html::behavior {

namespace {

// Zero carries no bit, so a row that answers through available_if never reports "on". Rows with an
// on state pass 1 themselves, and toggle_pre_row joins both bits by hand.
constexpr int state_available = 0, state_unavailable = 2;
// Caret units of the deleting moves.
constexpr int unit_word_start = 6, unit_word_end = 7, unit_line_start = 8, unit_line_end = 9;

// One command on its way through a row, made afresh by on_command for each event. The name is a
// slice of a string local to on_command and the other members are references or borrowed pointers,
// so a row must not keep the call after it returns. The editable flag is read once, before the row
// runs.
struct command_call {
  richtext_ctl& ed;
  view* v;
  event& ev;
  tool::wchars name;
  bool exec;
  bool editable;

  // A query's state stored; the query counts as handled as given.
  bool answer(int state, bool handled) {
    // The event's result is also where a command's argument arrives, so this overwrites it. A row
    // that needs attributes from the event has to read them before it answers.
    ev.set_result(tool::value::make_int(state));
    return handled;
  }
  // The text after the name's last ':'.
  tool::wchars tail() const {
    // "format:toggle-list:ul" gives "ul" and "format:toggle-span:b|i" gives "b|i". A name ending
    // in ':' gives an empty tail, and a name without a colon comes back whole.
    size_t i = name.length;
    while (i > 0 && name[i - 1] != u':') --i;
    return name.sub(i);
  }
};

using tag_ids = tool::array<uint32_t>;

// The row's answer: whether the command was handled, or none for the area's answer.
using command_answer = std::optional<bool>;
using command_run = command_answer (*)(command_call&);

struct command_row {
  const char16_t* name;
  command_run run;
};

int available_if(bool yes) { return yes ? state_available : state_unavailable; }

// Editable is not asked here, so copying also works in a read-only editor.
command_answer copy_command(command_call& c) { return c.exec ? c.ed.copy(c.v) : c.answer(available_if(c.ed.can_copy()), true); }

// In a read-only editor the query still stores its state but counts as not handled, since the
// second argument of answer becomes the row's result.
command_answer undo_command(command_call& c) {
  return c.exec ? c.ed.history.undo(c.v) : c.answer(available_if(c.ed.history.can_undo()), c.editable);
}

command_answer redo_command(command_call& c) {
  return c.exec ? c.ed.history.redo(c.v) : c.answer(available_if(c.ed.history.can_redo()), c.editable);
}

// The selection deleted backward or forward, first grown by the caret unit (-1 for none).
template <int unit, bool forward>
command_answer delete_command(command_call& c) {
  // A query stores no state here. Its only answer is whether it was handled, which is true just
  // when the editor is editable.
  if (!c.exec) return c.editable;
  // The growth has to come before the deletion, which works on the selection as it then stands.
  // When the caret cannot move by the unit, the command ends as not handled and nothing is
  // deleted.
  if (unit >= 0 && !c.ed.move_caret_by(c.v, unit, true)) return false;
  return c.editable && (forward ? c.ed.delete_forward(c.v) : c.ed.delete_backward(c.v));
}

// An edit at the selection the operation itself checks.
template <bool (richtext_ctl::*edit)(view*, bookmark, bookmark)>
command_answer selection_edit(command_call& c) {
  if (!c.exec) return c.editable;
  // Anchor and caret go in as they are, so the first may lie after the second in the document. The
  // edit has to order them itself, as insert_break does with its swap.
  return (c.ed.*edit)(c.v, c.ed.get_anchor(), c.ed.get_caret());
}

command_answer morph_block_command(command_call& c) {
  // An empty tail names no tag; interned it would make elements without a name.
  int32_t tag = c.tail().length ? intern_tag_name(tool::string::construct_from_wide(c.tail()).to_slice(), true) : 0;
  // Besides 0 this turns away the two highest unsigned values, which are -2 and -1 in the signed
  // id. The cast is what lets one comparison catch both.
  if (tag == 0 || uint32_t(tag) >= 0xFFFFFFFEu) return false;
  // Query and run share this call, told apart by the last argument. For a query the result becomes
  // the availability, for a run it is the outcome.
  bool done = c.ed.morph_blocks(c.v, c.ed.get_anchor(), c.ed.get_caret(), uint32_t(tag), c.exec);
  return c.exec ? done : c.answer(available_if(done), true);
}

// A tail's tag id, made when new; 0 for an empty tail.
uint32_t tag_of(tool::wchars name) {
  return name.length ? uint32_t(intern_tag_name_slice(tool::string::construct_from_wide(name).to_slice())) : 0;
}

// The tags of a tail split at '|', in order; "*" (when allowed) every inline tag but "a".
tag_ids tags_of(tool::wchars tail, bool star_allowed) {
  // "b|i" gives the tags of b and i in that order. Empty pieces add nothing, so "b||i" and "b|"
  // are accepted too.
  tag_ids out;
  if (star_allowed && tail == tool::wchars(u"*")) {
    // The ids are walked upward from 1 until tag_name_of sets its argument to 0, which marks the
    // end. It gets a copy in row because it changes what it is given, and id is still needed for
    // the kind test and the next step.
    for (int32_t id = 1;; ++id) {
      int32_t row = id;
      tag_name_of(row);
      if (row == 0) break;
      if (tag_kind(id) == tag::kind_inline && id != tag::id_a) out.push(uint32_t(id));
    }
    return out;
  }
  for (tool::wchars rest = tail; rest.length;) {
    size_t bar = 0;
    while (bar < rest.length && rest[bar] != u'|') ++bar;
    if (uint32_t tag = tag_of(rest.sub(0, bar))) out.push(tag);
    // With "b|i" the first pass finds the bar at 1 and leaves "i". The second finds none, so bar
    // equals the length and the empty rest ends the loop.
    rest = bar < rest.length ? rest.sub(bar + 1) : tool::wchars();
  }
  return out;
}

// Attributes travel in the event's result. The outcome of the conversion is not looked at, so the
// list is simply whatever the conversion put into it.
attribute_list attributes_of(const tool::value& v) {
  attribute_list out;
  tool::value::to_attribute_list(v, out);
  return out;
}

// On (1) when a span of the tags is around the selection and not pending removal, or none is
// and one of them is pending addition.
int span_state(command_call& c, tag_list tags, const attribute_list& attributes) {
  // Pending changes win over the document: with the caret inside a b whose removal is pending, the
  // state is 0, although the element is still there. The result is only 0 or 1, so rows that
  // answer with it never report a command as unavailable.
  if (c.ed.find_span_element(c.v, tags, attributes)) return c.ed.pending_remove_contains_any(tags) ? 0 : 1;
  return contains_any(c.ed.pending.pending_add.to_slice(), tags) ? 1 : 0;
}

command_answer apply_span_row(command_call& c) {
  uint32_t tag = tag_of(c.tail());
  // False is a final answer: on_command returns it and the selectable area is not asked. An empty
  // optional, as given below for a read-only editor, passes the command on to the area instead.
  if (!tag) return false;
  attribute_list attributes = attributes_of(c.ev.get_result());
  if (!c.exec) return c.answer(span_state(c, tag_list(&tag, 1), attributes), c.editable);
  if (!c.editable) return std::nullopt;
  return c.ed.apply_span_command(c.v, tag, attributes);
}

command_answer pull_element_row(command_call& c) {
  uint32_t tag = tag_of(c.tail());
  if (!tag) return false;
  // Pulling needs an element to pull, so the query reports availability and has no on state. The
  // attributes are read while the arguments are evaluated, before answer overwrites the result.
  if (!c.exec) return c.answer(available_if(c.ed.find_span_element(c.v, tag_list(&tag, 1), attributes_of(c.ev.get_result()))), c.editable);
  if (!c.editable) return std::nullopt;
  return c.ed.pull_element_command(c.v, tag);
}

command_answer toggle_span_row(command_call& c) {
  // A star is not a shorthand here, unlike in remove_span_row. It would be taken as a tag name of
  // its own.
  tag_ids tags = tags_of(c.tail(), false);
  attribute_list attributes = attributes_of(c.ev.get_result());
  if (!c.exec) return c.answer(span_state(c, tags.to_slice(), attributes), c.editable);
  if (!c.editable) return std::nullopt;
  return c.ed.toggle_span(c.v, tags.to_slice(), attributes);
}

command_answer remove_span_row(command_call& c) {
  tag_ids tags = tags_of(c.tail(), true);
  attribute_list attributes = attributes_of(c.ev.get_result());
  if (!c.exec) {
    selection_ctx& s = *c.ed.get_selection_ctx();
    // A collapsed selection makes the query say unavailable even inside a matching span. The
    // position is tested first, so the search runs only when there is a selection to search.
    bool found = s.has_valid_position() && !c.ed.is_collapsed() && c.ed.find_span_element(c.v, tags.to_slice(), attributes);
    return c.answer(available_if(found), c.editable);
  }
  if (!c.editable) return std::nullopt;
  return c.ed.run_remove_spans(c.v, tags.to_slice(), attributes);
}

// The tail that names a list, and the selector that finds an item directly inside such a list. A
// dl needs two alternatives because its items are dd or dt.
struct list_kind {
  const char16_t* tail;
  const char16_t* items;
};
constexpr list_kind list_kinds[] = {{u"ul", u"ul>li"}, {u"ol", u"ol>li"}, {u"dl", u"dl>dd,dl>dt"}, {u"dir", u"dir>li"}, {u"menu", u"menu>li"}};

command_answer toggle_list_row(command_call& c) {
  const list_kind* kind = nullptr;
  // The tails are distinct, so at most one entry matches and the loop needs no early exit. A tail
  // outside the table is refused below.
  for (const list_kind& k : list_kinds)
    if (c.tail() == tool::wchars(k.tail, std::char_traits<char16_t>::length(k.tail))) kind = &k;
  if (!kind) return false;
  // Only an item of the named kind counts. With the caret in an ol's li, "format:toggle-list:ul"
  // finds nothing, so the query answers 0 and a run asks toggle_list to turn the ul on.
  bool inside = c.ed.find_element_by_selector(c.v, tool::wchars(kind->items, std::char_traits<char16_t>::length(kind->items))) != nullptr;
  if (!c.exec) return c.answer(inside ? 1 : 0, true);
  if (!c.editable) return std::nullopt;
  return c.ed.toggle_list(c.v, tag_of(c.tail()), attributes_of(c.ev.get_result()), !inside);
}

command_answer toggle_pre_row(command_call& c) {
  bool inside = c.ed.find_element_by_selector(c.v, u"pre") != nullptr;
  if (!c.exec) {
    bool can = c.ed.can_toggle_pre(c.v) && !c.ed.is_readonly(c.ed.area_element());
    // The bits are independent: inside a pre in a read-only editor the answer is 1 | 2 = 3, on but
    // unavailable.
    return c.answer((inside ? 1 : 0) | (can ? 0 : 2), true);
  }
  if (!c.editable) return std::nullopt;
  return c.ed.toggle_pre(c.v, !inside);
}

command_answer indent_row(command_call& c) {
  if (!c.exec) return c.answer(available_if(c.ed.can_indent(c.v)), c.editable);
  return c.ed.indent(c.v);
}

command_answer unindent_row(command_call& c) {
  if (!c.exec) return c.answer(available_if(c.ed.can_unindent(c.v)), true);
  return c.ed.unindent(c.v);
}

command_answer toggle_block_row(command_call& c) {
  uint32_t tag = tag_of(c.tail());
  if (!tag) return false;
  // Worked out before the branch because both the query and the run depend on it. 1 means the
  // block is on, and 255 means no toggle applies: the query then answers unavailable and the run
  // leaves the command to the area.
  int state = c.ed.block_toggle_state(c.v, tag_list(&tag, 1), attribute_list());
  if (!c.exec) {
    selection_ctx& s = *c.ed.get_selection_ctx();
    if ((s.has_valid_position() && s.table) || state == 255) return c.answer(state_unavailable, c.editable);
    return c.answer(state == 1 ? 1 : 0, c.editable);
  }
  if (!c.editable || state == 255) return std::nullopt;
  // State 1 undoes the block, and what remains after the 255 test wraps the selection in a new
  // one.
  if (state == 1) return c.ed.reset_block(c.v, c.ed.get_anchor(), c.ed.get_caret(), tag);
  return c.ed.wrap_block(c.v, c.ed.get_anchor(), c.ed.get_caret(), tag);
}

// A cell block of more than one cell, or the cell the selection is in.
bool has_table_target(command_call& c) {
  selection_ctx& s = *c.ed.get_selection_ctx();
  return s.has_selection(c.v) || s.caret_element(c.v);
}

bool spans_several(const element* cell) { return table_cell_colspan(cell) > 1 || table_cell_rowspan(cell) > 1; }

command_answer merge_cells_row(command_call& c) {
  // A caret in a cell is not enough here, unlike for deleting or inserting rows and columns:
  // merging needs a selected cell block.
  bool can = c.editable && c.ed.get_selection_ctx()->has_selection(c.v);
  return c.exec ? can && c.ed.merge_cells(c.v) : c.answer(available_if(can), true);
}

// The rows and columns of the cell block or the current cell deleted; the run answers true.
template <bool (richtext_ctl::*remove)(view*)>
command_answer delete_table_part_row(command_call& c) {
  bool can = c.editable && has_table_target(c);
  if (!c.exec) return c.answer(available_if(can), true);
  if (!can) return false;
  (c.ed.*remove)(c.v);
  return true;
}

template <bool (richtext_ctl::*insert)(view*, bool)>
command_answer insert_table_part_row(command_call& c) {
  bool can = c.editable && has_table_target(c);
  if (!c.exec) return c.answer(available_if(can), true);
  tool::wchars after(u":after");
  // The length is compared first because the subtraction is unsigned and would wrap for a name
  // shorter than ":after". "edit:insert-table-row:after" gives true, and a tail such as "before"
  // gives false.
  bool at_end = c.name.length >= after.length && c.name.sub(c.name.length - after.length) == after;
  return can && (c.ed.*insert)(c.v, at_end);
}

command_answer split_cells_row(command_call& c) {
  selection_ctx& s = *c.ed.get_selection_ctx();
  bool can = false;
  if (c.editable && s.has_selection(c.v)) {
    // One cell spanning several rows or columns is enough, so the loop stops at the first. The
    // index is lowered in the test, which keeps the unsigned count from passing below 0 and
    // handles an empty block.
    for (size_t i = s.selected.length(); i-- > 0 && !can;) can = spans_several(s.selected[i].ptr());
  } else if (c.editable) {
    element* cell = s.caret_element(c.v);
    can = cell && spans_several(cell);
  }
  if (!c.exec) return c.answer(available_if(can), true);
  return c.editable && has_table_target(c) && c.ed.split_cells(c.v);
}

// One caret stop that way from the caret (the anchor kept when extending), or a range
// collapsed to its start or end; without a stop, the area's move.
template <bool forward>
command_answer navigate_row(command_call& c) {
  if (!c.exec) return std::nullopt;
  bool extend = c.ev.get_result().get_bool(false);
  bookmark anchor = c.ed.get_anchor(), caret = c.ed.get_caret();
  // A step is taken when extending, when there is no anchor, or when the selection is collapsed.
  // Otherwise a range is selected, and the move only collapses it below.
  if (extend || !anchor.is_valid() || anchor.same_as(caret)) {
    if (!(forward ? c.ed.step_caret_forward(c.v, caret) : c.ed.step_caret_backward(c.v, caret))) return std::nullopt;
    c.ed.select(c.v, caret, extend ? anchor : bookmark());
    return true;
  }
  bool caret_later = anchor < caret;
  // The comparison picks the end that lies in the direction of travel. With the anchor at 2 and
  // the caret at 5, caret_later is true: forward goes to 5, backward to 2. With the anchor at 5
  // and the caret at 2, forward takes the anchor, again 5.
  c.ed.select(c.v, forward == caret_later ? caret : anchor, bookmark());
  return true;
}

command_answer cut_row(command_call& c) { return c.exec ? c.ed.cut(c.v) : c.answer(available_if(c.ed.can_cut(c.v)), true); }

template <bool (richtext_ctl::*paste)(view*)>
command_answer paste_row(command_call& c) {
  bool can = c.ed.can_paste();
  return c.exec ? can && (c.ed.*paste)(c.v) : c.answer(available_if(can), true);
}

command_answer insert_text_row(command_call& c) {
  if (!c.exec) return c.editable;
  tool::ustring text = c.ev.get_result().to_string();
  return c.ed.insert_text_at(c.v, text.to_slice(), bookmark());
}

command_answer insert_html_row(command_call& c) {
  if (!c.exec) return c.editable;
  tool::array<uint8_t> bytes;
  // The markup is handed on as UTF-8 bytes, while the event's string is UTF-16. The null last
  // argument stands where paste_data passes its clipboard item, as there is none here.
  append_utf8(c.ev.get_result().to_string().to_slice(), bytes);
  return c.ed.run_insert_html(c.v, bytes.to_slice(), bookmark(), nullptr);
}

// Up to the span rows, which the plain-text editor shares.
constexpr command_row shared_rows[] = {
    {u"navigate:backward", navigate_row<false>},
    {u"navigate:forward", navigate_row<true>},
    {u"edit:copy", copy_command},
    {u"edit:cut", cut_row},
    {u"edit:paste-text", paste_row<&richtext_ctl::paste_text>},
    {u"edit:paste", paste_row<&richtext_ctl::paste>},
    {u"edit:undo", undo_command},
    {u"edit:redo", redo_command},
    {u"edit:delete-word-prev", delete_command<unit_word_start, false>},
    {u"edit:delete-line-start", delete_command<unit_line_start, false>},
    {u"edit:delete-prev", delete_command<-1, false>},
    {u"edit:delete-word-next", delete_command<unit_word_end, true>},
    {u"edit:delete-line-end", delete_command<unit_line_end, true>},
    {u"edit:delete-next", delete_command<-1, true>},
    {u"edit:insert-break", selection_edit<&richtext_ctl::insert_break_at>},
    {u"edit:insert-text", insert_text_row},
    {u"edit:insert-html", insert_html_row},
    {u"format:apply-span:*", apply_span_row},
    {u"format:pull-element:*", pull_element_row},
    {u"format:toggle-span:*", toggle_span_row},
    {u"format:remove-span:*", remove_span_row},
};

// Commands on blocks, lists and tables, tried only when no shared row matched and the editor is
// not plain text. In a plain-text editor these names therefore go to the selectable area.
constexpr command_row rich_rows[] = {
    {u"format:toggle-list:*", toggle_list_row},
    {u"format:toggle-pre", toggle_pre_row},
    {u"edit:insert-soft-break", selection_edit<&richtext_ctl::insert_soft_break>},
    {u"edit:insert-block-break", selection_edit<&richtext_ctl::split_paragraph>},
    {u"format:indent", indent_row},
    {u"format:unindent", unindent_row},
    {u"format:morph-block:*", morph_block_command},
    {u"format:toggle-block:*", toggle_block_row},
    {u"edit:merge-table-cells", merge_cells_row},
    {u"edit:delete-table-rows", delete_table_part_row<&richtext_ctl::delete_table_rows>},
    {u"edit:delete-table-columns", delete_table_part_row<&richtext_ctl::delete_table_columns>},
    {u"edit:insert-table-column:*", insert_table_part_row<&richtext_ctl::insert_table_column>},
    {u"edit:insert-table-row:*", insert_table_part_row<&richtext_ctl::insert_table_row>},
    {u"edit:split-table-cells", split_cells_row},
};

// Only a star at the end makes the name a pattern. Other names must be equal in full, so
// "edit:paste" does not also take "edit:paste-text".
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
  // The event is ignored on its way down to the target.
  if (!element_ || ev.is_sinking()) return false;
  int kind = ev.get_type();
  if (kind != event_command::type_check && kind != event_command::type_exec) return false;
  element* target = ev.target.ptr();
  if (!target || !target->is_inside_owner_chain(v, element_, true)) return false;
  // Kept in a local for the whole call, because the command's name and the tails cut from it point
  // into this string.
  tool::ustring name = ev.get_command_name();
  command_call call{*this, v, ev, name.to_slice(), kind == event_command::type_exec, is_editable(element_)};
  const command_row* row = row_for(shared_rows, call.name);
  if (!row && !is_plain_text()) row = row_for(rich_rows, call.name);
  // No matching row and a row that declines look the same here: both give an empty answer, and the
  // area decides.
  command_answer answer = row ? row->run(call) : std::nullopt;
  return answer ? *answer : htmlarea_ctl::on_command(v, e, ev);
}

}  // namespace html::behavior
