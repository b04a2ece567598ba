// Editing the text: positions as character indices and bookmarks, the character filter and the
// length limit, inserting typed characters and texts, deleting, and moving the caret. Every
// change goes through replace_range, which records it for undo and re-lays the element out.
#include <algorithm>

#include <windows.h>

#include "html/behaviors/behavior_events.h"
#include "html/behaviors/behavior_settings.h"
#include "html/behaviors/text_editors.h"
#include "html/behaviors/text_units.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/view/view.h"

namespace html::behavior {

// Holds the newest undo record while one operation runs: when it pushed exactly two records,
// they are undone together.
struct undo_group {
  // Keeps a handle on the newest record at the start, so the destructor can compare against it
  // even if the list changes meanwhile. Create it after remove_composition, as the callers do, so
  // that what this does stays out of the group.
  explicit undo_group(textarea_ctl& c) : ctl(c), before(c.undo_) {}
  // Typing over a selection pushes a removal and then an insertion. The insertion takes the
  // removal as its companion and links straight to the record from before, so one undo step covers
  // both.
  ~undo_group() {
    tool::handle<textarea_ctl::e_state> newer = ctl.undo_;
    // No new record, nothing to join.
    if (!newer || newer == before) return;
    tool::handle<textarea_ctl::e_state> older = newer->older;
    // With one new record, older is the one from before, or null; with three or more, the second
    // one does not lead back to it. In both cases the list stays as it is.
    if (!older || older == before || older->older != before) return;
    newer->companion = older;
    newer->older = before;
    // The companion leaves the list, so the records before it are reached through newer alone.
    older->older = nullptr;
  }
  textarea_ctl& ctl;
  tool::handle<textarea_ctl::e_state> before;
};

// Gives -1 without a text, for a dead bookmark and for a node outside this element. Offsets in the
// node count shown characters, so editable_index turns them into positions in the edited text; for
// a password the two can differ.
int textarea_ctl::index_of(const bookmark& b) const {
  text* t = text_node();
  if (!t || !b.is_live()) return -1;
  if (b.target.ptr() == t) return std::clamp(editable_index(b.caret_offset()), 0, text_length());
  // The text area's trailing line feed node stands at the end of the text.
  return b.target->parent() == element_ ? text_length() : -1;
}

// The reverse of index_of, with the index clamped to the text. The end has no character of its own
// to stand on: a text area uses its line feed node, while a single line "abc" gives position 2
// with after set. An empty single line gets position 0.
bookmark textarea_ctl::bookmark_at(int index) const {
  text* t = text_node();
  bookmark b;
  if (!t) return b;
  int shown = shown_index(std::clamp(index, 0, text_length()));
  int count = t->length();
  if (shown >= count && is_multiline() && element_->children.length() > 1) {
    b.target = element_->children[1];
    b.pos = 0;
  } else if (shown >= count && count > 0) {
    b.target = t;
    b.pos = count - 1;
    b.after = true;
  } else {
    b.target = t;
    b.pos = shown;
  }
  return b;
}

int textarea_ctl::caret_index() const { return index_of(caret); }
int textarea_ctl::anchor_index() const { return index_of(anchor); }

// Without a caret both ends are 0, which reads as no selection; without an anchor both are the
// caret.
int textarea_ctl::selection_start() const {
  int c = caret_index(), a = anchor_index();
  if (c < 0) return 0;
  return a < 0 ? c : std::min(a, c);
}

int textarea_ctl::selection_end() const {
  int c = caret_index(), a = anchor_index();
  if (c < 0) return 0;
  return a < 0 ? c : std::max(a, c);
}

// Each end is clamped to the text and moved back to a whole code point, so callers may pass
// positions out of range; -1 becomes 0. The anchor may lie after the caret.
void textarea_ctl::select(view* v, int anchor_at, int caret_at) {
  tool::wchars t = text_slice();
  auto place = [&](int i) { return bookmark_at(int(code_point_floor(t, size_t(std::clamp(i, 0, int(t.length)))))); };
  type = selection_ctx::type_unknown;
  anchor = place(anchor_at);
  caret = place(caret_at);
  if (element_ && element_->is_laid_out()) {
    gool::rect r = caret.caret_rect(v);
    // The middle of the caret is remembered as the starting point for later moves through the
    // layout, such as up and down.
    caret_x = (r.left + r.right) / 2;
    caret_y = (r.top + r.bottom) / 2;
  }
  refresh_area(v);
  start_blinking(v);
}

void textarea_ctl::refresh_area(view* v) {
  if (v && element_) v->refresh_element_area(element_, {});
}

void textarea_ctl::beep() const { MessageBeep(MB_ICONWARNING); }

bool textarea_ctl::accepts_char(char16_t c, bool sound) {
  // Enter is decided by the kind of editor alone: the filter is not asked, and a refusal makes no
  // sound.
  if (c == 13) return is_multiline();
  bool ok = c >= 32;
  tool::ustring setting;
  if (ok && element_ && read_attribute(element_, tool::chars("filter"), setting)) ok = char_filter(setting.to_slice()).allows(c);
  if (!ok && sound) beep();
  return ok;
}

// Compacts the array in place, which works because kept never gets ahead of the character being
// read. False means nothing is left, which includes empty input.
bool textarea_ctl::filter_text(tool::array<char16_t>& text) {
  tool::ustring setting;
  bool filtered = element_ && read_attribute(element_, tool::chars("filter"), setting);
  char_filter filter = filtered ? char_filter(setting.to_slice()) : char_filter();
  size_t kept = 0;
  for (char16_t c : text) {
    // Line breaks depend on the kind of editor and skip the filter. A tab stays only when no
    // filter attribute is set, although accepts_char refuses it as a typed character.
    bool keep = (c == 13 || c == 10) ? is_multiline() : c == 9 ? !filtered : c >= 32 && filter.allows(c);
    if (keep) text[kept++] = c;
  }
  text.resize(kept);
  return kept > 0;
}

// The removal is recorded first because its text is read from the store that the next step
// overwrites. A replacement thus makes two records, which undo_group can join.
void textarea_ctl::replace_range(view* v, int start, int end, tool::wchars text, bool record) {
  if (record && end > start) record_removal(start, end, text_slice().sub(size_t(start), size_t(end - start)));
  store_replace(start, end, text);
  if (record && text.length) record_insertion(start, text);
  refresh_edited_text(v, start, end - start, int(text.length));
}

bool textarea_ctl::insert_char(view* v, char16_t c) {
  if (!element_ || is_readonly(element_)) return false;
  remove_composition(v);
  undo_group group(*this);
  delete_selection_or_char(v, 0);
  // Checked after the selection is gone, so typing over selected text works in a full field. When
  // there is no room the key still counts as handled.
  int limit = length_limit();
  int at = caret_index();
  if ((limit > 0 && text_length() >= limit) || at < 0) return beep(), true;
  tool::ustring text(&c, 1);
  // The text is passed to be changed: what comes back is inserted, and an empty text cancels the
  // insertion.
  notify_changing_text(v, change_reason::insertion, text);
  if (text.is_empty()) return true;
  replace_range(v, at, at, text.to_slice(), true);
  select(v, at + int(text.length()), at + int(text.length()));
  notify_changed(v, change_reason::insertion);
  scroll_caret_into_view(v);
  return true;
}

bool textarea_ctl::insert_text(view* v, tool::wchars given, int at, bool replace, int reason) {
  if (!element_ || given.length == 0) return false;
  // With neither a caret nor a given position, the text goes to the end.
  if (caret_index() < 0 && at < 0) select(v, text_length(), text_length());
  remove_composition(v);
  undo_group group(*this);
  if (replace && has_selection()) {
    int start = selection_start(), removed = selection_end() - start;
    // Positions behind the selection move down by what is removed: with 2 to 5 selected, a drop at
    // 8 lands at 5.
    if (at >= selection_end()) at -= removed;
    delete_selection_or_char(v, 0);
  }
  tool::array<char16_t> text(given);
  if (!filter_text(text)) return true;
  int limit = length_limit();
  if (limit > 0 && int(text.length()) + text_length() > limit) {
    // Fills what room there is: at 8 of 10 characters a text of 5 is cut to 2, or to 1 if the cut
    // would split a pair. The beep tells of the loss.
    int room = std::max(0, limit - text_length());
    text.resize(code_point_floor(text.to_slice(), size_t(room)));
    beep();
    if (text.is_empty()) return true;
  }
  tool::ustring changing(text.to_slice());
  notify_changing_text(v, reason, changing);
  if (changing.is_empty()) return true;
  // Bounded by the current text, whose length may have changed since the caller chose the
  // position.
  int where = at >= 0 ? std::min(at, text_length()) : caret_index();
  where = int(code_point_floor(text_slice(), size_t(where)));
  replace_range(v, where, where, changing.to_slice(), true);
  int after = where + int(changing.length());
  select(v, after, after);
  notify_changed(v, reason);
  scroll_caret_into_view(v);
  return true;
}

// Direction 0 deletes a selection and nothing else, so callers use it to clear the way for new
// text. A negative direction takes the character before the caret and a positive one the character
// after it, when nothing is selected.
bool textarea_ctl::delete_selection_or_char(view* v, int direction) {
  if (!element_ || is_readonly(element_)) return false;
  int reason = change_reason::selection_deletion;
  int start = selection_start(), end = selection_end();
  if (start == end) {
    if (direction == 0 || caret_index() < 0) return false;
    size_t at = size_t(caret_index());
    tool::wchars t = text_slice();
    size_t moved = at;
    if (direction < 0 ? moved == 0 : moved >= t.length) return false;
    // Takes a surrogate pair whole. With "a" and a pair, deleting backward from 3 removes 1 to 3,
    // and deleting forward from 1 removes the same.
    moved = direction < 0 ? code_point_floor(t, moved - 1) : std::min(t.length, moved + (is_high_surrogate(t[moved]) && moved + 1 < t.length && is_low_surrogate(t[moved + 1]) ? 2 : 1));
    start = int(std::min(at, moved));
    end = int(std::max(at, moved));
    reason = change_reason::char_deletion;
  }
  notify_changing(v, reason);
  // A backward deletion records its characters at the caret it leaves.
  replace_range(v, start, end, {}, true);
  select(v, start, start);
  notify_changed(v, reason);
  schedule_spellcheck(v);
  scroll_caret_into_view(v);
  return true;
}

// Kinds 0 and 1 step by code point and 10 and 11 go to the ends of the text; the others need the
// laid out lines. The result tells whether anything changed.
bool textarea_ctl::move_caret(view* v, int kind, bool extend) {
  if (!element_ || caret_index() < 0) return false;
  ensure_element_layout(element_, v);
  int before = caret_index(), anchor_at = anchor_index();
  int to = before;
  int n = text_length();
  tool::wchars t = text_slice();
  switch (kind) {
    case 0: to = before > 0 ? int(code_point_floor(t, size_t(before - 1))) : 0; break;
    case 1: to = before < n ? std::min(n, before + (is_high_surrogate(t[size_t(before)]) ? 2 : 1)) : n; break;
    case 10: to = 0; break;
    case 11: to = n; break;
    default: {
      bookmark b = caret;
      gool::point remembered{caret_x, caret_y};
      if (!element_->move_caret_in_layout(v, b, kind, remembered)) return false;
      int found = index_of(b);
      if (found < 0) return false;
      to = found;
      // select has just set the remembered point to the new caret, so the old one is put back.
      // Otherwise passing through a short line would lose the column for the lines after it.
      if (kind == 4 || kind == 5) {
        select(v, extend ? anchor_at : to, to);
        caret_x = remembered.x, caret_y = remembered.y;
        scroll_caret_into_view(v);
        return to != before;
      }
    }
  }
  // A move that goes nowhere can still collapse a selection: with the caret at 0 and the anchor at
  // 4, a plain move to the start selects 0 to 0. When extending, nothing would change.
  if (to == before && (!extend ? anchor_at == before : true)) return false;
  select(v, extend ? anchor_at : to, to);
  scroll_caret_into_view(v);
  return true;
}

int textarea_ctl::index_at_point(view* v, gool::point p) {
  ensure_element_layout(element_, v);
  bookmark b = element_->find_position_at(v, p, 0);
  int i = index_of(b);
  // A point that hits no text gives the start when it lies above the element, otherwise the end.
  return i < 0 ? (p.y < 0 ? 0 : text_length()) : i;
}

void textarea_ctl::set_caret_at_point(view* v, gool::point p, bool extend) {
  int at = index_at_point(v, p);
  select(v, extend ? anchor_index() : at, at);
}

void textarea_ctl::select_word_or_line(view* v, bool line) {
  tool::wchars t = text_slice();
  int at = std::max(0, caret_index()), n = int(t.length);
  auto word = [&](char16_t c) { return c > 32 && !tool::wchars(u".,;:!?()[]{}\"'/\\<>").contains(c); };
  // Grows over characters of the same class as the one at the caret. In "foo, bar" position 1
  // selects "foo" and position 3 selects the comma and the space. The end of the text counts as no
  // word, so after "foo" nothing is selected.
  auto same = [&](int i) { return line ? t[size_t(i)] != u'\n' : word(t[size_t(i)]) == (at < n && word(t[size_t(at)])); };
  int start = at, end = at;
  while (start > 0 && same(start - 1)) --start;
  while (end < n && same(end)) ++end;
  select(v, start, end);
}

void textarea_ctl::scroll_caret_into_view(view* v) {
  // Once after a run of edits, when the view gets to its posted work: laying the text out again
  // after every character would make long runs of keys quadratic.
  if (!v || !element_ || scroll_pending_) return;
  scroll_pending_ = true;
  // The view's own queue runs it, so the view outlives it; a handle on the view would be a cycle.
  tool::handle<ctl> keep(this);
  v->post_callback([this, keep, v] {
    // Cleared before the early returns, or no later edit could ask for scrolling again.
    scroll_pending_ = false;
    // The editor may have been detached between the posting and this call.
    if (!element_ || !element_->is_connected()) return;
    ensure_element_layout(element_, v);
    gool::rect r = caret.caret_rect(v);
    if (r.is_empty() && r.left == 0 && r.top == 0) return;
    gool::point origin = element_->get_position_in_view(v);
    // From view to element coordinates, with a pixel to spare on each side: a caret from 110 to
    // 111 in an element at 100 becomes 9 to 12.
    gool::rect inside{r.left - origin.x - 1, r.top - origin.y - 1, r.right - origin.x + 1, r.bottom - origin.y + 1};
    v->scroll_to_view(element_, inside, false, 0, true);
  });
}

// Deletes text on both sides of the selection and keeps the selection itself. In "abcdef" with "c"
// selected, 1 before and 2 after leave "acf" with "c" still selected.
bool textarea_ctl::delete_around_caret(int before, int after) {
  if (!element_ || !editable() || before < 0 || after < 0 || caret_index() < 0) return false;
  view* v = element_->get_document_view();
  remove_composition(v);
  tool::wchars t = text_slice();
  int start = selection_start(), end = selection_end();
  // Both ends are rounded outwards, so a pair that is half in range goes whole.
  int from = int(code_point_floor(t, size_t(std::max(0, start - before))));
  int to = int(code_point_ceil(t, size_t(std::min(text_length(), end + after))));
  // Joins the two deletions into one undo step.
  undo_group group(*this);
  // The later part first, so that the earlier one keeps its indices.
  if (to > end) {
    select(v, end, to);
    delete_selection_or_char(v, 0);
  }
  if (from < start) {
    select(v, from, start);
    delete_selection_or_char(v, 0);
  }
  select(v, from, from + (end - start));
  return true;
}

bool textarea_ctl::set_selection_range(int start, int end) {
  if (!element_) return false;
  select(element_->get_document_view(), start, end);
  return true;
}

tool::ustring textarea_ctl::get_text_before_caret() {
  int s = selection_start();
  return tool::ustring(text_slice().sub(0, size_t(s)));
}

// Without a caret this is the whole text, as the selection's end is then 0.
tool::ustring textarea_ctl::get_text_after_caret() {
  tool::wchars t = text_slice();
  return tool::ustring(t.sub(size_t(selection_end())));
}

tool::ustring textarea_ctl::get_selected_text() {
  int s = selection_start();
  return tool::ustring(text_slice().sub(size_t(s), size_t(selection_end() - s)));
}

}  // namespace html::behavior
