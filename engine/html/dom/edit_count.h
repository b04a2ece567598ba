// A count of the edits on this thread that change what reading the tree gives: every change
// that selector matching may read (kept_matching.h: the tree, attributes, states, rules, a style
// dropped) and the rest of what a reader of nodes sees (text and its character marks, a node's
// layout parent, a style replaced or changed on its element). A reader that finds the count
// where it was when it last read knows that nothing it read has changed since. Whoever writes
// such a field directly calls note_content_changed.
#pragma once

#include <cstdint>

namespace html {

// Text, character marks, a layout parent or an element's style changed, anywhere on this thread.
void note_content_changed();
// The edits counted on this thread so far.
uint64_t edit_count();

}  // namespace html
