// Small systems with known optima: required equalities and inequalities, preferences of the
// track solver's strengths pulling against each other, edit variables and removal.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kiwi/kiwi.h"

namespace {

using kiwi::Constraint;
using kiwi::Solver;
using kiwi::Variable;
// Solves small systems and compares the variables with optima worked out by hand. The solver keeps
// the required constraints and makes the sum of strength times violation as small as it can, and
// the expected numbers follow from that. A table of build functions covers constraints, edits and
// removals, with a new solver for each row; two further tests keep one solver through a series of
// suggestions and try very large lengths. Values reach the variables through updateVariables, so
// it comes before the checks.
constexpr double required = kiwi::strength::required;

struct known_case {
  const char* name;
  // Leaves the solver in its final state; the test then updates the variables. A row may also
  // update them itself, to have a solution in place before it removes something.
  std::function<void(Solver&, const Variable& x, const Variable& y, const Variable& z)> build;
  // Needs all three entries, since the test reads indices 0 to 2; a variable that the row does not
  // use is expected to be 0.
  std::vector<double> expected;  // x, y, z
};

const known_case known_cases[] = {
    {"a required equality", [](Solver& s, auto& x, auto&, auto&) { s.addConstraint(x == 10); }, {10, 0, 0}},
    {"two equalities in two variables",
     [](Solver& s, auto& x, auto& y, auto&) {
       s.addConstraint(x + y == 10);
       s.addConstraint(x - y == 2);
     },
     {6, 4, 0}},
    {"a consistent over-determined system",
     [](Solver& s, auto& x, auto& y, auto&) {
       s.addConstraint(x + y == 10);
       s.addConstraint(x == 3);
       // Adds nothing new: x = 3 already makes y = 7.
       s.addConstraint(2 * y == 14);
     },
     {3, 7, 0}},
    {"a lower bound beats a weaker pull",
     [](Solver& s, auto& x, auto&, auto&) {
       s.addConstraint(x >= 5);
       s.addConstraint((x == 0) | 0.5);
     },
     {5, 0, 0}},
    {"an upper bound beats a stronger pull",
     [](Solver& s, auto& x, auto&, auto&) {
       s.addConstraint(x <= 5);
       s.addConstraint((x == 10) | 0.96);
     },
     {5, 0, 0}},
    {"the stronger of two preferences wins",
     [](Solver& s, auto& x, auto&, auto&) {
       // x = 10 costs 10 * 0.93 = 9.3 and x = 20 costs 10 * 0.96 = 9.6; the values between lie
       // between these costs.
       s.addConstraint((x == 20) | 0.93);
       s.addConstraint((x == 10) | 0.96);
     },
     {10, 0, 0}},
    {"weights add up: two weak pulls beat one stronger",
     [](Solver& s, auto& x, auto&, auto&) {
       // x = 0 costs 10 * 0.9 = 9, x = 10 costs 10 * 0.5 twice, which is 10.
       s.addConstraint((x == 10) | 0.9);
       s.addConstraint((x == 0) | 0.5);
       s.addConstraint((x == 0) | 0.5);
     },
     {0, 0, 0}},
    {"the named levels: strong over 999 medium pulls, medium over 999 weak ones",
     [](Solver& s, auto& x, auto& y, auto&) {
       // The levels are 1000000, 1000 and 1, so 999 of one level stay just below the next: 999000
       // against 1000000, and 999 against 1000.
       s.addConstraint((x == 1) | kiwi::strength::strong);
       s.addConstraint((x == 2) | 999 * kiwi::strength::medium);
       s.addConstraint((y == 3) | kiwi::strength::medium);
       s.addConstraint((y == 4) | 999 * kiwi::strength::weak);
     },
     {1, 3, 0}},
    {"a maximum at 0.93 beats a minimum at 0.9",
     [](Solver& s, auto& x, auto&, auto&) {
       // No x satisfies both: 20 costs 30 * 0.9 = 27, 50 costs 30 * 0.93 = 27.9.
       s.addConstraint((x >= 50) | 0.9);
       s.addConstraint((x <= 20) | 0.93);
     },
     {20, 0, 0}},
    {"a chain of inequalities pinned at both ends",
     [](Solver& s, auto& x, auto& y, auto& z) {
       s.addConstraint(x <= y);
       s.addConstraint(y <= z);
       s.addConstraint(z <= 10);
       s.addConstraint(x >= 10);
     },
     {10, 10, 10}},
    {"redundant required equalities",
     [](Solver& s, auto& x, auto& y, auto&) {
       s.addConstraint(x == 5);
       s.addConstraint(2 * x == 10);
       s.addConstraint(x + y == 8);
       s.addConstraint(y - 3 == 0);
     },
     {5, 3, 0}},
    {"terms of one variable are added up",
     [](Solver& s, auto& x, auto&, auto&) { s.addConstraint(x + x + 2 * x - x == 9); }, {3, 0, 0}},
    {"an inequality reached through a sum of free variables",
     [](Solver& s, auto& x, auto& y, auto& z) {
       // The preferred values add up to 15, and the missing 15 go to y, where they cost least: 15
       // * 0.6 = 9.
       s.addConstraint(x + y + z >= 30);
       s.addConstraint((x == 5) | 0.9);
       s.addConstraint((y == 5) | 0.6);
       s.addConstraint((z == 5) | 0.96);
     },
     {5, 20, 5}},
    // Two flexible tracks of weights 1000 and 3000 share 400 pixels through a flex unit that an
    // edit variable pulls towards 0, as grid layout asks of the solver.
    {"flexible tracks share the length by weight",
     [](Solver& s, auto& unit, auto& a, auto& b) {
       // No value is suggested, so these pull towards 0. The pulls on a and b cost 400 together
       // however the length is split, and 4000 * unit = 400 gives unit = 0.1. A smaller unit would
       // save far less than the 0.6 per pixel it costs.
       for (auto* v : {&unit, &a, &b}) s.addEditVariable(*v, 1.0);
       s.addConstraint((a >= 0) | 0.9);
       s.addConstraint((unit * 1000.0 == a) | 0.6);
       s.addConstraint((b >= 0) | 0.9);
       s.addConstraint((unit * 3000.0 == b) | 0.6);
       s.addConstraint(a + b == 400);
     },
     {0.1, 100, 300}},
    // A span of two tracks needs 300: the track with the weaker preference takes the rest.
    {"a spanning minimum goes to the weaker track",
     [](Solver& s, auto& a, auto& b, auto&) {
       // The preferences fall short by 150: stretching b costs 150 * 0.5 = 75, stretching a would
       // cost 150 * 0.96 = 144.
       s.addConstraint((a == 100) | 0.96);
       s.addConstraint((b == 50) | 0.5);
       s.addConstraint(a + b >= 300);
     },
     {100, 200, 0}},
    {"edit variables pull towards their suggestions",
     [](Solver& s, auto& x, auto& y, auto&) {
       s.addEditVariable(x, 0.9);
       s.addEditVariable(y, 0.5);
       s.addConstraint(x + y == 10);
       // Both cannot be 8 with a sum of 10. Giving way in y costs 6 * 0.5 = 3, in x it would cost
       // 6 * 0.9 = 5.4.
       s.suggestValue(x, 8);
       s.suggestValue(y, 8);
     },
     {8, 2, 0}},
    {"a suggestion beyond a required bound stops at the bound",
     [](Solver& s, auto& x, auto&, auto&) {
       s.addConstraint(x <= 10);
       s.addEditVariable(x, 0.96);
       // Goes past the bound, away from it and past it again; only the last suggestion counts.
       s.suggestValue(x, 20);
       s.suggestValue(x, -4);
       s.suggestValue(x, 25);
     },
     {10, 0, 0}},
    {"a removed preference gives way to the next",
     [](Solver& s, auto& x, auto&, auto&) {
       // Held in a variable because removeConstraint needs this very constraint, not one with
       // equal terms.
       Constraint strong = (x == 10) | 0.96;
       s.addConstraint(strong);
       s.addConstraint((x == 20) | 0.93);
       // Puts x at 10 first, so the removal has to move an existing solution to 20.
       s.updateVariables();
       s.removeConstraint(strong);
     },
     {20, 0, 0}},
    {"a removed required constraint frees its variables",
     [](Solver& s, auto& x, auto& y, auto&) {
       Constraint tie = x == y;
       s.addConstraint((x == 7) | 0.9);
       s.addConstraint((y == 3) | 0.6);
       // While tied, both are 7, at a cost of 4 * 0.6 = 2.4; untied, y returns to 3.
       s.addConstraint(tie);
       s.updateVariables();
       s.removeConstraint(tie);
     },
     {7, 3, 0}},
    // The copies are implied by the first; a bound on x holds a row that could take its place.
    {"a removed required equality leaves its copies in force",
     [](Solver& s, auto& x, auto& y, auto&) {
       Constraint first = 2 * x == -6;
       s.addConstraint(first);
       s.addConstraint(x >= -5);
       s.addConstraint(2 * x == -6);
       s.addConstraint(x - y == 0);
       s.addConstraint(x - y == 0);
       s.removeConstraint(first);
     },
     {-3, -3, 0}},
    {"a removed edit variable stops pulling",
     [](Solver& s, auto& x, auto&, auto&) {
       s.addConstraint((x == 1) | 0.5);
       s.addEditVariable(x, 0.9);
       s.suggestValue(x, 50);
       // At this point x is 50, since 0.9 outweighs 0.5; without the edit x must go back to 1.
       s.updateVariables();
       s.removeEditVariable(x);
     },
     {1, 0, 0}},
};

TEST(KiwiSolver, KnownOptima) {
  for (const known_case& c : known_cases) {
    SCOPED_TRACE(c.name);
    Solver solver;
    Variable x, y, z;
    c.build(solver, x, y, z);
    solver.updateVariables();
    EXPECT_NEAR(x.value(), c.expected[0], 1e-9);
    EXPECT_NEAR(y.value(), c.expected[1], 1e-9);
    EXPECT_NEAR(z.value(), c.expected[2], 1e-9);
  }
}

// Suggestions move the solution without a new solve, and come back to the same optimum as a
// solver built from scratch with the last suggestion.
TEST(KiwiSolver, SuggestionsFollowTheOptimum) {
  // One solver serves all the suggestions, so each starts from the solution of the one before.
  Solver solver;
  Variable left, width, right;
  solver.addConstraint(left >= 0);
  solver.addConstraint(right <= 500);
  solver.addConstraint(left + width == right);
  solver.addConstraint(width >= 40);
  solver.addConstraint((width == 100) | 0.6);
  solver.addEditVariable(left, 0.9);
  // Each row is the suggestion, then left, width and right. For 420, shrinking width to 80 costs
  // 20 * 0.6 = 12, less than moving left at 20 * 0.9 = 18. For 480, width stops at 40, so left has
  // to fall back to 460.
  const double suggestions[][4] = {{0, 0, 100, 100},   {250, 250, 100, 350},  {480, 460, 40, 500},
                                   {-30, 0, 100, 100}, {420, 420, 80, 500}, {100, 100, 100, 200}};
  for (const auto& s : suggestions) {
    SCOPED_TRACE(s[0]);
    solver.suggestValue(left, s[0]);
    solver.updateVariables();
    EXPECT_NEAR(left.value(), s[1], 1e-9);
    EXPECT_NEAR(width.value(), s[2], 1e-9);
    EXPECT_NEAR(right.value(), s[3], 1e-9);
  }
}

// Values of the size grid layout gives (lengths up to 2^31 pixels, weights in thousandths) keep
// their precision, and a span minimum near the largest length is met.
TEST(KiwiSolver, LayoutSizedValues) {
  Solver solver;
  Variable unit, a, b;
  // With the sum fixed, the equal pulls on a and b cancel out, so b == 3 decides the split and a
  // gets 2147483644.
  for (auto* v : {&unit, &a, &b}) solver.addEditVariable(*v, 1.0);
  solver.addConstraint((a >= 1) | 0.9);
  solver.addConstraint((unit * 2000000.0 == a) | 0.6);
  solver.addConstraint((b == 3) | 0.96);
  solver.addConstraint((b <= 2147483000.0) | 0.93);
  solver.addConstraint(a + b == 2147483647.0);
  // Already implied by the equality, with 7 to spare, so it must not move the solution.
  solver.addConstraint(a + b >= 2147483640.0);
  solver.updateVariables();
  // Neighbouring doubles of this size are about 2.4e-7 apart, so the 1e-9 used elsewhere would
  // demand an exact result.
  EXPECT_NEAR(a.value(), 2147483644.0, 1e-3);
  EXPECT_NEAR(b.value(), 3.0, 1e-3);
}

}  // namespace
