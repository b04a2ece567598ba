// Script groups: a short sorted table of inclusive ranges searched by bisection.
#include "tool/unicode/script_group.h"

#include <algorithm>
#include <iterator>

namespace tool {

namespace {

// Maps a code point to a group number by finding the first range that does not end before it, then
// checking that this range has begun; the enumerators' order fixes the returned numbers.
enum group { other, cyrillic, han, kana, arabic, hebrew, hangul, symbols };

struct group_range {
  char32_t first;
  char32_t last;
  group g;
};

// Rows must stay ascending and disjoint, or the bisection on last can miss a match.
constexpr group_range groups[] = {
    {0x0400, 0x04FF, cyrillic}, {0x0590, 0x05FF, hebrew},  {0x0600, 0x06FF, arabic},   {0x1100, 0x11FF, hangul},
    {0x25FB, 0x25FE, symbols},  {0x2600, 0x27EF, symbols}, {0x2B00, 0x2BFF, symbols},  {0x3040, 0x309F, kana},
    {0x30A0, 0x30FF, kana},     {0x3130, 0x318F, hangul},  {0x31F0, 0x31FF, kana},     {0x3200, 0x32FF, hangul},
    {0x3400, 0x4DFF, han},      {0x4E00, 0x9FFF, han},     {0xA960, 0xA97F, hangul},   {0xAC00, 0xD7AF, hangul},
    {0xD7B0, 0xD7FF, hangul},   {0xF900, 0xFAFF, han},     {0xFF00, 0xFF64, han},      {0xFF65, 0xFF9F, kana},
    {0xFFA0, 0xFFDC, hangul},   {0xFFE0, 0xFFEE, han},     {0x1B000, 0x1B001, kana},   {0x1F000, 0x1FFFF, symbols},
    {0x20000, 0x2A6DF, han},    {0x2F800, 0x2FA1F, han},
};

}  // namespace

int script_group(char32_t c) {
  auto r = std::lower_bound(std::begin(groups), std::end(groups), c,
                            [](const group_range& g, char32_t v) { return g.last < v; });
  // Above 0x2FA1F the search yields the end, which must not be read; 0x0500 stops at the row
  // starting at 0x0590 and gives other.
  return r != std::end(groups) && c >= r->first ? r->g : other;
}

}  // namespace tool
