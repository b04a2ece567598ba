// Code generation for CSS script: writes instructions into a program with line markers,
// keeps chains of forward jumps to patch, numbers the locals of nested scopes and turns
// operand descriptors into loads and stores.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/eval/opcodes.h"

namespace tool {
class value;
}

namespace tool::eval {

class conduit;

// The names (interned indices) declared in one function literal, or in the top-level code.
struct scope {
  scope* parent = nullptr;
  array<uint32_t> names;
};

// What the parser knows of an operand before its code is written.
struct operand {
  enum kind_t : uint8_t { written, local, global, attribute, state, property };
  kind_t kind = written;
  uint32_t arg = 0;  // local slot operand or name index
};

class code_writer {
public:
  // line: where the compiler keeps the line of the text being read.
  code_writer(conduit& program, const int& line) : program_(program), line_(line) {}

  // Writes the opcode, preceded by a line marker when the line changed.
  void emit(opcode op);
  void emit(opcode op, int32_t operand);
  void emit(opcode op, int32_t operand1, int32_t operand2);
  void emit_constant(const value& v);

  // A forward jump linked into chain (0 ends a chain); returns the new head of the chain.
  uint32_t emit_jump(opcode op, uint32_t chain);
  // Writes target into every operand of the chain.
  void patch_chain(uint32_t chain, uint32_t target);
  void patch(uint32_t operand_offset, int32_t v);
  uint32_t position() const;

  // Operands.
  void load(const operand& o);
  void prepare_store(const operand& o);
  bool can_store(const operand& o) const { return o.kind != operand::written; }
  // Assigning to a global declares it as a local of the innermost scope.
  void store(const operand& o, scope& innermost);

  // The slot operand of a name in the scope chain, or -1 when no scope declares it.
  static int64_t find_local(const scope& innermost, uint32_t name);
  static uint32_t declare_local(scope& s, uint32_t name);

private:
  void put(int32_t v);

  conduit& program_;
  const int& line_;
  int last_line_ = -1;
};

}  // namespace tool::eval
