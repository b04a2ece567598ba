// One row of the tableau: "basic = constant + sum of coefficient * symbol", its cells sorted by
// symbol and never holding a near-zero coefficient. Operations that compute new values report
// whether all of them stayed finite, so that the tableau notices an overflow.
#pragma once

#include <vector>

#include "kiwi/symbol.h"

namespace kiwi::detail {

struct cell {
  symbol sym;
  double coefficient;
};

class row {
public:
  double constant = 0.0;
  std::vector<cell> cells;

  double coefficient_of(symbol s) const;
  // this += k * s
  bool add(symbol s, double k);
  // this += k * other; scratch is a buffer the caller keeps for reuse
  bool add(const row& other, double k, std::vector<cell>& scratch);
  void remove(symbol s);
  void reverse_sign();
  // Solves "0 = this" for s, which must occur: the row becomes the row of s, without s.
  bool solve_for(symbol s);
  // Solves "lhs = this" for rhs, which must occur.
  bool solve_for(symbol lhs, symbol rhs);
  // Replaces s by r (the row of s); false in `finite` when a value overflowed.
  bool substitute(symbol s, const row& r, std::vector<cell>& scratch, bool& finite);

private:
  std::vector<cell>::iterator find(symbol s);
  bool scale(double k);
  // this += k * other, without the cell `dropped` (one of this row's, or none)
  bool merge(const row& other, double k, std::vector<cell>& scratch, const cell* dropped);
};

}  // namespace kiwi::detail
