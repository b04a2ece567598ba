// A variable of the constraint kit: a shared handle whose value the solver writes when it
// updates its variables. Copies are the same variable; a new handle is a new variable at 0.
#pragma once

#include <memory>

namespace kiwi {

namespace detail {
class solver_state;
}

class Variable {
public:
  Variable() : value_(std::make_shared<double>(0.0)) {}

  double value() const { return *value_; }

private:
  friend class detail::solver_state;
  const void* id() const { return value_.get(); }
  void set_value(double value) const { *value_ = value; }

  std::shared_ptr<double> value_;
};

}  // namespace kiwi
