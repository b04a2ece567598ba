// What a solver holds: the tableau, its constraints with the symbols made for them, the edit
// variables, and the user variables with their external symbols.
#pragma once

#include <unordered_map>
#include <vector>

#include "kiwi/constraint.h"
#include "tableau.h"

namespace kiwi::detail {

// Coefficients, constants and suggested values beyond this magnitude (or not finite) are
// refused: with them the tableau's rounding would swamp lengths of layout size.
inline bool acceptable_value(double value) { return value >= -1.0e15 && value <= 1.0e15; }

// The symbols made for a constraint: the marker identifies its row (a slack, error or dummy
// symbol); the other is the second error symbol of a non-required constraint.
struct tag {
  symbol marker;
  symbol other;
};

class solver_state {
public:
  void add_constraint(const Constraint& c);
  void remove_constraint(const Constraint& c);
  bool has_constraint(const Constraint& c) const { return constraints_.count(c.id()) != 0; }
  void add_edit_variable(const Variable& v, double strength);
  void remove_edit_variable(const Variable& v);
  bool has_edit_variable(const Variable& v) const { return edits_.count(v.id()) != 0; }
  void suggest_value(const Variable& v, double value);
  void update_variables();
  void reset();
  // Around every public operation: a fresh pivot budget, then whether a value overflowed.
  void begin_operation() { tableau_.begin_operation(); }
  bool overflowed() const { return tableau_.overflowed(); }

private:
  struct entry {
    Constraint constraint;
    tag symbols;
  };
  struct edit {
    Constraint constraint;
    tag symbols;
    double constant;
  };

  // Steps of adding a constraint (constraint_rows.cpp).
  tag insert_constraint(const Constraint& c);
  row make_row(const Constraint& c, tag& symbols);
  symbol external_symbol(const Variable& v);
  bool add_through_artificial(const row& r);
  void release(const tag& symbols);
  void add_errors_to_objective(const tag& symbols, double strength, double sign);
  double tolerance();

  tableau tableau_;
  std::unordered_map<const void*, entry> constraints_;
  std::unordered_map<const void*, edit> edits_;
  std::unordered_map<const void*, uint32_t> variable_index_;
  std::vector<std::pair<Variable, symbol>> variables_;
  // Per symbol number: the sum gathered while a constraint's row is made.
  std::vector<double> gathered_;
  std::vector<symbol> touched_;
};

}  // namespace kiwi::detail
