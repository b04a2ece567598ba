// Our solver against the packaged solver kit (python3-kiwisolver, used as a black box through
// /usr/bin/python3) on generated systems: every step must end the same way (the same error or
// none), and every solution must keep the required constraints and be as good as the kit's (the
// same weighted error). Where the values differ, the optimum is not unique; the counts are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "constraint_script.h"

namespace {

using kiwi_test::program;

// What a script has built so far, to weigh a solution: the constraints in force and the edit
// variables with their strengths and suggested values.
class weigher {
public:
  explicit weigher(const program& p) : p_(p), active_(p.constraints.size()) {}

  void apply(const program::step& s) {
    using k = program::step_kind;
    switch (s.kind) {
      case k::add: active_[size_t(s.index)] = true; break;
      case k::remove: active_[size_t(s.index)] = false; break;
      case k::edit: edits_[s.index] = {kiwi::strength::clip(s.value), 0.0}; break;
      case k::suggest: edits_[s.index].second = s.value; break;
      case k::unedit: edits_.erase(s.index); break;
      case k::update: break;
    }
  }

  double violation(size_t i, const std::vector<double>& x) const {
    double e = p_.written[i].constant;
    for (auto [k, v] : p_.written[i].terms) e += k * x[size_t(v)];
    switch (p_.constraints[i].op()) {
      case kiwi::OP_LE: return std::max(e, 0.0);
      case kiwi::OP_GE: return std::max(-e, 0.0);
      default: return std::fabs(e);
    }
  }

  // The weighted error of x; the largest violation of a required constraint goes to `broken`.
  double weighted_error(const std::vector<double>& x, double& broken) const {
    double error = 0;
    broken = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      if (!active_[i]) continue;
      double v = violation(i, x), strength = p_.constraints[i].strength();
      if (strength >= kiwi::strength::required)
        broken = std::max(broken, v);
      else
        error += strength * v;
    }
    for (auto& [variable, edit] : edits_) error += edit.first * std::fabs(x[size_t(variable)] - edit.second);
    return error;
  }

private:
  const program& p_;
  std::vector<bool> active_;
  std::map<int, std::pair<double, double>> edits_;
};

// What the comparison found. Where the kit fails (it ends its process, refuses a constraint
// that our solution satisfies, accepts one that its own solution breaks, or returns a solution
// that breaks a required constraint or is worse than ours), our solution is still checked, and
// the system is no longer compared with the kit.
struct tally {
  int systems = 0, steps = 0, errors = 0, updates = 0, same_values = 0, equally_good = 0;
  int kit_faults = 0;
};

std::vector<double> parse_values(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::vector<double> values;
  for (double v; in >> v;) values.push_back(v);
  return values;
}

double scale_of(const std::vector<double>& values) {
  double scale = 1;
  for (double v : values) scale = std::max(scale, std::fabs(v));
  return scale;
}

// One system through both solvers, step by step.
class system_run {
public:
  system_run(const program& p, tally& t) : p_(p), w_(p), t_(t) {}

  void step(size_t i, const std::string& theirs) {
    const program::step& s = p_.steps[i];
    where_ = "system " + std::to_string(t_.systems) + ", step " + std::to_string(i);
    std::string ours = kiwi_test::run(solver_, p_, s);
    ++t_.steps;
    if (s.kind == program::step_kind::update) return solution(theirs);
    if (ours == "ok") w_.apply(s);
    if (ours != "ok" && ours == theirs) ++t_.errors;
    if (ours == theirs || fault_) return;
    if (theirs == "crashed") return kit_fault("ends its process");
    if (ours == "ok" && theirs == "UnsatisfiableConstraint")
      return kit_fault("refuses a constraint that our solution satisfies");
    ASSERT_TRUE(ours == "UnsatisfiableConstraint" && theirs == "ok")
        << where_ << ": ours " << ours << ", the kit's " << theirs;
    disputed_ = s.index;  // settled by the kit's next solution
  }

private:
  void solution(const std::string& theirs) {
    std::vector<double> ours;
    for (const kiwi::Variable& v : p_.variables) ours.push_back(v.value());
    double broken_ours;
    double error_ours = w_.weighted_error(ours, broken_ours);
    EXPECT_LE(broken_ours, 1e-7 * scale_of(ours)) << where_;
    if (fault_) return;
    if (theirs == "crashed") return kit_fault("ends its process");
    std::vector<double> kit = parse_values(theirs);
    ASSERT_EQ(ours.size(), kit.size()) << where_;
    double scale = std::max(scale_of(ours), scale_of(kit)), broken_kit;
    double error_kit = w_.weighted_error(kit, broken_kit);
    if (disputed_ >= 0) {
      ASSERT_GT(w_.violation(size_t(disputed_), kit), 1e-7 * scale)
          << where_ << ": we refused a constraint that the kit's solution satisfies";
      return kit_fault("accepts a constraint that its solution breaks");
    }
    if (broken_kit > 1e-7 * scale) return kit_fault("breaks a required constraint");
    double tolerance = 1e-7 * (1 + error_ours + error_kit);
    EXPECT_LE(error_ours, error_kit + tolerance) << where_;
    if (error_ours < error_kit - tolerance) return kit_fault("gives a worse solution");
    ++t_.updates;
    bool same = true;
    for (size_t i = 0; i < ours.size(); ++i) same = same && std::fabs(ours[i] - kit[i]) <= 1e-7 * scale;
    ++(same ? t_.same_values : t_.equally_good);
  }

  void kit_fault(const char* what) {
    fault_ = true;
    ++t_.kit_faults;
    std::printf("%s: the kit %s\n", where_.c_str(), what);
  }

  const program& p_;
  weigher w_;
  tally& t_;
  kiwi::Solver solver_;
  std::string where_;
  int disputed_ = -1;
  bool fault_ = false;
};

// Runs every system of the script through both solvers and compares them step by step.
tally compare_with_kit(const std::string& script) {
  tally t;
  std::string peer = kiwi_test::run_peer(script);
  EXPECT_FALSE(peer.empty()) << "the kit did not run: is python3-kiwisolver installed "
                                "(bash scripts/setup.sh)?";
  std::istringstream in(script), out(peer);
  for (;;) {
    program p = kiwi_test::parse(in);
    if (p.steps.empty()) break;
    ++t.systems;
    system_run run(p, t);
    std::string theirs;
    for (size_t i = 0; i < p.steps.size(); ++i) {
      std::getline(out, theirs);
      run.step(i, theirs);
    }
    std::getline(out, theirs);
    EXPECT_EQ(theirs, "end") << "system " << t.systems;
  }
  std::printf("%d systems, %d steps (%d refused alike), %d solutions compared: %d the same, %d "
              "different but equally good; %d systems where the kit failed\n",
              t.systems, t.steps, t.errors, t.updates, t.same_values, t.equally_good,
              t.kit_faults);
  return t;
}

int pick(std::mt19937& rng, int low, int high) { return low + int(rng() % unsigned(high - low + 1)); }

TEST(KiwiDifferential, TrackSystemsAsGridLayoutBuildsThem) {
  std::mt19937 rng(7211);
  kiwi_test::script_writer w;
  for (int n = 0; n < 240; ++n) {
    int tracks = pick(rng, 1, 8);
    kiwi_test::track_axis axis = kiwi_test::random_axis(rng, tracks, pick(rng, 0, 3));
    kiwi_test::write_axis(w, axis);
    w.update();
    // then edits, removals and dropped edit variables, each followed by a solution
    int variables = 2 * (tracks + 1) + 1;
    for (int round = 0; round < 3; ++round) {
      w.suggest(pick(rng, 0, variables - 1), pick(rng, -50, 400));
      w.update();
    }
    w.remove(pick(rng, 0, w.constraints - 1));
    w.update();
    w.unedit(pick(rng, 0, variables - 1));
    w.update();
    w.end();
  }
  tally t = compare_with_kit(w.text);
  EXPECT_EQ(t.systems, 240);
}

TEST(KiwiDifferential, RandomSystemsWithTheTrackSolverStrengths) {
  const double strengths[] = {kiwi::strength::required, 0.96, 0.93, 0.9, 0.6, 0.5, 1.0};
  const char* relations[] = {"le", "ge", "eq"};
  std::mt19937 rng(1923);
  kiwi_test::script_writer w;
  for (int n = 0; n < 400; ++n) {
    int variables = pick(rng, 2, 6);
    w.system(variables);
    for (int steps = pick(rng, 4, 16); steps > 0; --steps) {
      int what = pick(rng, 0, 11);
      if (what <= 6) {
        std::vector<std::pair<double, int>> terms;
        for (int k = pick(rng, 1, 3); k > 0; --k) {
          int coefficient = pick(rng, -3, 3);
          terms.push_back({coefficient ? coefficient : 1, pick(rng, 0, variables - 1)});
        }
        double strength = pick(rng, 0, 3) == 0 ? strengths[0] : strengths[pick(rng, 1, 6)];
        w.add(relations[pick(rng, 0, 2)], strength, pick(rng, -50, 50), terms);
      } else if (what <= 8) {
        w.edit(pick(rng, 0, variables - 1), strengths[pick(rng, 3, 6)]);
      } else if (what == 9) {
        w.suggest(pick(rng, 0, variables - 1), pick(rng, -100, 100));
      } else if (what == 10 && w.constraints > 0) {
        w.remove(pick(rng, 0, w.constraints - 1));
      } else {
        w.unedit(pick(rng, 0, variables - 1));
      }
      w.update();
    }
    w.end();
  }
  tally t = compare_with_kit(w.text);
  EXPECT_EQ(t.systems, 400);
  EXPECT_GT(t.errors, 0);  // the generator reaches unsatisfiable and unknown cases
}

}  // namespace
