// What the solver throws. Every error but InternalSolverError leaves the solver as it was;
// after an InternalSolverError (a numeric overflow, or no optimum within the pivot bound) the
// solver is empty, as after reset().
#pragma once

#include <stdexcept>

namespace kiwi {

class UnsatisfiableConstraint : public std::runtime_error {
public:
  UnsatisfiableConstraint() : std::runtime_error("the required constraint cannot be satisfied") {}
};

class DuplicateConstraint : public std::runtime_error {
public:
  DuplicateConstraint() : std::runtime_error("the constraint is already in the solver") {}
};

class UnknownConstraint : public std::runtime_error {
public:
  UnknownConstraint() : std::runtime_error("the constraint is not in the solver") {}
};

class DuplicateEditVariable : public std::runtime_error {
public:
  DuplicateEditVariable() : std::runtime_error("the variable is already an edit variable") {}
};

class UnknownEditVariable : public std::runtime_error {
public:
  UnknownEditVariable() : std::runtime_error("the variable is not an edit variable") {}
};

class BadRequiredStrength : public std::runtime_error {
public:
  BadRequiredStrength() : std::runtime_error("an edit variable cannot be required") {}
};

// A coefficient, constant or suggested value that is not finite or lies beyond 1e15 in
// magnitude, or a strength that is not a number.
class BadValue : public std::runtime_error {
public:
  BadValue() : std::runtime_error("a value given to the solver is not finite or too large") {}
};

class InternalSolverError : public std::runtime_error {
public:
  explicit InternalSolverError(const char* what) : std::runtime_error(what) {}
};

}  // namespace kiwi
