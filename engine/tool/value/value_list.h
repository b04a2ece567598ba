// Gathering values one by one into a list value: the first item stands alone, a second makes
// a value list (an array of units 4) of both.
#pragma once

namespace tool {

class value;

// An undefined target becomes the item; any other non-array becomes a value list holding it
// and the item; an array gets the item appended (after being copied when it is shared).
void append_to_list(value& target, const value& item);

}  // namespace tool
