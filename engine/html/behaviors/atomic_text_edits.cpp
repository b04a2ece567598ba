// The atomic edits of characters in text nodes, and the white space they keep visible.
#include <algorithm>
#include <cwctype>

#include "html/behaviors/atomic_edits.h"
#include "html/dom/edit_count.h"
#include "html/dom/text.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

// Edits the characters of text nodes as undoable steps: replacing, inserting, deleting a range,
// and deleting single characters, where a following keystroke can join the step before it. An edit
// changes the characters, tells the editing context which range came or went, and has the parent
// laid out again. Where white space collapses, inserting and range deletion repair the spaces
// through normalize_spaces, which records a replace_text after their own step, while character
// removal puts in one no-break space itself. Deleting a node's whole text as characters removes
// the node and the ancestors left blank by it.
constexpr char16_t nbsp = 0xA0;

void insert_chars(text* t, int32_t at, tool::wchars chars) {
  for (size_t i = 0; i < chars.length; ++i) t->chars.insert(size_t(at) + i, chars[i]);
  note_content_changed();
}

void remove_chars_at(text* t, int32_t at, int32_t count) {
  t->chars.remove(size_t(at), size_t(count));
  t->marks.clear();
  note_content_changed();
}

void set_char(text* t, int32_t at, char16_t c) {
  t->chars[size_t(at)] = c;
  note_content_changed();
}

// Never returns null: it throws the first message for a dead bookmark and the second for a node
// that is not text.
text* checked_text(const bookmark& b, const char* valid, const char* is_text) {
  if (!b.is_live()) throw tool::exception(valid);
  text* t = text_of(b.target.ptr());
  if (!t) throw tool::exception(is_text);
  return t;
}

// The document's root and body and scrolling containers: a blank one keeps its place.
bool has_own_overflow(view* v, element* e) {
  if (e->tag_id() == tag::id_body || e->tag_id() == tag::id_html) return true;
  const style* s = e->get_style(v);
  return s && (style::overflow_scrolls(s->overflow_x) || style::overflow_scrolls(s->overflow_y));
}

// When the removal reached the end of the text, no character is left at start to hold the caret:
// taking 3 to 5 out of five characters leaves length 3, so the last position is used.
bookmark caret_after_removal(text* t, int32_t start, bool after) {
  if (start < t->length()) return {node_handle(t), start, after};
  return t->last_caret_position();
}

}  // namespace

// The no-break space is excluded by name because iswspace may count it as white space in some
// locales.
bool is_plain_space(char16_t c) { return c < 0x100 && c != nbsp && std::iswspace(c); }

bool collapses_white_space(view* v, const node* n) {
  const style* s = n->get_parent_style(v);
  return !s || s->white_space <= 1;
}

void relayout_text(view* v, node* n) {
  if (element* box = n->find_ancestor_by_test(v)) box->relayout_if_needed(v);
}

// A parent connected to this view only gets an update request; otherwise its layout is dropped and
// refreshed at once. drop_first drops the layout in both cases.
void invalidate_text_parent(view* v, node* n, bool drop_first) {
  element* p = n->parent();
  if (!p) throw tool::exception("n->parent");
  if (drop_first) p->drop_layout(v);
  if (v && p->is_connected() && p->get_document_view() == v) {
    v->request_update(p, 5);
  } else {
    p->drop_layout(v);
    p->refresh(v, 0);
  }
}

bool replace_text::exec(view* v, action* a, node* n, tool::wchars chars) {
  if (!n) throw tool::exception("pt");
  if (!n->is_text()) throw tool::exception("pt->is_text()");
  auto* r = new replace_text();
  r->target = n;
  r->other = tool::ustring(chars);
  a->record(r);
  r->swap(v);
  return true;
}

// Exchanges the node's text with other, so a second call turns the change back. The old text is
// copied before the assignment overwrites it.
void replace_text::swap(view* v) {
  text* t = text_of(target.ptr());
  tool::ustring was(t->chars.to_slice());
  t->chars.assign(other.to_slice());
  t->marks.clear();
  note_content_changed();
  other = std::move(was);
  invalidate_text_parent(v, t, true);
  if (v) v->update(false);
}

bool normalize_spaces(view* v, action* a, node* n) {
  text* t = text_of(n);
  element* block = n->containing_text_block();
  bool at_end = block && block->child_count() > 0 && block->child(block->child_count() - 1).ptr() == n;
  bool at_start = block && block->child_count() > 0 && block->child(0).ptr() == n;
  tool::array<char16_t> c(t->chars.to_slice());
  int32_t len = int32_t(c.length());
  int changed = 0;
  // Only spaces turn into no-break spaces: a tab or another white-space character stays as typed.
  if (len > 0) {
    char16_t prev = c[0];
    for (int32_t i = 1; i < len - 1; ++i) {
      if (c[size_t(i)] == u' ' && is_plain_space(prev)) c[size_t(i)] = nbsp, ++changed;
      prev = c[size_t(i)];
    }
    if (c[size_t(len - 1)] == u' ' && at_end) c[size_t(len - 1)] = nbsp, ++changed;
    if (c[0] == u' ' && at_start) c[0] = nbsp, ++changed;
    for (int32_t i = 1; i < len - 1; ++i)
      if (c[size_t(i)] == nbsp && !is_plain_space(c[size_t(i - 1)])) c[size_t(i)] = u' ', ++changed;
    if (!changed) {
      if (c[size_t(len - 1)] == nbsp && !at_end) c[size_t(len - 1)] = u' ', ++changed;
      if (c[0] == nbsp && !at_start) c[0] = u' ', ++changed;
    }
  }
  if (changed) replace_text::exec(v, a, n, c.to_slice());
  return true;
}

// Text goes into the text node at the position, else into a text sibling on the side the position
// faces, else into a new node. On success at moves behind the inserted characters; without a
// parent it is cleared and the result is false.
bool insert_text::exec(view* v, editing_ctx& ctx, action* a, bookmark& at, tool::wchars chars) {
  node* n = at.target.ptr();
  element* p = n ? n->parent() : nullptr;
  if (!p) {
    at = {};
    return false;
  }
  bool attached = n->is_text() && p->child(n->get_index()).ptr() == n;
  if (!attached) {
    node* beside = at.after ? n->get_next_sibling() : n->get_previous_sibling();
    if (beside && beside->is_text()) {
      // For a previous sibling the caret stands after its last character, so the new text
      // continues it.
      at = at.after ? bookmark{node_handle(beside), 0, false} : bookmark{node_handle(beside), text_of(beside)->length() - 1, true};
    } else {
      node_handle fresh(new text(chars));
      int32_t index = n->get_index();
      if (at.after) {
        ++index;
      } else if (p->child_count() == 1 && n->is_br()) {
        // A lone BR holds the line open only until text arrives.
        delete_node::exec(v, ctx, a, n);
        index = 0;
      }
      // The new node already carries the characters, so this path records the node's insertion and
      // no insert_text step.
      insert_node::exec(v, ctx, a, p, index, fresh);
      at = fresh->last_caret_position();
      return true;
    }
  }
  text* t = checked_text(at, "pos.valid()", "pos.node->is_text()");
  auto* i = new insert_text();
  i->target = t;
  // A position past the text counts as its end, both here and where the run continues.
  i->start = std::min(at.caret_offset(), t->length());
  a->record(i);
  if (!i->append(v, ctx, a, at, chars)) throw tool::exception("r");
  return true;
}

// Takes only characters that continue the run: with start 3 and two characters inserted, the
// position must be at 5 in the same text. Otherwise it returns false with nothing changed, and the
// caller needs a new step.
bool insert_text::append(view* v, editing_ctx& ctx, action* a, bookmark& at, tool::wchars chars) {
  text* t = checked_text(at, "bm.valid()", "bm.node->is_text()");
  int32_t e = std::min(at.caret_offset(), t->length());
  if (t != target.ptr() || e != start + int32_t(inserted.length())) return false;
  int32_t first = e;
  inserted.append(chars);
  insert_chars(t, e, chars);
  e += int32_t(chars.length);
  // Normalizing swaps characters one for one and keeps the length, so first and e still hold
  // afterwards.
  if (collapses_white_space(v, t)) normalize_spaces(v, a, t);
  ctx.on_inserted(t, first, int32_t(chars.length));
  if (!t->parent()) throw tool::exception("n->parent");
  relayout_text(v, t);
  at = {node_handle(t), e - 1, true};
  return true;
}

void insert_text::undo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  int32_t count = int32_t(inserted.length());
  // The run is removed by position and count, not by content, so the range is checked before
  // anything changes.
  if (start < 0 || start + count > t->length()) throw tool::exception("r");
  remove_chars_at(t, start, count);
  ctx.on_removed(t, start, count);
  invalidate_text_parent(v, t, true);
  if (v) v->update(false);
  // The caret goes behind the character before the run: for start 3 that is after character 2, and
  // for start 0 or an emptied text it is the front.
  ctx.set_selection(v, start > 0 && t->length() ? bookmark{node_handle(t), start - 1, true} : bookmark{node_handle(t), 0, false}, {});
}

void insert_text::redo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  if (start < 0 || start > t->length()) throw tool::exception("r");
  insert_chars(t, start, inserted.to_slice());
  ctx.on_inserted(t, start, int32_t(inserted.length()));
  invalidate_text_parent(v, t, true);
  if (v) v->update(false);
  ctx.set_selection(v, {node_handle(t), start + int32_t(inserted.length()) - 1, true}, {});
}

// A negative or too large end means the end of the text: with length 5, (2, -1) deletes 2 to 5. An
// empty range records nothing. The node stays even when all its characters go.
bookmark delete_text_range::exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end) {
  text* t = text_of(n);
  if (!t) throw tool::exception("pt->is_text()");
  int32_t len = t->length();
  if (end < 0 || end > len) end = len;
  start = std::clamp(start, 0, end);
  if (start == end) return t->last_caret_position();
  auto* d = new delete_text_range();
  d->target = t;
  d->removed = tool::ustring(t->chars.to_slice().sub(size_t(start), size_t(end - start)));
  d->start = start;
  d->end = end;
  a->record(d);
  remove_chars_at(t, start, end - start);
  ctx.on_removed(t, start, end - start);
  if (collapses_white_space(v, t)) normalize_spaces(v, a, t);
  invalidate_text_parent(v, t, false);
  return caret_after_removal(t, start, false);
}

void delete_text_range::undo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  // nbsp_index counts in the text without the removed run, so it is used before the run returns
  // here, and in redo only after the run is gone.
  if (nbsp_index != bookmark::unset && nbsp_index < t->length()) set_char(t, nbsp_index, u' ');
  if (start > t->length()) throw tool::exception("r");
  insert_chars(t, start, removed.to_slice());
  ctx.on_inserted(t, start, end - start);
  invalidate_text_parent(v, t, false);
}

void delete_text_range::redo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  if (end > t->length()) throw tool::exception("r");
  remove_chars_at(t, start, end - start);
  if (nbsp_index != bookmark::unset && nbsp_index < t->length()) set_char(t, nbsp_index, nbsp);
  ctx.on_removed(t, start, end - start);
  invalidate_text_parent(v, t, false);
}

// Shared by the first removal and by those that join the step. The caller sets nbsp_injected
// beforehand and, for backward removal, position too.
void remove_chars::take_out(view* v, editing_ctx& ctx, text* t, int32_t start, int32_t end, bool at_front) {
  tool::ustring taken(t->chars.to_slice().sub(size_t(start), size_t(end - start)));
  // Keeps removed in text order: backspacing over d and then c puts c in front and gives "cd",
  // while forward removal appends.
  removed = at_front ? taken + removed.to_slice() : removed + taken.to_slice();
  remove_chars_at(t, start, end - start);
  // One no-break space stands for the white space taken along: deleting b forward in "a b c" also
  // takes the space after it and leaves a no-break space before c.
  if (nbsp_injected) insert_chars(t, start, tool::wchars(&nbsp, 1));
  ctx.on_removed(t, start, end - start);
  relayout_text(v, t);
}

void remove_chars::undo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  // The injected space sits at position, so it must go before the removed characters return there.
  if (nbsp_injected) {
    if (position >= t->length()) throw tool::exception("r");
    remove_chars_at(t, position, 1);
  }
  if (position > t->length()) throw tool::exception("r");
  insert_chars(t, position, removed.to_slice());
  ctx.on_inserted(t, position, int32_t(removed.length()));
  invalidate_text_parent(v, t, false);
}

void remove_chars::redo(view* v, editing_ctx& ctx) {
  text* t = text_of(target.ptr());
  // The count includes the white space taken along, so this one removal covers both.
  int32_t count = int32_t(removed.length());
  if (position + count > t->length()) throw tool::exception("r");
  remove_chars_at(t, position, count);
  if (nbsp_injected) insert_chars(t, position, tool::wchars(&nbsp, 1));
  ctx.on_removed(t, position, count);
  invalidate_text_parent(v, t, false);
}

namespace {

bool removable(text* t, int32_t start, int32_t end) { return t && 0 <= start && start < end && end <= t->length(); }

// Grows [start, end) over the white space beside it; true when it took any.
bool take_white_space(text* t, int32_t& start, int32_t& end, bool forward) {
  bool took = false;
  if (forward)
    for (; end < t->length() && std::iswspace(t->chars[size_t(end)]); ++end) took = true;
  else
    for (; start > 0 && std::iswspace(t->chars[size_t(start - 1)]); --start) took = true;
  return took;
}

template <class Kind>
bookmark remove_chars_exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end, bool forward) {
  text* t = text_of(n);
  if (!removable(t, start, end)) return {};
  // Removing everything would leave an empty text node, so the node itself is deleted, with no
  // step of this kind recorded.
  if (start == 0 && end == t->length()) return delete_node_and_empty_ancestors(v, ctx, a, t, !forward);
  auto* r = new Kind();
  r->target = t;
  a->record(r);
  if (collapses_white_space(v, t)) r->nbsp_injected = take_white_space(t, start, end, forward);
  // Set after the growth, because backward removal may have moved start over white space.
  r->position = start;
  r->take_out(v, ctx, t, start, end, false);
  // After a backward removal the caret stands behind the injected space, after a forward one
  // before it.
  return caret_after_removal(t, start, !forward && r->nbsp_injected);
}

}  // namespace

bookmark remove_char_forward::exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end) {
  return remove_chars_exec<remove_char_forward>(v, ctx, a, n, start, end, true);
}

bookmark remove_char_backward::exec(view* v, editing_ctx& ctx, action* a, node* n, int32_t start, int32_t end) {
  return remove_chars_exec<remove_char_backward>(v, ctx, a, n, start, end, false);
}

// The text closes up after each forward removal, so the next character is again at position. A
// step that injected a space takes no more.
bool remove_char_forward::can_extend(node* n, int32_t start, int32_t end) const {
  return n == target.ptr() && end - start == 1 && !nbsp_injected && start == position;
}

// Backward removal moves down: after 3 to 4 is removed, position is 3 and the next range must be 2
// to 3.
bool remove_char_backward::can_extend(node* n, int32_t start, int32_t end) const {
  return n == target.ptr() && end - start == 1 && !nbsp_injected && end == position;
}

// Returns false, with nothing changed, for a range that does not continue the step or that would
// empty the text. Joining a step that injected a space throws, so can_extend should be asked
// first.
bool remove_char_forward::extend(view* v, editing_ctx& ctx, node* n, int32_t start, int32_t end, bookmark& out) {
  text* t = text_of(n);
  if (!removable(t, start, end) || t != target.ptr() || start != position || (start == 0 && end == t->length())) return false;
  if (nbsp_injected) throw tool::exception("!nbsp_injection");
  if (collapses_white_space(v, t)) nbsp_injected = take_white_space(t, start, end, true);
  take_out(v, ctx, t, start, end, false);
  out = caret_after_removal(t, start, false);
  return true;
}

bool remove_char_backward::extend(view* v, editing_ctx& ctx, node* n, int32_t start, int32_t end, bookmark& out) {
  text* t = text_of(n);
  if (!removable(t, start, end) || t != target.ptr() || end != position || (start == 0 && end == t->length())) return false;
  if (nbsp_injected) throw tool::exception("!nbsp_injection");
  if (collapses_white_space(v, t)) nbsp_injected = take_white_space(t, start, end, false);
  // Position follows the front of the growing run, where undo puts the characters back.
  position = start;
  take_out(v, ctx, t, start, end, true);
  out = caret_after_removal(t, start, nbsp_injected);
  return true;
}

// Looks at direct children only: an element other than a BR makes it not blank, even when that
// element is empty. No children at all counts as blank.
bool is_blank_element(const element* e) {
  for (const node_handle& c : e->children) {
    if (c->is_comment() || c->is_br()) continue;
    if (!c->is_text()) return false;
    for (char16_t ch : c->get_text_slice())
      if (!std::iswspace(ch)) return false;
  }
  return true;
}

// Deletes n, then climbs while the parent left behind is blank. The climb ends at a parent with
// content, at a block box, at the root or at an element that keeps its own place. For the root
// itself nothing is deleted and the position is empty.
bookmark delete_node_and_empty_ancestors(view* v, editing_ctx& ctx, action* a, node* n, bool backward) {
  element* root = ctx.get_root();
  if (n == root) return {};
  bookmark neighbour;
  // A loop, not recursion: a blank chain may be thousands of levels deep.
  while (n != root) {
    element* p = n->parent();
    if (!p) throw tool::exception("p");
    node* beside = backward ? n->get_previous_sibling() : n->get_next_sibling();
    // Found before the deletion, while n still has siblings. Each level replaces it, so the result
    // lies beside the topmost node deleted.
    neighbour = beside ? (backward ? beside->make_end_position() : beside->make_start_position()) : p->make_start_position();
    delete_node::exec(v, ctx, a, n);
    if (!is_blank_element(p)) break;
    if (p->is_block_box(v)) {
      // Recorded, unlike a bare append, so that undo gives back the tree exactly.
      insert_node::exec(v, ctx, a, p, p->child_count(), node_handle(new text(tool::wchars())));
      p->ensure_layout(v);
      return p->first_caret_position();
    }
    if (p == root || has_own_overflow(v, p)) return p->first_caret_position();
    n = p;
  }
  // The deletion may have made this text the first or last child of its block, where a plain space
  // would collapse.
  if (text_of(neighbour.target.ptr()) && neighbour.target->parent() && collapses_white_space(v, neighbour.target.ptr()))
    normalize_spaces(v, a, neighbour.target.ptr());
  return neighbour;
}

}  // namespace html::behavior
