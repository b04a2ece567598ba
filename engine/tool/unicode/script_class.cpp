// Script classes by bisection over a sorted table of code-point ranges.
#include "tool/unicode/script_class.h"

#include <algorithm>
#include <iterator>

namespace tool {

namespace {

// Classifies a character by finding the last range that starts at or below it, then checking that
// range's inclusive end, so characters in the gaps give 0.
struct script_range {
  char32_t first, last;
  int script_class;
};

// Keep the rows ascending and disjoint: the search relies on the order, and only one row is
// tested.
constexpr script_range script_ranges[] = {
    {0x0400, 0x04FF, 1},   {0x0590, 0x05FF, 5},   {0x0600, 0x06FF, 4},   {0x1100, 0x11FF, 6},
    {0x25FB, 0x25FE, 7},   {0x2600, 0x27EF, 7},   {0x2B00, 0x2BFF, 7},   {0x3040, 0x309F, 3},
    {0x30A0, 0x30FF, 3},   {0x3130, 0x318F, 6},   {0x31F0, 0x31FF, 3},   {0x3200, 0x32FF, 6},
    {0x3400, 0x4DFF, 2},   {0x4E00, 0x9FFF, 2},   {0xA960, 0xA97F, 6},   {0xAC00, 0xD7AF, 6},
    {0xD7B0, 0xD7FF, 6},   {0xF900, 0xFAFF, 2},   {0xFF00, 0xFF64, 2},   {0xFF65, 0xFF9F, 3},
    {0xFFA0, 0xFFDC, 6},   {0xFFE0, 0xFFEE, 2},   {0x1B000, 0x1B001, 3}, {0x1F000, 0x1FFFF, 7},
    {0x20000, 0x2A6DF, 2}, {0x2F800, 0x2FA1F, 2},
};

static_assert(std::size(script_ranges) == 26);

}  // namespace

int script_class_of(char32_t ch) {
  const script_range* end = std::end(script_ranges);
  const script_range* r =
      std::upper_bound(std::begin(script_ranges), end, ch, [](char32_t c, const script_range& s) { return c < s.first; });
  // Below 0x0400 there is no earlier row to step back to.
  if (r == std::begin(script_ranges)) return 0;
  --r;
  // 0x0500 reaches the row ending at 0x04FF and gives 0.
  return ch <= r->last ? r->script_class : 0;
}

}  // namespace tool
