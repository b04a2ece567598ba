// Recording and replay of the Graphics2D current path. Operands are floats kept by their bits;
// the flag of the two arc opcodes is the integer 0 or 1.
#include "xdomjs/values/path_recorder.h"

#include <bit>
#include <cmath>

#include "gool/application.h"
#include "gool/graphics.h"
#include "gool/path.h"

namespace qjs {
namespace {

constexpr float full_turn = 6.2831855f;

bool all_finite(std::initializer_list<float> operands) {
  for (float f : operands)
    if (!std::isfinite(f)) return false;
  return true;
}

// The words each opcode takes, itself included.
constexpr int recorded_words[] = {3, 3, 5, 7, 6, 1, 7, 9, 5};

// What each operand of an opcode is, in operand order: the x of a point (its y follows), a
// radius, or neither (angles, the rotation and the flag).
constexpr const char* operand_kinds[] = {"xy", "xy", "xyxy", "xyxyxy", "xyxyr", "", "xyr---", "xyrr----", "xyxy"};

float operand(const uint32_t* w, int i) { return std::bit_cast<float>(w[i]); }

// Calls f(opcode, operands) for each whole operation of the words; a word that is no opcode,
// or an operation cut short at the end, is skipped.
template <class Word, class F>
void each_operation(Word* w, size_t n, F&& f) {
  for (size_t i = 0; i < n;) {
    uint32_t op = w[i];
    if (op > path_recorder::rectangle || i + recorded_words[op] > n) {
      ++i;
      continue;
    }
    f(op, w + i + 1);
    i += recorded_words[op];
  }
}

}  // namespace

void path_recorder::record(opcode op, std::initializer_list<float> operands) {
  if (!all_finite(operands)) return;
  words_.push(op);
  for (float f : operands) words_.push(std::bit_cast<uint32_t>(f));
  built_ = nullptr;
}

void path_recorder::record_arc(opcode op, std::initializer_list<float> operands, bool anticlockwise) {
  size_t before = words_.length();
  record(op, operands);
  if (words_.length() != before) words_.push(anticlockwise ? 1 : 0);
}

void path_recorder::clear() {
  words_.clear();
  built_ = nullptr;
}

tool::handle<gool::path> path_recorder::build(gool::graphics& g) {
  if (built_) return built_;
  gool::application* app = g.get_application();
  tool::handle<gool::path> p = app ? app->create_path() : g.create_path();
  if (!p) return nullptr;
  replay(*p);
  built_ = p;
  return p;
}

void path_recorder::replay(gool::path& p) const {
  each_operation(words_.data(), words_.length(), [&p](uint32_t op, const uint32_t* o) {
    auto pt = [&](int k) { return gool::pointf{operand(o, k), operand(o, k + 1)}; };
    switch (op) {
      case move: p.move_to(pt(0)); break;
      case line: p.line_to(pt(0)); break;
      case quadratic: p.quadratic_to(pt(0), pt(2)); break;
      case cubic: p.cubic_to(pt(0), pt(2), pt(4)); break;
      case tangent_arc: p.tangent_arc_to(pt(0), pt(2), operand(o, 4)); break;
      case close: p.close_figure(); break;
      case circular_arc: {
        float r = operand(o, 2), start = operand(o, 3), sweep = operand(o, 4) - start;
        bool anticlockwise = o[5] != 0;
        if (anticlockwise && sweep > 0 && sweep < full_turn) sweep -= full_turn;
        if (!anticlockwise && !(sweep > 0)) sweep += full_turn;
        p.add_arc(pt(0), {r, r}, start, sweep);
        break;
      }
      case elliptic_arc: {
        // The rotation (operand 4) is recorded but not applied.
        float start = operand(o, 5), sweep = operand(o, 6) - start;
        if (o[7] != 0 && sweep > 0 && sweep < full_turn) sweep -= full_turn;
        p.add_arc(pt(0), {operand(o, 2), operand(o, 3)}, start, sweep);
        break;
      }
      case rectangle: p.add_rect({operand(o, 0), operand(o, 1), operand(o, 2), operand(o, 3)}); break;
    }
  });
}

void path_recorder::transform(const gool::affine_matrix& m) {
  if (!all_finite({m.m11, m.m12, m.m21, m.m22, m.dx, m.dy})) return;
  constexpr float d = 0.707107f;
  float kx = d * m.m11 + d * m.m21, ky = d * m.m12 + d * m.m22;
  float k = std::sqrt(kx * kx + ky * ky);
  each_operation(words_.data(), words_.length(), [&](uint32_t op, uint32_t* o) {
    const char* kinds = operand_kinds[op];
    for (int j = 0; kinds[j]; ++j) {
      if (kinds[j] == 'x') {
        float x = operand(o, j), y = operand(o, j + 1);
        m.map(x, y);
        o[j] = std::bit_cast<uint32_t>(x), o[j + 1] = std::bit_cast<uint32_t>(y);
      } else if (kinds[j] == 'r') {
        o[j] = std::bit_cast<uint32_t>(operand(o, j) * k);
      }
    }
  });
  built_ = nullptr;
}

}  // namespace qjs
