// Linear expressions over variables: a term is a variable with a coefficient, an expression a
// list of terms plus a constant. Sums, differences and scaling by numbers build them.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "kiwi/variable.h"

namespace kiwi {

class Term {
public:
  Term(const Variable& variable, double coefficient = 1.0)
      : variable_(variable), coefficient_(coefficient) {}

  const Variable& variable() const { return variable_; }
  double coefficient() const { return coefficient_; }

private:
  Variable variable_;
  double coefficient_;
};

class Expression {
public:
  Expression(double constant = 0.0) : constant_(constant) {}
  Expression(const Variable& variable) : terms_{Term(variable)} {}
  Expression(const Term& term) : terms_{term} {}

  const std::vector<Term>& terms() const { return terms_; }
  double constant() const { return constant_; }

  // this += factor * other; a variable may occur in several terms, the solver adds them up.
  void add(const Expression& other, double factor);
  void add(const Term& term, double factor) {
    terms_.emplace_back(term.variable(), term.coefficient() * factor);
  }
  void add(const Variable& variable, double factor) { terms_.emplace_back(variable, factor); }
  void add(double constant, double factor) { constant_ += constant * factor; }

private:
  std::vector<Term> terms_;
  double constant_ = 0.0;
};

template <class T>
concept linear = std::same_as<T, Variable> || std::same_as<T, Term> || std::same_as<T, Expression>;
template <class T>
concept operand = linear<T> || std::is_arithmetic_v<T>;
// Operator arguments: at least one side is a variable, a term or an expression.
template <class A, class B>
concept linear_pair = operand<A> && operand<B> && (linear<A> || linear<B>);

template <operand B>
Expression& operator+=(Expression& e, const B& b) {
  e.add(b, 1.0);
  return e;
}
template <operand B>
Expression& operator-=(Expression& e, const B& b) {
  e.add(b, -1.0);
  return e;
}

template <class A, class B>
  requires linear_pair<A, B>
Expression operator+(const A& a, const B& b) {
  Expression e(a);
  return e += b;
}
template <class A, class B>
  requires linear_pair<A, B>
Expression operator-(const A& a, const B& b) {
  Expression e(a);
  return e -= b;
}
template <operand B>
Expression operator+(Expression&& a, const B& b) {
  return std::move(a += b);
}
template <operand B>
Expression operator-(Expression&& a, const B& b) {
  return std::move(a -= b);
}

inline Term operator*(const Variable& v, double k) { return Term(v, k); }
inline Term operator*(double k, const Variable& v) { return Term(v, k); }
inline Term operator*(const Term& t, double k) { return Term(t.variable(), t.coefficient() * k); }
inline Term operator*(double k, const Term& t) { return t * k; }
Expression operator*(const Expression& e, double k);
inline Expression operator*(double k, const Expression& e) { return e * k; }

}  // namespace kiwi
