// Where an item sits in a list of handles: at the index it carries when that is right, else
// wherever a search finds it. Stale indexes must never pick another item.
#pragma once

#include <cstddef>

namespace html {

template <class List, class Item>
int position_in(const List& list, const Item* item, int index) {
  if (index >= 0 && size_t(index) < list.length() && list[size_t(index)].ptr() == item) return index;
  for (size_t k = 0; k < list.length(); ++k)
    if (list[k].ptr() == item) return int(k);
  return -1;
}

}  // namespace html
