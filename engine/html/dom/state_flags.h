// Combining element state words: the settable bits are added, and the bits of an exclusive pair
// (one state and its opposite) never stay set together.
#pragma once

#include <cstdint>

namespace html {

constexpr uint64_t settable_state_mask = 0x07C0000FFFFFFFFFull;

// Adds the settable bits of add; each added bit of a pair clears its partner.
constexpr void set_state_flags(uint64_t& flags, uint64_t add) {
  add &= settable_state_mask;
  constexpr uint64_t pairs[][2] = {{0x200, 0x400}, {1ull << 33, 1ull << 34}, {1ull << 58, 1ull << 57}, {0x40, 1ull << 31}};
  for (const auto& pair : pairs)
    for (int side = 0; side < 2; ++side)
      if ((add & pair[side]) && !(add & pair[1 - side])) flags &= ~pair[1 - side];
  flags |= add;
}

}  // namespace html
