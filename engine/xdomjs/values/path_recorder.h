// The current path of a Graphics2D object, kept as recorded words (opcodes and float operands)
// rather than a native path, so that a change of transform can re-express it in the new user
// space; the native path is built from the words on first use after each change.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "gool/affine_matrix.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace gool {
class graphics;
class path;
}

namespace qjs {

class path_recorder {
public:
  enum opcode : uint32_t { move, line, quadratic, cubic, tangent_arc, close, circular_arc, elliptic_arc, rectangle };

  // Appends the operation with its float operands and, for the arcs, the anticlockwise flag.
  // An operand that is NaN or infinite records nothing: such a figure has no place to be drawn.
  void record(opcode op, std::initializer_list<float> operands);
  void record_arc(opcode op, std::initializer_list<float> operands, bool anticlockwise);
  void clear();
  // The native path of the words, built through the surface's application on first use.
  tool::handle<gool::path> build(gool::graphics& g);
  // Maps every point through m and scales every radius by the length of m's image of the unit
  // diagonal; a matrix that is not finite leaves the words as they are.
  void transform(const gool::affine_matrix& m);
  const tool::array<uint32_t>& words() const { return words_; }

private:
  void replay(gool::path& p) const;

  tool::array<uint32_t> words_;
  tool::handle<gool::path> built_;
};

}  // namespace qjs
