// Rows, symbols and pivots of the tableau. A pivot rewrites one row for its new basic symbol and
// substitutes that row into every other row and objective; the number of pivots one operation
// may make is bounded, so that no system, however degenerate, keeps the solver busy for long.
#include "tableau.h"

#include "kiwi/errors.h"

namespace kiwi::detail {

namespace {
// Far beyond what pivoting with the tie-breaking rules needs on any system seen in practice.
constexpr uint64_t pivots_per_symbol = 64;
constexpr uint64_t pivot_floor = 4096;
constexpr uint32_t max_symbol_number = (1u << 30) - 1;
}  // namespace

symbol tableau::make_symbol(kind k) {
  uint32_t number;
  if (!free_numbers_.empty()) {
    number = free_numbers_.back();
    free_numbers_.pop_back();
  } else {
    if (symbol_count_ > max_symbol_number) throw InternalSolverError("too many symbols");
    number = symbol_count_++;
    slot_of_.resize(symbol_count_, -1);
  }
  return symbol::make(number, k);
}

void tableau::release(symbol s) {
  if (!s) return;
  if (find(s)) erase(s);
  for_each_row([&](symbol, row& r) { r.remove(s); });
  objective.remove(s);
  free_numbers_.push_back(s.number());
}

row* tableau::find(symbol basic) {
  int32_t slot = slot_of_[basic.number()];
  return slot < 0 ? nullptr : &rows_[size_t(slot)];
}

void tableau::insert(symbol basic, row&& r) {
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.back();
    free_slots_.pop_back();
    rows_[slot] = std::move(r);
    basic_[slot] = basic;
  } else {
    slot = uint32_t(rows_.size());
    rows_.push_back(std::move(r));
    basic_.push_back(basic);
  }
  slot_of_[basic.number()] = int32_t(slot);
}

void tableau::erase(symbol basic) {
  int32_t slot = slot_of_[basic.number()];
  slot_of_[basic.number()] = -1;
  basic_[size_t(slot)] = symbol{};
  rows_[size_t(slot)].cells.clear();
  free_slots_.push_back(uint32_t(slot));
}

void tableau::pivot(symbol entering, symbol leaving) {
  if (pivots_left_ == 0) throw InternalSolverError("no optimum within the pivot bound");
  --pivots_left_;
  int32_t slot = slot_of_[leaving.number()];
  row& r = rows_[size_t(slot)];
  note(r.solve_for(leaving, entering));
  slot_of_[leaving.number()] = -1;
  slot_of_[entering.number()] = slot;
  basic_[size_t(slot)] = entering;
  substitute(entering, r);
}

void tableau::substitute(symbol s, const row& r) {
  for_each_row([&](symbol basic, row& other) {
    bool finite = true;
    if (&other == &r || !other.substitute(s, r, scratch_, finite)) return;
    note(finite);
    if (basic.restricted() && other.constant < 0.0) infeasible.push_back(basic);
  });
  bool finite = true;
  objective.substitute(s, r, scratch_, finite);
  note(finite);
  if (artificial) {
    artificial->substitute(s, r, scratch_, finite);
    note(finite);
  }
}

void tableau::begin_operation() { pivots_left_ = pivot_floor + pivots_per_symbol * symbol_count_; }

void tableau::clear() { *this = tableau(); }

}  // namespace kiwi::detail
