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

// "misspell" is registered first, at start-up, so that no number of names made by style
// sheets and scripts can push it past the usable ids.
constexpr uint8_t misspell_mark = 1;

// The names of the set's marks, low byte first.
tool::array<tool::string> marks_to_names(char_mark_t set);
// True when the set holds the id of the named mark; a name never registered is in no set.
bool marks_contain(char_mark_t set, tool::chars name);
// The id of a registered name, or of a new one when `add`; 0 when it has none below 255.
uint8_t mark_id_of(tool::chars name, bool add);
// The set with the id added as its newest (lowest) entry: unchanged when the id is in it or
// eight ids fill it.
char_mark_t marks_with(char_mark_t set, uint8_t id);
// The set without the id, the entries above it moved down in order.
char_mark_t marks_without(char_mark_t set, uint8_t id);
bool marks_hold(char_mark_t set, uint8_t id);

// The registry itself; its users hold html::registry_lock.
tool::name_tree& char_mark_names();

}  // namespace html
