// The position routines under typed and pasted text: which block receives the text, what a
// new paragraph copied from a block looks like, and where preformatted text ends.
#pragma once

#include "html/behaviors/editing_actions.h"
#include "html/dom/element.h"
#include "tool/text/slice.h"

namespace html::behavior {

// A copy without children, with or without the attributes, keeping the state flags.
element_handle bare_copy(const element* e, bool with_attributes);
// A copy without children or attributes, keeping the state flags: dd and dt swap, li stays,
// any other tag becomes p.
element_handle clone_for_new_paragraph(const element* e);
// At the end of a text node whose text block is a pre.
bool is_at_end_of_pre(view* v, const bookmark& position);
// The block that receives text typed at the position (which may move out of tables and
// lists); null when there is none below the limit.
element* find_text_container(const bookmark& position_in, bookmark& position, element* limit);
// At the start of its element node or after its last child, the position moves to before or
// after that node in its parent, when the parent is a block container (answering true).
bool lift_to_block_container(bookmark& position);
// Typing at the position opens a new paragraph: it cannot step into its node, an element laid
// out as other than an inline box that does not open a block container's content.
bool needs_new_paragraph(view* v, const bookmark& position);
// An atomic inline element's position in its parent; invalid inside a row group.
bookmark adjust_break_position(view* v, element* root, const bookmark& position);
// The text split at CR, LF and CR LF: the first line, the rest after its line end.
tool::wchars take_line(tool::wchars& text, bool& more);
// Code points, a surrogate pair counting once.
int32_t code_point_count(tool::wchars text);

}  // namespace html::behavior
