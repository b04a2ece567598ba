// A constraint: an expression related to zero (at most, at least or equal) with a strength.
// Relations between expressions, terms, variables and numbers build one; "c | s" gives the same
// relation at strength s. Copies are the same constraint for the solver.
#pragma once

#include <memory>

#include "kiwi/expression.h"
#include "kiwi/strength.h"

namespace kiwi {

namespace detail {
class solver_state;
}

enum RelationalOperator { OP_LE, OP_GE, OP_EQ };

class Constraint {
public:
  Constraint(Expression expression, RelationalOperator op, double strength = strength::required)
      : data_(std::make_shared<const data>(std::move(expression), op, strength::clip(strength))) {}
  Constraint(const Constraint& other, double strength)
      : Constraint(other.expression(), other.op(), strength) {}

  const Expression& expression() const { return data_->expression; }
  RelationalOperator op() const { return data_->op; }
  double strength() const { return data_->strength; }

private:
  friend class detail::solver_state;
  const void* id() const { return data_.get(); }

  struct data {
    data(Expression e, RelationalOperator o, double s) : expression(std::move(e)), op(o), strength(s) {}
    Expression expression;
    RelationalOperator op;
    double strength;
  };
  std::shared_ptr<const data> data_;
};

namespace detail {
template <class A, class B>
Constraint relation(const A& a, const B& b, RelationalOperator op) {
  Expression e(a);
  e -= b;
  return Constraint(std::move(e), op);
}
}  // namespace detail

template <class A, class B>
  requires linear_pair<A, B>
Constraint operator==(const A& a, const B& b) {
  return detail::relation(a, b, OP_EQ);
}
template <class A, class B>
  requires linear_pair<A, B>
Constraint operator<=(const A& a, const B& b) {
  return detail::relation(a, b, OP_LE);
}
template <class A, class B>
  requires linear_pair<A, B>
Constraint operator>=(const A& a, const B& b) {
  return detail::relation(a, b, OP_GE);
}

inline Constraint operator|(const Constraint& c, double strength) { return Constraint(c, strength); }

}  // namespace kiwi
