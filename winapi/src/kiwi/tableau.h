// The simplex tableau: one row per basic symbol, the objective being minimised, and the
// bookkeeping every pivot needs (numbering of symbols, rows left infeasible, a bound on the
// pivots of one operation, and a sticky mark set when a value overflowed).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "row.h"

namespace kiwi::detail {

class tableau {
public:
  row objective;
  // The phase-one objective while a constraint is added through an artificial symbol.
  std::optional<row> artificial;
  // Restricted basic symbols whose rows may have gone negative (the dual simplex fixes them).
  std::vector<symbol> infeasible;

  symbol make_symbol(kind k);
  // Gives a symbol's number back; the symbol is first taken out of every row.
  void release(symbol s);

  row* find(symbol basic);
  void insert(symbol basic, row&& r);
  void erase(symbol basic);
  // Makes `entering` basic in the row of `leaving` and substitutes it everywhere.
  void pivot(symbol entering, symbol leaving);
  // Replaces s, which has just become basic with row r, in every other row and objective.
  void substitute(symbol s, const row& r);
  bool add(row& to, const row& r, double k) { return note(to.add(r, k, scratch_)); }
  // Records the outcome of a computation: false marks an overflow.
  bool note(bool finite) {
    overflowed_ |= !finite;
    return finite;
  }

  template <class F>
  void for_each_row(F&& f) {
    for (size_t i = 0; i < rows_.size(); ++i)
      if (basic_[i]) f(basic_[i], rows_[i]);
  }
  size_t row_count() const { return rows_.size() - free_slots_.size(); }

  // Starts one public operation: a fresh pivot budget.
  void begin_operation();
  bool overflowed() const { return overflowed_; }
  void clear();

private:
  std::vector<row> rows_;
  std::vector<symbol> basic_;         // per slot; none for a free slot
  std::vector<int32_t> slot_of_;      // per symbol number; -1 when not basic
  std::vector<uint32_t> free_slots_;
  std::vector<uint32_t> free_numbers_;
  uint32_t symbol_count_ = 1;         // number 0 means none
  uint64_t pivots_left_ = 0;
  bool overflowed_ = false;
  std::vector<cell> scratch_;
};

}  // namespace kiwi::detail
