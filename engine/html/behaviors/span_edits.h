// Inline spans over ranges: wrapping what a range covers in each text block into a new element
// of a tag, and taking the elements of some tags off a range again. The two ends are updated to
// the range that holds the affected text; every change is recorded in the caller's action.
#pragma once

#include <cstdint>

#include "html/behaviors/editing_actions.h"
#include "html/dom/attribute_list.h"

namespace html::behavior {

// The elements a span removal takes off: a tag of the list, with every attribute of the filter
// (an equal value where the filter gives one), below the block worked in.
struct span_filter {
  element* block;
  tool::slice<uint32_t> tags;
  const attribute_list& attributes;

  bool matches(const element* e) const;
  // The node's element or one of its ancestors below the block matches.
  bool covers(const node* n) const;
};

// Both ends in one text block: the range, cut to whole children of one base, moves into a new
// element of the tag with the attributes; false (nothing wrapped) when it cannot be cut so.
bool wrap_range_in_new_element(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, uint32_t tag,
                               const attribute_list& attributes);
// The same into a given element.
bool wrap_range_in_element(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, element* wrapper);
// Wraps the part of the range in each text block it crosses; start ends at the first wrapped
// part's start, end at the last one's end.
bool apply_span_to_range(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, uint32_t tag,
                         const attribute_list& attributes);
// Takes the filter's elements off the range inside the block (the range first widened to the
// elements it starts or ends in); false when nothing there is covered.
bool remove_spans_in_block(view* v, editing_ctx& ctx, action* a, const span_filter& filter, bookmark& start, bookmark& end);
// Unwraps the element when it matches, else the matching elements under its children
// [start, end); start and end become the range of the last element unwrapped.
void unwrap_matching_in_range(view* v, action* a, const span_filter& filter, element* e, bookmark& start, bookmark& end);
bool remove_spans_from_range(view* v, editing_ctx& ctx, action* a, bookmark& start, bookmark& end, tool::slice<uint32_t> tags,
                             const attribute_list& attributes);

}  // namespace html::behavior
