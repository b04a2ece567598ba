// Fuzz target of the constraint solver: the input is read as a sequence of operations (adding
// and removing constraints, edit variables, suggestions, updates) over a few variables, with
// coefficients that are small integers or raw doubles (huge, tiny, infinite, not a number).
// Only the solver's own errors may come out; values are always finite, and after every update
// (and at the end) of a system built from small values, every required constraint in the
// solver holds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kiwi/kiwi.h"

namespace {

class reader {
public:
  reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool done() const { return p_ == end_; }
  uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
  // A small integer most of the time; raw bits (any double) when the selector asks for it.
  double number(bool& raw) {
    uint8_t selector = byte();
    if ((selector & 7) != 7) return double(int8_t(byte())) / ((selector & 8) ? 4.0 : 1.0);
    raw = true;
    double d = 0;
    uint8_t bits[sizeof d] = {};
    for (uint8_t& b : bits) b = byte();
    std::memcpy(&d, bits, sizeof d);
    return d;
  }

private:
  const uint8_t* p_;
  const uint8_t* end_;
};

constexpr double strengths[] = {kiwi::strength::required, 0.96, 0.93, 0.9, 0.6, 0.5, 1.0, 0.0};

// How far the solution misses a constraint, relative to the size of the constraint's terms.
double relative_violation(const kiwi::Constraint& c) {
  double e = c.expression().constant(), size = 1 + std::fabs(e);
  for (const kiwi::Term& t : c.expression().terms()) {
    double term = t.coefficient() * t.variable().value();
    e += term;
    size += std::fabs(term);
  }
  switch (c.op()) {
    case kiwi::OP_LE: return std::fmax(e, 0.0) / size;
    case kiwi::OP_GE: return std::fmax(-e, 0.0) / size;
    default: return std::fabs(e) / size;
  }
}

void check_required(const kiwi::Solver& solver, const std::vector<kiwi::Constraint>& all) {
  for (const kiwi::Constraint& c : all) {
    if (c.strength() < kiwi::strength::required || !solver.hasConstraint(c)) continue;
    if (!(relative_violation(c) <= 1e-7)) std::abort();
  }
}

// Values stay finite always; the required constraints hold where every value was small.
void update_and_check(kiwi::Solver& solver, const std::vector<kiwi::Constraint>& all,
                      const std::vector<kiwi::Variable>& variables, bool any_raw) {
  solver.updateVariables();
  for (const kiwi::Variable& v : variables)
    if (!std::isfinite(v.value())) std::abort();
  if (!any_raw) check_required(solver, all);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reader in(data, size);
  std::vector<kiwi::Variable> variables(1 + in.byte() % 8);
  std::vector<kiwi::Constraint> all;  // refused ones too
  kiwi::Solver solver;
  bool any_raw = false;
  auto variable = [&] { return variables[in.byte() % variables.size()]; };
  while (!in.done() && all.size() < 256) {
    uint8_t op = in.byte();
    try {
      switch (op % 8) {
        case 0:
        case 1:
        case 2: {
          bool raw = false;
          kiwi::Expression e(in.number(raw));
          for (int n = 1 + in.byte() % 4; n > 0; --n) {
            kiwi::Variable v = variable();  // read before its coefficient, on every compiler
            e += v * in.number(raw);
          }
          uint8_t s = in.byte();
          double strength = (s & 0x80) ? in.number(raw) : strengths[s % 8];
          auto relation = kiwi::RelationalOperator(op / 8 % 3);
          all.emplace_back(e, relation, strength);
          solver.addConstraint(all.back());
          any_raw = any_raw || raw;
          break;
        }
        case 3:
          if (!all.empty()) solver.removeConstraint(all[in.byte() % all.size()]);
          break;
        case 4: {
          bool raw = false;
          kiwi::Variable v = variable();
          uint8_t s = in.byte();
          solver.addEditVariable(v, (s & 0x80) ? in.number(raw) : strengths[s % 8]);
          break;
        }
        case 5: {
          kiwi::Variable v = variable();
          solver.suggestValue(v, in.number(any_raw));
          break;
        }
        case 6:
          solver.removeEditVariable(variable());
          break;
        default:
          update_and_check(solver, all, variables, any_raw);
      }
    } catch (const kiwi::UnsatisfiableConstraint&) {
    } catch (const kiwi::DuplicateConstraint&) {
    } catch (const kiwi::UnknownConstraint&) {
    } catch (const kiwi::DuplicateEditVariable&) {
    } catch (const kiwi::UnknownEditVariable&) {
    } catch (const kiwi::BadRequiredStrength&) {
    } catch (const kiwi::BadValue&) {
    } catch (const kiwi::InternalSolverError&) {
    }
  }
  update_and_check(solver, all, variables, any_raw);
  return 0;
}
