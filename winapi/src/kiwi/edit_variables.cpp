// Edit variables: each is a non-required constraint "variable = suggested value". A new
// suggestion moves that constraint's constant, which shifts the constants of the rows that hold
// its error symbols; rows left negative are repaired by the dual simplex, so the optimum follows
// the suggestion in a few pivots instead of a new solve.
#include <cmath>

#include "kiwi/errors.h"
#include "simplex.h"
#include "solver_state.h"

namespace kiwi::detail {

void solver_state::add_edit_variable(const Variable& v, double strength) {
  if (has_edit_variable(v)) throw DuplicateEditVariable();
  if (std::isnan(strength)) throw BadValue();
  strength = strength::clip(strength);
  if (strength >= strength::required) throw BadRequiredStrength();
  Constraint c(Expression(v), OP_EQ, strength);
  add_constraint(c);
  edits_.emplace(v.id(), edit{c, constraints_.at(c.id()).symbols, 0.0});
}

void solver_state::remove_edit_variable(const Variable& v) {
  auto it = edits_.find(v.id());
  if (it == edits_.end()) throw UnknownEditVariable();
  remove_constraint(it->second.constraint);
  edits_.erase(it);
}

void solver_state::suggest_value(const Variable& v, double value) {
  auto it = edits_.find(v.id());
  if (it == edits_.end()) throw UnknownEditVariable();
  if (!acceptable_value(value)) throw BadValue();
  edit& e = it->second;
  double delta = value - e.constant;
  e.constant = value;
  // The constraint reads "variable - value = marker - other": moving the value by delta moves
  // the marker by -delta.
  auto shift = [&](symbol basic, row& r, double by) {
    r.constant += by;
    tableau_.note(std::isfinite(r.constant));
    if (basic.restricted() && r.constant < 0.0) tableau_.infeasible.push_back(basic);
  };
  if (row* r = tableau_.find(e.symbols.marker)) {
    shift(e.symbols.marker, *r, -delta);
  } else if (row* r = tableau_.find(e.symbols.other)) {
    shift(e.symbols.other, *r, delta);
  } else {
    tableau_.for_each_row([&](symbol basic, row& r) {
      double c = r.coefficient_of(e.symbols.marker);
      if (c != 0.0) shift(basic, r, c * delta);
    });
  }
  dual_optimize(tableau_);
}

void solver_state::update_variables() {
  for (auto& [variable, s] : variables_) {
    const row* r = tableau_.find(s);
    variable.set_value(r ? r->constant : 0.0);
  }
}

void solver_state::reset() {
  tableau_.clear();
  constraints_.clear();
  edits_.clear();
  variable_index_.clear();
  variables_.clear();
  gathered_.clear();
  touched_.clear();
}

}  // namespace kiwi::detail
