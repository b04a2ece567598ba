// Undo records and their merging, the editing commands as queries and actions, the clipboard,
// and the "changing" and "change" events of every edit. Consecutive typing merges into one
// insertion record; consecutive deletions into one removal record, a backward run kept reversed
// so that each further character is appended rather than put in front.
#include <algorithm>

#include <windows.h>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/text_editors.h"
#include "html/view/clipboard.h"
#include "html/view/view.h"

namespace html::behavior {

namespace {

// Keeps the undo chain and carries out the editing commands. undo_ points at the newest record and
// older links lead back from it; undo takes that record off and applies its inverse, along with
// any companions. do_command either reports availability through state, using these two values, or
// runs the action. "changing" is sent at once because its answer can replace the text, while
// "change" is posted.
constexpr int command_available = 0, command_unavailable = 2;

}  // namespace

void textarea_ctl::record_insertion(int at, tool::wchars text) {
  // Merges when the new text starts where the newest insertion ends: "ab" at 3 ends at 5, so "c"
  // at 5 makes "abc" ending at 6. Typing elsewhere starts a new record.
  if (undo_ && undo_->kind == 0 && undo_->end == at) {
    undo_->text.append(text);
    undo_->end = at + int(text.length);
    return;
  }
  tool::handle<e_state> r(new e_state());
  r->kind = 0;
  r->start = at;
  r->end = at + int(text.length);
  r->text.assign(text);
  r->older = undo_;
  undo_ = r;
}

void textarea_ctl::record_removal(int start, int end, tool::wchars removed) {
  // A removal with a companion takes no more text, since undo applies the two as one step.
  if (undo_ && undo_->kind == 1 && !undo_->companion) {
    if (undo_->end == start && !undo_->reversed) {
      // Deleting forwards: the removal point stays.
      undo_->text.append(removed);
      return;
    }
    if (undo_->start == end) {
      // Deleting backwards: the characters go in front, kept reversed.
      if (!undo_->reversed) std::reverse(undo_->text.begin(), undo_->text.end()), undo_->reversed = true;
      // Pushed from last to first to match the reversed order. Backspacing "d" and then "c" stores
      // "dc", which text_in_order must turn back into "cd".
      for (size_t i = removed.length; i > 0; --i) undo_->text.push(removed[i - 1]);
      undo_->start = start;
      undo_->end = start;
      return;
    }
  }
  tool::handle<e_state> r(new e_state());
  r->kind = 1;
  r->start = start;
  // The end equals the start because the text has closed up over the gap; undo puts the removed
  // text back at that point.
  r->end = start;
  r->text.assign(removed);
  r->older = undo_;
  undo_ = r;
}

bool textarea_ctl::undo(view* v) {
  if (!undo_ || !element_) return false;
  tool::handle<e_state> step = undo_;
  // The record leaves the chain before its changes are applied, and step keeps it alive meanwhile.
  undo_ = step->older;
  for (e_state* r = step.ptr(); r; r = r->companion.ptr()) {
    if (r->kind == 1) {
      tool::ustring back = r->text_in_order();
      int at = std::min(r->start, text_length());
      replace_range(v, at, at, back.to_slice(), false);
      select(v, at, at + int(back.length()));
    } else {
      // Measured from the recorded text and not from the record's end, which notify_changed may
      // have moved to the caret.
      int end = std::min(r->start + int(r->text.length()), text_length());
      replace_range(v, r->start, end, {}, false);
      select(v, r->start, r->start);
    }
    notify_changed(v, change_reason::undo);
  }
  scroll_caret_into_view(v);
  return true;
}

bool textarea_ctl::copy(view*) {
  if (!can_copy()) return beep(), false;
  if (caret_index() < 0 || !has_selection()) return false;
  tool::ustring text = get_selected_text();
  // The text is fetched beforehand and the clipboard emptied after it opens, so a failed open
  // leaves its old content. Once open, it must be closed on every path.
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  clipboard::write_text_formats(text.to_slice());
  CloseClipboard();
  return true;
}

bool textarea_ctl::cut(view* v) {
  if (!can_copy()) return beep(), false;
  // The copy must succeed before the deletion, or a clipboard that cannot be opened would lose the
  // text.
  if (!element_ || is_readonly(element_) || !has_selection() || !copy(v)) return false;
  return delete_selection_or_char(v, 0);
}

bool textarea_ctl::paste(view* v) {
  tool::ustring text;
  if (!clipboard::may_read(v, element_) || !clipboard::get_text(text) || !editable()) return false;
  return paste_text(v, text.to_slice());
}

bool textarea_ctl::paste_text(view* v, tool::wchars text) {
  bool done = insert_text(v, text, -1, true);
  if (done) schedule_spellcheck(v);
  return done;
}

bool textarea_ctl::select_all(view* v) {
  // The whole text: a selection cut short would leave Delete and Copy acting on part of it.
  select(v, 0, text_length());
  return true;
}

// The return value says that the name is known, not that the action worked. With exec the action
// runs whatever the availability, so cut, paste and undo make their own checks, and state stays
// -1.
bool textarea_ctl::do_command(view* v, tool::wchars name, bool exec, const tool::value& data, int& state) {
  auto answer = [&](bool available, auto action) {
    if (exec) action();
    else state = available ? command_available : command_unavailable;
    return true;
  };
  state = -1;
  if (name == tool::wchars(u"edit:cut")) return answer(editable() && has_selection(), [&] { cut(v); });
  if (name == tool::wchars(u"edit:copy")) return answer(has_selection(), [&] { copy(v); });
  if (name == tool::wchars(u"edit:paste")) {
    bool readable = data.is_string() || clipboard::may_read(v, element_);
    return answer(editable() && readable && IsClipboardFormatAvailable(CF_UNICODETEXT), [&] {
      if (data.is_string()) paste_text(v, data.get_chars());
      else paste(v);
    });
  }
  if (name == tool::wchars(u"edit:selectall")) return answer(text_length() > 0, [&] { select_all(v); });
  if (name == tool::wchars(u"edit:undo")) return answer(editable() && can_undo(), [&] { undo(v); });
  // Nothing fills a redo chain: redo is never available.
  if (name == tool::wchars(u"edit:redo")) return answer(false, [] {});
  bool word_prev = name == tool::wchars(u"edit:delete-word-prev"), word_next = name == tool::wchars(u"edit:delete-word-next");
  bool prev = name == tool::wchars(u"edit:delete-prev"), next = name == tool::wchars(u"edit:delete-next");
  if (!word_prev && !word_next && !prev && !next) return false;
  if (!exec) return true;
  if (word_prev || word_next) {
    // The caret move comes first because the deletion, given 0, works on the selection that the
    // move leaves.
    move_caret(v, word_prev ? 6 : 7, true);
    if (editable()) delete_selection_or_char(v, 0);
  } else if (editable()) {
    delete_selection_or_char(v, prev ? -1 : 1);
  }
  return true;
}

void textarea_ctl::notify_changed(view* v, int reason) {
  // Stretches the newest insertion to the caret, so that typing there still merges: an end of 5
  // with the caret at 7 becomes 7. Undo is excluded because the newest record is then an earlier
  // edit.
  if (undo_ && reason != change_reason::undo && undo_->kind == 0) undo_->end = std::max(undo_->end, caret_index());
  update_empty_state(v);
  post_behavior_event(v, element_, behavior_code::change, reason);
}

// A handler changes the text by returning a string from a handled event; otherwise it stays as it
// was.
void textarea_ctl::notify_changing_text(view* v, int reason, tool::ustring& text) {
  tool::value out;
  if (send_behavior_event(v, element_, behavior_code::changing, reason, nullptr, tool::value::make_string(text.to_slice()), &out) &&
      out.is_string())
    text = out.get_string();
}

bool textarea_ctl::notify_changing(view* v, int reason) {
  return send_behavior_event(v, element_, behavior_code::changing, reason);
}

}  // namespace html::behavior
