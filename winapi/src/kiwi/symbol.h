// Symbols of the tableau: an external symbol stands for a user variable; slack, error and dummy
// symbols are made for constraints (slack and error ones are non-negative, dummy ones stay 0).
// Symbols are numbered densely; the kind rides in the low two bits, so comparing symbols orders
// them by number, which is the order the pivoting rules use to break ties.
#pragma once

#include <cstdint>

namespace kiwi::detail {

enum class kind : uint32_t { external, slack, error, dummy };

struct symbol {
  uint32_t bits = 0;  // number 0 is never given out: a zero symbol is "none"

  static symbol make(uint32_t number, kind k) { return {number << 2 | uint32_t(k)}; }
  uint32_t number() const { return bits >> 2; }
  kind type() const { return kind(bits & 3); }
  // Slack and error symbols: the ones the simplex may move in and out of the basis.
  bool restricted() const { return type() == kind::slack || type() == kind::error; }
  explicit operator bool() const { return bits != 0; }
  friend bool operator==(symbol a, symbol b) { return a.bits == b.bits; }
  friend bool operator<(symbol a, symbol b) { return a.bits < b.bits; }
};

// Coefficients closer to zero than this are dropped from rows.
inline constexpr double epsilon = 1.0e-8;

inline bool near_zero(double value) { return value < epsilon && value > -epsilon; }

}  // namespace kiwi::detail
