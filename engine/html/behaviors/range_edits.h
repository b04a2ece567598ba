// The range primitives the structural edits stand on: cutting the tree at both ends of a range,
// joining siblings that meet, deleting what lies between two positions, removing a node with
// the ancestors it leaves empty, and putting the caret back on a caret stop. Every change is
// recorded in the caller's action; a broken invariant throws tool::exception with its check.
#pragma once

#include <cstdint>

#include "html/behaviors/editing_actions.h"

namespace html::behavior {

class richtext_ctl;

// Folds the after flag into the position (clamped into a text).
void normalize_position(bookmark& b);
// Splits up to the common ancestor of both ends (its parent, with climb, when both lie in one
// element that is not their block), so that the range is whole children of the answer; start
// and end become positions in it. Throws when the ends lie in different blocks or the ancestor
// outside their block.
element* split_range_at_common_ancestor(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, bool climb);
// Joins the children at index - 1 and index when they are two texts or two like elements (one
// level down after another while the children meeting at the seam are alike too); answers the
// caret at the join, or beside the one preferred when they do not join.
bookmark merge_at(view* v, editing_ctx& ctx, action* a, element* e, int32_t index, bool prefer_right);
// Deletes the topmost nodes of the container's subtree that lie strictly between the two.
void delete_nodes_between(view* v, editing_ctx& ctx, action* a, element* container, const bookmark& start, const bookmark& end);
// Deletes the node and the inline ancestors it leaves empty; the only text of a block is
// emptied instead, and an empty element where the climb stopped gets an empty text for the
// caret. Answers where the caret goes.
bookmark remove_with_empty_ancestors(view* v, editing_ctx& ctx, action* a, node* n);
// Deletes the element while it is blank, then each ancestor left blank, up to the root.
void remove_empty_ancestors(view* v, editing_ctx& ctx, action* a, element* e);
// A caret stop for the position; an empty editor first gets one empty line to hold it.
bookmark ensure_caret_position(view* v, richtext_ctl& ed, action* a, bookmark position, bool forward);
// Deletes the content between the two positions (in either order) and answers the caret that
// replaces it; invalid, with nothing deleted, when their common ancestor is outside the root.
bookmark delete_range(view* v, richtext_ctl& ed, action* a, bookmark start, bookmark end, bool prefer_right);

}  // namespace html::behavior
