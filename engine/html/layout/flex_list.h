// A sequence of lengths along one axis, each with a minimum, an optional maximum and a flex
// weight (thousandths of a flex unit), that shares the free space among its flexible items.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"

namespace html {

class flex_list {
public:
  struct item {
    int32_t min;
    int32_t max;  // INT32_MIN: no limit
    int32_t result;
    int32_t weight;
  };

  static constexpr int32_t no_limit = INT32_MIN;

  // Reserves room for capacity items; INT32_MIN or less than 1 reserves nothing.
  explicit flex_list(int32_t capacity = INT32_MIN);

  // min: the smallest size; value: the largest (INT32_MIN for none); weight: 0 for a fixed item.
  void append(int32_t min, int32_t value, int32_t weight);
  // Shares available pixels among the flexible items; returns the space used. With weight_floor,
  // a total weight below one flex unit hands out only that fraction of the free space.
  int32_t distribute(int32_t available, bool weight_floor);
  // The size handed to item index, INT32_MIN past the end.
  int32_t result_at(int32_t index) const;
  int32_t count() const { return int32_t(items.length()); }

  int32_t total_weight = 0;
  int32_t total_min = 0;
  int32_t free = 0;
  tool::array<item> items;

private:
  bool share_pass(tool::slice<int32_t> order, tool::array<int32_t>& next);
};

}  // namespace html
