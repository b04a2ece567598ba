// The solver's public operations. Each runs with a fresh pivot budget; when one overflows or
// runs out of pivots, the solver is emptied (a half-solved tableau would give wrong answers
// from then on) and the caller gets an InternalSolverError.
#include "kiwi/solver.h"

#include "kiwi/errors.h"
#include "solver_state.h"

namespace kiwi {

namespace {

template <class F>
void run_guarded(detail::solver_state& state, F&& operation) {
  try {
    state.begin_operation();
    operation();
  } catch (const InternalSolverError&) {
    state.reset();
    throw;
  } catch (...) {
    if (!state.overflowed()) throw;
  }
  if (state.overflowed()) {
    state.reset();
    throw InternalSolverError("a value overflowed while solving");
  }
}

}  // namespace

Solver::Solver() : state_(std::make_unique<detail::solver_state>()) {}
Solver::~Solver() = default;

void Solver::addConstraint(const Constraint& c) {
  run_guarded(*state_, [&] { state_->add_constraint(c); });
}

void Solver::removeConstraint(const Constraint& c) {
  run_guarded(*state_, [&] { state_->remove_constraint(c); });
}

bool Solver::hasConstraint(const Constraint& c) const { return state_->has_constraint(c); }

void Solver::addEditVariable(const Variable& v, double strength) {
  run_guarded(*state_, [&] { state_->add_edit_variable(v, strength); });
}

void Solver::removeEditVariable(const Variable& v) {
  run_guarded(*state_, [&] { state_->remove_edit_variable(v); });
}

bool Solver::hasEditVariable(const Variable& v) const { return state_->has_edit_variable(v); }

void Solver::suggestValue(const Variable& v, double value) {
  run_guarded(*state_, [&] { state_->suggest_value(v, value); });
}

void Solver::updateVariables() { state_->update_variables(); }

void Solver::reset() { state_->reset(); }

}  // namespace kiwi
