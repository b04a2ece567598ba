// A position in the tree: before (or, with the after flag, after) the item at a position of a
// node (a character of a text node, a child of an element), and its place in document order.
#pragma once

#include <cstdint>
#include <utility>

#include "gool/geom.h"
#include "tool/containers/array.h"
#include "tool/resource.h"
#include "tool/text/string.h"

namespace html {

class node;
class element;
class view;
struct text_position;

struct bookmark {
  static constexpr int32_t unset = INT32_MIN;

  tool::handle<node> target;
  int32_t pos = unset;
  bool after = false;

  // The position with unset counting as 0.
  int32_t at() const { return pos == unset ? 0 : pos; }
  // The caret offset: the position plus the after flag.
  int32_t caret_offset() const { return at() + (after ? 1 : 0); }
  bool is_valid() const { return !target.is_null(); }
  // Exchanges node, position and flag with another bookmark.
  void swap(bookmark& o) {
    std::swap(target, o.target);
    std::swap(pos, o.pos);
    std::swap(after, o.after);
  }

  // The first position of a node with count items: before item 0.
  static bookmark start_of(const node* n);
  // The last position: after the last item, or before item 0 when there is none.
  static bookmark end_of(const node* n, int count);

  // Document order (bookmark_order.cpp). The tree path: 2 x index per node from the top (or
  // from below stop) down to the node, then 2 x pos + after. Nothing for a bookmark without a
  // node.
  void tree_path(tool::array<int32_t>& out, const node* stop) const;
  // The path's last entry, 2 x pos + after. Scripts store positions anywhere in the 32-bit
  // range; those beyond half of it (past any node's items) order as its ends, so that doubling
  // cannot overflow.
  int32_t path_entry() const;
  void to_tree_path(tool::array<int32_t>& out, const node* stop) const;
  // The bookmark a path names under root; without a node when the path does not lead to one.
  static bookmark from_tree_path(tool::slice<int32_t> path, node* root);
  // Negative, 0 or positive as a lies before, at or after b: found by climbing to the nearest
  // common ancestor, without building either path.
  static int compare(const bookmark& a, const bookmark& b);
  static int compare_paths(tool::slice<int32_t> a, tool::slice<int32_t> b);
  bool operator<(const bookmark& o) const { return compare(*this, o) < 0; }
  bool operator>(const bookmark& o) const { return compare(*this, o) > 0; }
  bool operator<=(const bookmark& o) const { return compare(*this, o) <= 0; }
  bool operator>=(const bookmark& o) const { return compare(*this, o) >= 0; }
  // The same node, position (unset as 0) and flag.
  bool same_as(const bookmark& o) const { return target == o.target && at() == o.at() && after == o.after; }
  // Set, with a position, connected and in an element.
  bool is_live() const;
  bool is_inside(const element* e) const;
  // first <= this < last, with the two ends taken in either order.
  bool is_between(const bookmark& first, const bookmark& last) const;

  // What the node says of the position (bookmark_queries.cpp); false when it is not live.
  bool is_at_end(view* v) const;
  bool advance_into(view* v) const;
  bool is_at_start() const;
  bool is_at_last() const;
  bool is_at_start_of_block(view* v) const;
  bool is_at_end_of_block(view* v) const;
  bool is_at_start_of_inline_level(view* v) const;
  // Moves a live bookmark by count caret positions through the nodes' own steps (backward for
  // a negative count); false as soon as a step fails or leaves it not live (bookmark_steps.cpp).
  bool step(int32_t count);
  // The signed number of forward steps from a to b (negative when a lies after b), counting
  // until a step fails.
  static int32_t distance(bookmark a, bookmark b);
  // The equivalent position without the after flag.
  bookmark normalized_copy() const;
  // Equal, or the last position of an element and the start of its next sibling.
  bool same_caret_place(const bookmark& o) const;
  // Moves by a movement kind once the holding box's layout is current.
  bool move(view* v, int kind, tool::array<char16_t>* text = nullptr);
  // The caret geometry from the text flow of the block that holds the position.
  bool get_text_position(view* v, text_position& out) const;
  // The caret box in view coordinates; empty without a text position.
  gool::rect caret_rect(view* v) const;
  // From a character of a text node that carries the named mark, this bookmark moves back and
  // `end` forward over the run of the node's characters that carry it, and `text` gets the run;
  // false, with nothing changed, on a character without the mark (layout/char_mark_ranges.cpp).
  bool set_to_mark(bookmark& end, tool::ustring& text, tool::chars name);
};

// Where the coordinates of a text block's lines start, in view coordinates.
gool::point text_lines_origin(view* v, element* block);

// The box of the caret stops between two positions, in view coordinates.
gool::rect text_range_rect(view* v, const bookmark& a, const bookmark& b);

}  // namespace html
