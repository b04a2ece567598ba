/*
 * Edits inline spans by first cutting the tree and then wrapping or unwrapping whole nodes. Ranges
 * within one text block are worked on directly; longer ones are divided into one part per block,
 * and the same single-block code runs on the parts in document order. That code splits the tree
 * until both ends sit on children of one base element, so the actual edit only needs child
 * indexes. Bookmarks passed by reference carry the result back, so a caller's positions can change
 * even where the tree hardly does.
 */
#include "html/behaviors/span_edits.h"

#include <utility>

#include "html/behaviors/atomic_edits.h"
#include "html/behaviors/range_edits.h"
#include "html/dom/caret_walker.h"
#include "html/dom/common_ancestors.h"
#include "html/dom/tree_walker.h"
#include "html/view/view.h"
#include "tool/exception.h"

namespace html::behavior {

namespace {

// One text block's share of a range.
struct block_range {
  element* block;
  bookmark start, end;
};

// The text blocks of the texts from the start's to the end's, in document order, each with
// its part of the range.
tool::array<block_range> block_ranges(const bookmark& start, const bookmark& end, element* first, element* last) {
  // For a range from the middle of P1 to the middle of P3 this gives P1 from start to its last
  // caret position, P2 whole, and P3 from its first caret position to end. Texts ahead of the
  // first block are skipped, since the walk begins at the common ancestor, and further texts of
  // the block just added produce no second entry.
  tool::array<block_range> out;
  node* common = common_ancestor_a(start.target.ptr(), end.target.ptr());
  tree_walker walk(common && common->is_element() ? common : start.target->get_element_self());
  node_handle n;
  bool begun = false;
  while (walk.next(n)) {
    if (!n->is_text()) continue;
    element* block = n->containing_text_block();
    if (!begun && block != first) continue;
    begun = true;
    if (!block || (!out.is_empty() && out.last().block == block)) continue;
    block_range r{block, block == first ? start : block->first_caret_position(), block == last ? end : block->last_caret_position()};
    out.push(r);
    if (block == last) break;
  }
  return out;
}

void repaint_root(view* v, editing_ctx& ctx, element* base) {
  if (v && ctx.get_root()) v->refresh_element_area(ctx.get_root(), {});
  base->invalidate_style(v, false);
}

// The range as whole children of one base: start before its first, end after its last.
element* cut_to_children(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, bool climb) {
  // The split has already changed the tree when the check below answers null, so null means that
  // no common base was reached, not that nothing happened. With climb the split may go above the
  // ends' nearest common ancestor.
  element* base = split_range_at_common_ancestor(v, ctx, a, start, end, climb);
  if (start.target.ptr() != base || end.target.ptr() != base || start.after || !end.after) return nullptr;
  repaint_root(v, ctx, base);
  return base;
}

// Shared by both wrapping calls: wrap receives the base and two child indexes and returns the
// element that now holds those children, from which the new ends are read.
template <class Wrap>
bool wrap_range(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, Wrap wrap) {
  element* base = cut_to_children(v, ctx, a, start, end, false);
  if (!base) return false;
  // The end comes back as a position after a child, while wrap takes plain at() indexes, so it is
  // normalised before its index is read.
  normalize_position(end);
  element* w = wrap(base, start.at(), end.at());
  // The view is brought up to date before the caret positions of the changed content are asked
  // for.
  if (v) v->update(false);
  start = w->first_caret_position();
  end = w->last_caret_position();
  return true;
}

void check_ends(const bookmark& start, const bookmark& end, const char* text) {
  if (!start.is_live() || !end.is_live()) throw tool::exception(text);
}

// Puts the ends in order and answers their text blocks.
std::pair<element*, element*> ordered_blocks(bookmark& start, bookmark& end) {
  check_ends(start, end, "start.valid() && end.valid()");
  // The swap acts on the caller's own bookmarks, so a range given backwards comes back in document
  // order.
  if (end < start) start.swap(end);
  element* first = start.target->containing_text_block();
  element* last = end.target->containing_text_block();
  if (!first || !last) throw tool::exception("tb_start && tb_end");
  return {first, last};
}

}  // namespace

// An empty tag list matches nothing, while an empty attribute list accepts an element on its tag
// alone. A wanted attribute with an empty value asks only for presence: color="" accepts
// color="red", but color="blue" refuses it.
bool span_filter::matches(const element* e) const {
  bool tagged = false;
  for (uint32_t t : tags) tagged = tagged || e->tag_id() == t;
  if (!tagged) return false;
  for (const attribute_item& want : attributes.items) {
    tool::ustring have;
    if (!e->attributes.try_get(want.name, have) || (!want.value.is_empty() && have != want.value)) return false;
  }
  return true;
}

bool span_filter::covers(const node* n) const {
  for (element* e = n->get_element_self(); e && e != block; e = e->parent())
    if (matches(e)) return true;
  return false;
}

bool wrap_range_in_new_element(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, uint32_t tag,
                               const attribute_list& attributes) {
  return wrap_range(v, ctx, a, start, end, [&](element* base, int32_t from, int32_t to) {
    return wrap_nodes::exec_clone(v, ctx, a, base, from, to, tag, attributes);
  });
}

bool wrap_range_in_element(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, element* wrapper) {
  return wrap_range(v, ctx, a, start, end,
                    [&](element* base, int32_t from, int32_t to) { return wrap_nodes::exec(v, ctx, a, base, from, to, wrapper); });
}

bool apply_span_to_range(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, uint32_t tag,
                         const attribute_list& attributes) {
  auto [first, last] = ordered_blocks(start, end);
  if (first == last) {
    wrap_range_in_new_element(v, ctx, a, start, end, tag, attributes);
    return true;
  }
  // The parts are all computed before the first wrap, while both original ends still describe the
  // unchanged tree.
  tool::array<block_range> ranges = block_ranges(start, end, first, last);
  // Cleared so that the loop can tell whether the first part's start has been stored yet; end is
  // simply overwritten until the last part.
  start = bookmark();
  for (block_range& r : ranges) {
    check_ends(r.start, r.end, "first.valid() && end.valid()");
    wrap_range_in_new_element(v, ctx, a, r.start, r.end, tag, attributes);
    end = r.end;
    if (!start.is_valid()) start = r.start;
  }
  return true;
}

bool remove_spans_in_block(view* v, editing_ctx& ctx, action* a, const span_filter& filter, bookmark& start, bookmark& end) {
  bookmark s = start, e = end;
  // An end inside a matching element stays put and the split climbs out from there. An uncovered
  // end moves inward instead, to the nearest matching element: for aa<b>bb</b>cc selected whole, s
  // goes to the start of bb and e to its end, so aa and cc are left out of the cut.
  bool start_covered = filter.covers(s.target.ptr()), end_covered = filter.covers(e.target.ptr());
  bool start_found = false, end_found = false;
  if (!start_covered) {
    caret_walker walk(start, end, true);
    for (bookmark b; !start_found && walk.next(b);)
      if (b.is_at_start() && filter.covers(b.target.ptr())) s = b.target->first_caret_position(), start_found = true;
  }
  if (!end_covered) {
    caret_walker walk(start, end, false);
    for (bookmark b; !end_found && walk.next(b);)
      if (b.is_at_last() && filter.covers(b.target.ptr())) e = b.target->last_caret_position(), end_found = true;
  }
  // Also stops when the ends meet, as with a collapsed range inside a matching element, before
  // anything is split.
  if ((!start_covered && !start_found && !end_covered && !end_found) || !(s < e)) return false;
  element* base = cut_to_children(v, ctx, a, s, e, true);
  if (!base) return false;
  normalize_position(s);
  normalize_position(e);
  unwrap_matching_in_range(v, a, filter, base, s, e);
  // Only a covered end lay in the part that was cut and unwrapped, so only that one takes the new
  // position; an uncovered end keeps the caller's bookmark.
  if (start_covered) start = s;
  if (end_covered) end = e;
  if (v) v->update(false);
  return true;
}

void unwrap_matching_in_range(view* v, action* a, const span_filter& filter, element* e, bookmark& start, bookmark& end) {
  if (filter.matches(e)) {
    std::tie(start, end) = unwrap_element::exec(v, a, e);
    return;
  }
  // Last first and a level at a time from a list, so a deep tree costs no stack.
  element_list pending;
  // The bounds are clamped to the existing children, so a start of -1 counts as 0 and an end of 9
  // among 5 children stops at 5. The list is filled before any unwrapping, because exec overwrites
  // the start and end read here.
  for (int32_t i = std::max(start.at(), 0); i < std::min(end.at(), e->child_count()); ++i)
    if (e->child(i)->is_element()) pending.push(element_handle(static_cast<element*>(e->child(i).ptr())));
  while (!pending.is_empty()) {
    element_handle next = pending.pop();
    if (filter.matches(next.ptr())) {
      std::tie(start, end) = unwrap_element::exec(v, a, next.ptr());
      continue;
    }
    for (const node_handle& c : next->children)
      if (c->is_element()) pending.push(element_handle(static_cast<element*>(c.ptr())));
  }
}

bool remove_spans_from_range(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, tool::slice<uint32_t> tags,
                             const attribute_list& attributes) {
  auto [first, last] = ordered_blocks(start, end);
  if (first == last) return remove_spans_in_block(v, ctx, a, {first, tags, attributes}, start, end);
  // The filter is rebuilt for each part, so that its climb stops at that part's block. Only the
  // first and last blocks report positions back; those of the blocks between are dropped, and the
  // answer is true whether or not anything was unwrapped.
  for (block_range& r : block_ranges(start, end, first, last)) {
    remove_spans_in_block(v, ctx, a, {r.block, tags, attributes}, r.start, r.end);
    if (r.block == first) start = r.start;
    if (r.block == last) end = r.end;
  }
  return true;
}

}  // namespace html::behavior
