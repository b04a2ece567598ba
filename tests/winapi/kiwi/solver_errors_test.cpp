// What the solver refuses: contradictory required constraints, duplicates, unknown constraints
// and edit variables, required edit variables, values that are not finite or too large, and
// systems whose values overflow. A refusal leaves the solver as it was, except after an overflow,
// which empties it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "kiwi/kiwi.h"

namespace {

using kiwi::Constraint;
using kiwi::Expression;
using kiwi::Solver;
using kiwi::Variable;

// Makes a kiwi::Solver refuse input in several ways, then reads back what it still holds. The
// table pairs constraints that are accepted with one that must then throw; its test builds the
// setup in two solvers and feeds the bad constraint to just one, so equal values afterwards show
// that the refusal changed nothing. expect_working then checks that the solver still takes a
// constraint. The other tests build their own solvers for duplicates, edit variables, bad numbers,
// overflow and the like. Solutions are read from the variables, so updateVariables has to run
// before value().
struct contradiction {
  const char* name;
  // Builds its constraints on whatever variables it is given, so one row can fill two solvers that
  // share nothing.
  std::function<std::vector<Constraint>(const Variable& x, const Variable& y, const Variable& z)> setup;
  std::function<Constraint(const Variable& x, const Variable& y, const Variable& z)> refused;
};

// Two rows worked out: x <= 3 and y <= 4 allow a sum of at most 7, so 8 is out of reach; x + y ==
// 10 and x - y == 2 give x = 6, so x == 7 contradicts them.
const contradiction contradictions[] = {
    {"two values for one variable", [](auto& x, auto&, auto&) { return std::vector<Constraint>{x == 1}; },
     [](auto& x, auto&, auto&) { return x == 2; }},
    {"bounds that cross", [](auto& x, auto&, auto&) { return std::vector<Constraint>{x >= 10}; },
     [](auto& x, auto&, auto&) { return x <= 5; }},
    {"a chain closed the wrong way",
     [](auto& x, auto& y, auto& z) { return std::vector<Constraint>{x <= y, y <= z, z <= 1}; },
     [](auto& x, auto&, auto&) { return x >= 2; }},
    {"a sum out of reach", [](auto& x, auto& y, auto&) { return std::vector<Constraint>{x <= 3, y <= 4}; },
     [](auto& x, auto& y, auto&) { return x + y >= 8; }},
    {"a constant that is not zero", [](auto&, auto&, auto&) { return std::vector<Constraint>{}; },
     [](auto&, auto&, auto&) { return Constraint(Expression(5.0), kiwi::OP_EQ); }},
    {"an equality against solved equalities",
     [](auto& x, auto& y, auto&) { return std::vector<Constraint>{x + y == 10, x - y == 2}; },
     [](auto& x, auto&, auto&) { return x == 7; }},
    {"preferences in force keep their optimum",
     [](auto& x, auto& y, auto& z) {
       // The preferences can all be met at x = 5, y = 5, z = 10, while the bounds allow x + y at
       // most 14. Refusing 20 must keep that optimum, not just some point within the bounds.
       return std::vector<Constraint>{x >= 0, (x == 5) | 0.5, (y == x) | 0.9, y <= 8, x <= 6,
                                      (z == 2 * y) | 0.6};
     },
     [](auto& x, auto& y, auto&) { return x + y >= 20; }},
};

// After a refusal the solver goes on taking and solving constraints.
void expect_working(Solver& solver) {
  // A new variable has no ties to what the solver already holds, so earlier constraints cannot
  // stand in the way of w == 3.
  Variable w;
  solver.addConstraint(w == 3);
  solver.updateVariables();
  EXPECT_EQ(w.value(), 3);
}

TEST(KiwiSolverErrors, UnsatisfiableRequiredConstraints) {
  for (const contradiction& c : contradictions) {
    SCOPED_TRACE(c.name);
    // Two sets of variables, because updateVariables writes the solution into them and a shared
    // set would hide a difference.
    Variable x, y, z, x2, y2, z2;
    Solver solver, reference;
    for (const Constraint& k : c.setup(x, y, z)) solver.addConstraint(k);
    for (const Constraint& k : c.setup(x2, y2, z2)) reference.addConstraint(k);
    // Kept in one object: constraints are known by identity, so a second call of c.refused would
    // make one that hasConstraint does not find in any case.
    Constraint refused = c.refused(x, y, z);
    EXPECT_THROW(solver.addConstraint(refused), kiwi::UnsatisfiableConstraint);
    EXPECT_FALSE(solver.hasConstraint(refused));
    solver.updateVariables();
    reference.updateVariables();
    EXPECT_NEAR(x.value(), x2.value(), 1e-9);
    EXPECT_NEAR(y.value(), y2.value(), 1e-9);
    EXPECT_NEAR(z.value(), z2.value(), 1e-9);
    expect_working(solver);
  }
}

TEST(KiwiSolverErrors, ContradictoryPreferencesAreNoError) {
  Solver solver;
  Variable x;
  solver.addConstraint(x >= 10);
  EXPECT_NO_THROW(solver.addConstraint((x == 1) | 0.5));
  EXPECT_NO_THROW(solver.addConstraint((x <= 2) | 0.96));
  solver.updateVariables();
  // Both preferences get worse as x grows, so x rests on its bound, at an error of 9 * 0.5 + 8 *
  // 0.96 = 12.18.
  EXPECT_EQ(x.value(), 10);
}

TEST(KiwiSolverErrors, DuplicateAndUnknownConstraints) {
  Solver solver;
  Variable x;
  // copy has the identity of c; equal has the same terms but is a constraint of its own.
  Constraint c = x >= 1, copy = c, equal = x >= 1;
  solver.addConstraint(c);
  EXPECT_TRUE(solver.hasConstraint(copy));
  EXPECT_THROW(solver.addConstraint(c), kiwi::DuplicateConstraint);
  EXPECT_THROW(solver.addConstraint(copy), kiwi::DuplicateConstraint);
  EXPECT_FALSE(solver.hasConstraint(equal));
  EXPECT_NO_THROW(solver.addConstraint(equal));
  EXPECT_THROW(solver.removeConstraint(x <= 4), kiwi::UnknownConstraint);
  solver.removeConstraint(copy);
  EXPECT_FALSE(solver.hasConstraint(c));
  EXPECT_THROW(solver.removeConstraint(c), kiwi::UnknownConstraint);
  // a strength changed with "|" makes another constraint
  EXPECT_NO_THROW(solver.addConstraint(equal | 0.5));
}

TEST(KiwiSolverErrors, EditVariables) {
  Solver solver;
  Variable x, y;
  EXPECT_THROW(solver.suggestValue(x, 1), kiwi::UnknownEditVariable);
  EXPECT_THROW(solver.removeEditVariable(x), kiwi::UnknownEditVariable);
  EXPECT_THROW(solver.addEditVariable(x, kiwi::strength::required), kiwi::BadRequiredStrength);
  EXPECT_THROW(solver.addEditVariable(x, 5e9), kiwi::BadRequiredStrength);  // clipped to required
  EXPECT_FALSE(solver.hasEditVariable(x));
  solver.addEditVariable(x, 0.5);
  EXPECT_TRUE(solver.hasEditVariable(x));
  // The variable alone makes it a duplicate; the different strength does not matter.
  EXPECT_THROW(solver.addEditVariable(x, 0.9), kiwi::DuplicateEditVariable);
  EXPECT_THROW(solver.suggestValue(y, 1), kiwi::UnknownEditVariable);
  solver.suggestValue(x, 4);
  solver.removeEditVariable(x);
  EXPECT_FALSE(solver.hasEditVariable(x));
  EXPECT_THROW(solver.suggestValue(x, 1), kiwi::UnknownEditVariable);
  // a negative strength is clipped to 0: the variable is an edit variable that does not pull
  solver.addEditVariable(y, -2);
  solver.addConstraint((y == 6) | 0.1);
  // At y = 6 the edit costs 94 * 0 = 0, while y = 100 would cost the preference 94 * 0.1 = 9.4.
  solver.suggestValue(y, 100);
  solver.updateVariables();
  EXPECT_EQ(y.value(), 6);
}

TEST(KiwiSolverErrors, BadValuesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Solver solver;
  Variable x, y;
  solver.addConstraint(x == 2);
  solver.addEditVariable(y, 0.5);
  // These run in order on the one solver, so anything a refusal left behind could show in the
  // values read at the end.
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"a coefficient that is not a number", [&] { solver.addConstraint(x * nan >= 1); }},
      {"an infinite constant", [&] { solver.addConstraint(x + inf >= 1); }},
      {"a huge coefficient", [&] { solver.addConstraint(x * 1e16 <= 1); }},
      {"a huge constant", [&] { solver.addConstraint(x == -2e15); }},
      {"a strength that is not a number", [&] { solver.addConstraint((x >= 1) | nan); }},
      {"an edit strength that is not a number", [&] { solver.addEditVariable(x, nan); }},
      {"a suggestion that is not a number", [&] { solver.suggestValue(y, nan); }},
      {"an infinite suggestion", [&] { solver.suggestValue(y, -inf); }},
      {"a huge suggestion", [&] { solver.suggestValue(y, 1e300); }},
  };
  for (auto& [name, operation] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(operation(), kiwi::BadValue);
  }
  EXPECT_FALSE(solver.hasEditVariable(x));
  solver.suggestValue(y, 9);
  solver.updateVariables();
  EXPECT_EQ(x.value(), 2);
  EXPECT_EQ(y.value(), 9);
}

TEST(KiwiSolverErrors, StrengthsAreClipped) {
  Variable x;
  EXPECT_EQ(((x == 1) | 5e9).strength(), kiwi::strength::required);
  EXPECT_EQ(((x == 1) | -3).strength(), 0);
  EXPECT_EQ(((x == 1) | 0.93).strength(), 0.93);
  // A constraint without "|" is required: 1000 * 1000000 + 1000 * 1000 + 1000 = 1001001000, which
  // is also where 5e9 is clipped.
  EXPECT_EQ((x == 1).strength(), 1001001000.0);
}

// Each variable a million million times the one before: the values leave the range of doubles.
TEST(KiwiSolverErrors, AnOverflowEmptiesTheSolver) {
  Solver solver;
  // Long enough to overflow: chain[i] stands for 1e12 to the power i, so chain[25] would be 1e300
  // and chain[26] 1e312, beyond the largest double of about 1.8e308.
  std::vector<Variable> chain(40);
  std::vector<Constraint> added{chain[0] == 1};
  solver.addConstraint(added[0]);
  bool overflowed = false;
  for (size_t i = 1; i < chain.size() && !overflowed; ++i) {
    // Stored before the attempt, so the constraint that overflows is among those looked up
    // afterwards.
    added.push_back(chain[i] == chain[i - 1] * 1e12);
    try {
      solver.addConstraint(added.back());
    } catch (const kiwi::InternalSolverError&) {
      overflowed = true;
    }
  }
  ASSERT_TRUE(overflowed);
  // Constraints accepted before the overflow must be gone too, unlike after an ordinary refusal.
  for (const Constraint& c : added) EXPECT_FALSE(solver.hasConstraint(c));
  expect_working(solver);
}

// Many constraints through one vertex: every pivot is degenerate, and the solve still ends with
// the optimum.
TEST(KiwiSolverErrors, DegenerateSystemsEnd) {
  // With 40 variables this makes 40 bounds, 40 preferences and 40 * 39 / 2 = 780 sums. A sum of 10
  // from two values of at most 5 leaves only 5 and 5, so the pulls towards 0 cannot move anything.
  Solver solver;
  std::vector<Variable> v(40);
  for (size_t i = 0; i < v.size(); ++i) {
    solver.addConstraint(v[i] <= 5);
    solver.addConstraint((v[i] == 0) | 0.5);
    for (size_t j = 0; j < i; ++j) solver.addConstraint(v[i] + v[j] >= 10);
  }
  solver.updateVariables();
  for (const Variable& x : v) EXPECT_NEAR(x.value(), 5, 1e-9);
}

}  // namespace
