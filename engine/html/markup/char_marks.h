// Character marks: named marks that text carries per character (spelling errors, search
// hits ...). A mark's id is its entry number in a case-insensitive name tree (1 upward); a
// mark set packs up to eight ids into one 64-bit word, one per byte from the low byte, and
// its first zero byte ends it, so only ids 1 to 254 fit. The operations hold
// html::registry_lock.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/text/string.h"

namespace tool {
class name_tree;
}

namespace html {

using char_mark_t = uint64_t;

// The names of the set's marks, low byte first.
tool::array<tool::string> marks_to_names(char_mark_t set);
// True when the set holds the id of the named mark (the name is registered when new).
bool marks_contain(char_mark_t set, tool::chars name);

// The registry itself; its users hold html::registry_lock.
tool::name_tree& char_mark_names();

}  // namespace html
