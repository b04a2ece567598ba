// Flexible length distribution. Fixed items take their minimum first; the flexible ones, heaviest
// first, take weight x free / total weight each, the last of a walk taking exactly what is left.
// An item whose share reaches its maximum, or falls to its minimum, is fixed there and the rest
// is shared again. Products are taken in 64 bits and negative weights count as 0, so a share
// never overflows and the remaining weight never reaches 0 while an item is still served.
#include "html/layout/flex_list.h"

#include <algorithm>

#include "html/layout/layout_length.h"

namespace html {

namespace {

constexpr int32_t flex_unit = 1000;

}  // namespace

flex_list::flex_list(int32_t capacity) {
  if (capacity > 0) items.reserve(size_t(capacity));
}

void flex_list::append(int32_t min, int32_t value, int32_t weight) {
  min = layout_length_or_zero(min);
  // The total never passes the range, so a walk's weights always add up to it.
  weight = std::clamp(layout_length_or_zero(weight), 0, layout_length_max - total_weight);
  int32_t max = no_limit;
  if (value != no_limit) max = std::max(min, layout_length_or_zero(value));
  items.push(item{min, max, min, weight});
  total_min = clamp_layout_length(int64_t(total_min) + min);
  total_weight += weight;
}

int32_t flex_list::result_at(int32_t index) const {
  if (index < 0 || index >= count()) return INT32_MIN;
  return items[size_t(index)].result;
}

// One walk over the items still flexible, linked in order through next (-1 ends; head is
// next[count]); false when it fixed an item at a limit, which leaves the walk's links and is not
// visited again, so a walk costs the items still flexible, never the ones fixed before.
bool flex_list::share_pass(tool::slice<int32_t> order, tool::array<int32_t>& next) {
  int64_t remaining = free, remaining_weight = total_weight;
  int32_t before = int32_t(order.length);
  for (int32_t at = next[size_t(before)]; at >= 0; before = at, at = next[size_t(at)]) {
    item& it = items[size_t(order.start[at])];
    // An item holding all the weight that is left takes all the space that is left.
    int64_t share = it.weight >= remaining_weight ? remaining : int64_t(it.weight) * remaining / remaining_weight;
    int32_t limit = INT32_MIN;
    if (it.max != no_limit && share >= it.max) limit = it.max;
    else if (share <= it.min) limit = it.min;
    if (limit != INT32_MIN) {
      it.result = limit;
      free = clamp_layout_length(int64_t(free) - limit);
      total_weight -= it.weight;
      it.weight = 0;
      next[size_t(before)] = next[size_t(at)];
      return false;
    }
    it.result = clamp_layout_length(share);
    remaining -= share;
    remaining_weight -= it.weight;
  }
  free = clamp_layout_length(remaining);
  total_weight = int32_t(std::max<int64_t>(0, remaining_weight));
  return true;
}

int32_t flex_list::distribute(int32_t available, bool weight_floor) {
  free = available;
  if (total_weight == 0 || available == 0) {
    free = clamp_layout_length(int64_t(available) - total_min);
    return total_min;
  }
  bool partial = weight_floor && total_weight < flex_unit;
  if (partial) total_weight = flex_unit;

  tool::array<int32_t> order;
  order.reserve(items.length());
  bool equal_weights = true;
  for (size_t i = 0; i < items.length(); ++i) {
    item& it = items[i];
    it.result = it.min;
    if (it.weight > 0) {
      if (!order.is_empty() && items[size_t(order.last())].weight != it.weight) equal_weights = false;
      order.push(int32_t(i));
    } else {
      free = clamp_layout_length(int64_t(free) - it.min);
    }
  }
  if (!equal_weights)
    std::stable_sort(&order[0], &order[0] + order.length(),
                     [this](int32_t a, int32_t b) { return items[size_t(a)].weight > items[size_t(b)].weight; });

  tool::array<int32_t> next;
  next.reserve(order.length() + 1);
  for (size_t i = 0; i < order.length(); ++i) next.push(i + 1 < order.length() ? int32_t(i + 1) : -1);
  next.push(order.is_empty() ? -1 : 0);
  for (size_t pass = 0; pass < order.length() && total_weight > 0; ++pass)
    if (share_pass(order.to_slice(), next)) break;
  return clamp_layout_length(int64_t(available) - free);
}

}  // namespace html
