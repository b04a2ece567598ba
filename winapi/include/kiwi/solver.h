// The constraint solver: an incremental simplex solver for linear constraints of mixed
// strengths. Required constraints always hold; the others, and the edit variables' pull towards
// their suggested values, are met as well as their strengths allow (the weighted errors are
// minimised). Errors are in kiwi/errors.h.
#pragma once

#include <memory>

#include "kiwi/constraint.h"

namespace kiwi {

namespace detail {
class solver_state;
}

class Solver {
public:
  Solver();
  ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  void addConstraint(const Constraint& constraint);
  void removeConstraint(const Constraint& constraint);
  bool hasConstraint(const Constraint& constraint) const;

  // An edit variable is pulled at the given strength (below required) towards its suggested
  // value, 0 until a value is suggested.
  void addEditVariable(const Variable& variable, double strength);
  void removeEditVariable(const Variable& variable);
  bool hasEditVariable(const Variable& variable) const;
  void suggestValue(const Variable& variable, double value);

  // Writes the solution into the variables of the solver's constraints.
  void updateVariables();
  // Drops every constraint and edit variable.
  void reset();

private:
  std::unique_ptr<detail::solver_state> state_;
};

}  // namespace kiwi
