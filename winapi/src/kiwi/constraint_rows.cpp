// Adding and removing constraints. A new constraint becomes a row over the current non-basic
// symbols (with a slack for an inequality, error symbols when it is not required, a dummy for a
// required equality); the row is solved for a subject and entered, or, when no symbol can be its
// subject, entered through an artificial symbol that a phase-one simplex drives to zero
// (failing that, the constraint cannot be satisfied). Removal pivots the constraint's marker
// into the basis and drops its row.
#include <algorithm>
#include <cmath>
#include <utility>

#include "kiwi/errors.h"
#include "simplex.h"
#include "solver_state.h"

namespace kiwi::detail {

namespace {

void check_constraint_values(const Constraint& c) {
  bool ok = !std::isnan(c.strength()) && acceptable_value(c.expression().constant());
  for (const Term& term : c.expression().terms()) ok = ok && acceptable_value(term.coefficient());
  if (!ok) throw BadValue();
}

// A free variable first; else the marker or the other symbol when it is a new slack or error
// symbol that can be basic with a non-negative value (a negative coefficient, as the row's
// constant is not negative).
symbol choose_subject(const row& r, const tag& symbols) {
  for (const cell& c : r.cells)
    if (c.sym.type() == kind::external) return c.sym;
  for (symbol s : {symbols.marker, symbols.other})
    if (s && s.restricted() && r.coefficient_of(s) < 0.0) return s;
  return {};
}

bool all_dummies(const row& r) {
  return std::all_of(r.cells.begin(), r.cells.end(),
                     [](const cell& c) { return c.sym.type() == kind::dummy; });
}

}  // namespace

void solver_state::add_constraint(const Constraint& c) {
  if (has_constraint(c)) throw DuplicateConstraint();
  check_constraint_values(c);
  tag symbols = insert_constraint(c);
  constraints_.emplace(c.id(), entry{c, symbols});
}

tag solver_state::insert_constraint(const Constraint& c) {
  tag symbols;
  row r = make_row(c, symbols);
  symbol subject = choose_subject(r, symbols);
  if (!subject && all_dummies(r)) {
    if (std::fabs(r.constant) > tolerance()) {
      release(symbols);
      throw UnsatisfiableConstraint();
    }
    subject = symbols.marker;  // implied by the required equalities already there
  }
  if (subject) {
    tableau_.note(r.solve_for(subject));
    tableau_.substitute(subject, r);
    tableau_.insert(subject, std::move(r));
  } else if (!add_through_artificial(r)) {
    release(symbols);
    optimize(tableau_, tableau_.objective);  // phase one may have left the old optimum
    throw UnsatisfiableConstraint();
  }
  add_errors_to_objective(symbols, c.strength(), 1.0);
  optimize(tableau_, tableau_.objective);
  return symbols;
}

row solver_state::make_row(const Constraint& c, tag& symbols) {
  row r;
  r.constant = c.expression().constant();
  auto gather = [&](symbol s, double k) {
    if (gathered_.size() <= s.number()) gathered_.resize(s.number() + 1, 0.0);
    double& sum = gathered_[s.number()];
    if (sum == 0.0) touched_.push_back(s);
    sum += k;
  };
  for (const Term& term : c.expression().terms()) {
    double k = term.coefficient();
    if (near_zero(k)) continue;
    symbol s = external_symbol(term.variable());
    if (const row* basic = tableau_.find(s)) {
      r.constant += k * basic->constant;
      for (const cell& b : basic->cells) gather(b.sym, k * b.coefficient);
    } else {
      gather(s, k);
    }
  }
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  bool finite = std::isfinite(r.constant);
  for (symbol s : touched_) {
    double sum = std::exchange(gathered_[s.number()], 0.0);
    finite &= std::isfinite(sum);
    if (!near_zero(sum)) r.cells.push_back({s, sum});
  }
  touched_.clear();
  tableau_.note(finite);

  bool required = c.strength() >= strength::required;
  if (c.op() == OP_EQ) {
    if (required) {
      symbols.marker = tableau_.make_symbol(kind::dummy);
      r.add(symbols.marker, 1.0);
    } else {
      symbols.marker = tableau_.make_symbol(kind::error);
      symbols.other = tableau_.make_symbol(kind::error);
      r.add(symbols.marker, -1.0);
      r.add(symbols.other, 1.0);
    }
  } else {
    // expression + slack = 0 for at most, expression - slack = 0 for at least; the error
    // symbol takes up what the slack cannot
    double k = c.op() == OP_LE ? 1.0 : -1.0;
    symbols.marker = tableau_.make_symbol(kind::slack);
    r.add(symbols.marker, k);
    if (!required) {
      symbols.other = tableau_.make_symbol(kind::error);
      r.add(symbols.other, -k);
    }
  }
  if (r.constant < 0.0) r.reverse_sign();
  return r;
}

symbol solver_state::external_symbol(const Variable& v) {
  auto [it, inserted] = variable_index_.try_emplace(v.id(), uint32_t(variables_.size()));
  if (!inserted) return variables_[it->second].second;
  symbol s = tableau_.make_symbol(kind::external);
  variables_.emplace_back(v, s);
  return s;
}

bool solver_state::add_through_artificial(const row& r) {
  symbol artificial = tableau_.make_symbol(kind::slack);
  tableau_.insert(artificial, row(r));
  tableau_.artificial = r;
  optimize(tableau_, *tableau_.artificial);
  bool success = std::fabs(tableau_.artificial->constant) <= tolerance();
  tableau_.artificial.reset();
  if (const row* left = tableau_.find(artificial); left && success && !left->cells.empty()) {
    // Still basic at zero: hand its row to another symbol, a slack or error one if it has one.
    auto it = std::find_if(left->cells.begin(), left->cells.end(),
                           [](const cell& c) { return c.sym.restricted(); });
    tableau_.pivot(it != left->cells.end() ? it->sym : left->cells.front().sym, artificial);
  }
  tableau_.release(artificial);  // its row when still basic (failure), else its column
  return success;
}

void solver_state::remove_constraint(const Constraint& c) {
  auto it = constraints_.find(c.id());
  if (it == constraints_.end()) throw UnknownConstraint();
  tag symbols = it->second.symbols;
  double strength = c.strength();
  constraints_.erase(it);
  add_errors_to_objective(symbols, strength, -1.0);
  if (!tableau_.find(symbols.marker)) {
    // A marker that rounding took out of every row has no row left to drop.
    if (symbol leaving = marker_leaving_row(tableau_, symbols.marker))
      tableau_.pivot(symbols.marker, leaving);
  }
  release(symbols);
  optimize(tableau_, tableau_.objective);
}

void solver_state::release(const tag& symbols) {
  tableau_.release(symbols.marker);
  tableau_.release(symbols.other);
}

void solver_state::add_errors_to_objective(const tag& symbols, double strength, double sign) {
  if (strength >= strength::required) return;
  for (symbol s : {symbols.marker, symbols.other}) {
    if (!s || s.type() != kind::error) continue;
    if (const row* r = tableau_.find(s))
      tableau_.add(tableau_.objective, *r, sign * strength);
    else
      tableau_.note(tableau_.objective.add(s, sign * strength));
  }
}

// How far from zero a value that should be zero may lie: rounding grows with the magnitude of
// the values in the tableau.
double solver_state::tolerance() {
  double scale = 0.0;
  tableau_.for_each_row([&](symbol, row& r) { scale = std::max(scale, std::fabs(r.constant)); });
  return epsilon + 1.0e-12 * scale;
}

}  // namespace kiwi::detail
