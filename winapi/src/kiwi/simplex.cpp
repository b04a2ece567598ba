// Primal and dual simplex steps with Bland's rule: the entering symbol is the lowest-numbered
// candidate and ties in the ratio test go to the lowest-numbered row, which rules out cycling
// (the tableau's pivot bound catches what rounding might still do). Only slack and error
// symbols enter: a free variable that is not basic never changes the objective.
#include "simplex.h"

#include <limits>

#include "kiwi/errors.h"

namespace kiwi::detail {

namespace {

// The restricted row that first blocks `entering` as it grows: the smallest ratio.
symbol leaving_row(tableau& t, symbol entering) {
  symbol best;
  double best_ratio = std::numeric_limits<double>::infinity();
  t.for_each_row([&](symbol basic, row& r) {
    if (!basic.restricted()) return;
    double c = r.coefficient_of(entering);
    if (c >= 0.0) return;
    double ratio = -r.constant / c;
    if (ratio < best_ratio || (ratio == best_ratio && basic < best)) {
      best_ratio = ratio;
      best = basic;
    }
  });
  return best;
}

}  // namespace

void optimize(tableau& t, row& objective) {
  for (;;) {
    symbol entering;
    for (const cell& c : objective.cells)
      if (c.coefficient < 0.0 && c.sym.restricted()) {
        entering = c.sym;
        break;
      }
    if (!entering) return;
    symbol leaving = leaving_row(t, entering);
    if (!leaving) throw InternalSolverError("the objective is unbounded");
    t.pivot(entering, leaving);
  }
}

void dual_optimize(tableau& t) {
  while (!t.infeasible.empty()) {
    symbol leaving = t.infeasible.back();
    t.infeasible.pop_back();
    row* r = t.find(leaving);
    if (!r || r->constant >= 0.0) continue;
    symbol entering;
    double best_ratio = std::numeric_limits<double>::infinity();
    for (const cell& c : r->cells) {
      if (c.coefficient <= 0.0 || !c.sym.restricted()) continue;
      double ratio = t.objective.coefficient_of(c.sym) / c.coefficient;
      if (ratio < best_ratio) {
        best_ratio = ratio;
        entering = c.sym;
      }
    }
    if (!entering) throw InternalSolverError("the suggested values cannot be reached");
    t.pivot(entering, leaving);
  }
}

symbol marker_leaving_row(tableau& t, symbol marker) {
  // First choice: the row of a dummy symbol, a required equality implied by others. Its constant
  // is 0, so pivoting there moves no value, and the implied equality takes over; a pivot
  // elsewhere would leave that dummy basic at a value other than 0, its equality broken. Then a
  // slack or error symbol's row where the marker has a negative coefficient, by ratio; then one
  // where it is positive, by ratio; then a row of a user variable, which leaves it unsolved.
  double ratio_negative = std::numeric_limits<double>::infinity();
  double ratio_positive = ratio_negative;
  symbol dummy, negative, positive, free;
  t.for_each_row([&](symbol basic, row& r) {
    double c = r.coefficient_of(marker);
    if (c == 0.0) return;
    if (!basic.restricted()) {
      symbol& first = basic.type() == kind::dummy ? dummy : free;
      if (!first) first = basic;
      return;
    }
    double ratio = (c < 0.0 ? -r.constant : r.constant) / c;
    double& best_ratio = c < 0.0 ? ratio_negative : ratio_positive;
    symbol& best = c < 0.0 ? negative : positive;
    if (ratio < best_ratio || (ratio == best_ratio && basic < best)) {
      best_ratio = ratio;
      best = basic;
    }
  });
  return dummy ? dummy : negative ? negative : positive ? positive : free;
}

}  // namespace kiwi::detail
