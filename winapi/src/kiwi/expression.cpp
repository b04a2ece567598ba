// Sums and scaling of expressions (the rest of the arithmetic is inline in the header).
#include "kiwi/expression.h"

namespace kiwi {

void Expression::add(const Expression& other, double factor) {
  terms_.reserve(terms_.size() + other.terms_.size());
  for (const Term& term : other.terms_) add(term, factor);
  constant_ += other.constant_ * factor;
}

Expression operator*(const Expression& e, double k) {
  Expression out(0.0);
  out.add(e, k);
  return out;
}

}  // namespace kiwi
