// Instruction writing, jump chains, scopes and operand loads and stores.
#include "tool/eval/code_writer.h"

#include "tool/codecs/byte_order.h"
#include "tool/eval/conduit.h"

namespace tool::eval {

// The low byte goes first, the order in which patch_chain() reads operands back with load_le32.
void code_writer::put(int32_t v) {
  uint32_t u = uint32_t(v);
  uint8_t bytes[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  program_.code.append(bytes, 4);
}

// A marker takes five bytes and comes before the opcode, so a position taken before emit() may
// point at the marker instead of the instruction.
void code_writer::emit(opcode op) {
  if (line_ != last_line_) {
    program_.code.push(uint8_t(op_line));
    put(line_);
    last_line_ = line_;
  }
  program_.code.push(uint8_t(op));
}

void code_writer::emit(opcode op, int32_t operand) {
  emit(op);
  put(operand);
}

void code_writer::emit(opcode op, int32_t operand1, int32_t operand2) {
  emit(op, operand1);
  put(operand2);
}

void code_writer::emit_constant(const value& v) { emit(op_const, int32_t(program_.add_constant(v))); }

uint32_t code_writer::position() const { return uint32_t(program_.code.length()); }

// Until it is patched, the operand stores the offset of the previous jump's operand. An opcode
// always precedes an operand, so no operand sits at offset 0 and 0 can end the chain.
uint32_t code_writer::emit_jump(opcode op, uint32_t chain) {
  emit(op, int32_t(chain));
  return position() - 4;
}

void code_writer::patch(uint32_t operand_offset, int32_t v) {
  uint8_t* p = program_.code.data() + operand_offset;
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}

void code_writer::patch_chain(uint32_t chain, uint32_t target) {
  while (chain) {
    const uint8_t* p = program_.code.data() + chain;
    // The link is read before patch() overwrites it. With operands at 20 and 30, the one at 30
    // holds 20 and the one at 20 holds 0, so the walk goes 30, 20, stop.
    uint32_t previous = load_le32(p);
    patch(chain, int32_t(target));
    chain = previous;
  }
}

void code_writer::load(const operand& o) {
  switch (o.kind) {
    case operand::written: break;
    case operand::local: emit(op_get_local, int32_t(o.arg)); break;
    case operand::global: emit(op_global_or_undefined, int32_t(o.arg)); break;
    case operand::attribute: emit(op_get_attr, int32_t(o.arg)); break;
    case operand::state: emit(op_get_state, int32_t(o.arg)); break;
    case operand::property: emit(op_get_prop, int32_t(o.arg)); break;
  }
}

// The receiver is in the accumulator, which the right side will overwrite, so it is pushed first.
// Locals and globals have no receiver.
void code_writer::prepare_store(const operand& o) {
  if (o.kind == operand::attribute || o.kind == operand::state || o.kind == operand::property) emit(op_push);
}

void code_writer::store(const operand& o, scope& innermost) {
  switch (o.kind) {
    case operand::written: break;
    case operand::local: emit(op_set_local, int32_t(o.arg)); break;
    case operand::global: emit(op_set_local, int32_t(declare_local(innermost, o.arg))); break;
    case operand::attribute: emit(op_set_attr, int32_t(o.arg)); break;
    case operand::state: emit(op_set_state, int32_t(o.arg)); break;
    case operand::property: emit(op_set_prop, int32_t(o.arg)); break;
  }
}

// A slot operand has the number of scopes to climb in its high bits and the index in the low 16:
// the second name of the parent scope is 1 << 16 | 1 = 65537. The search starts innermost, so an
// inner name hides an outer one.
int64_t code_writer::find_local(const scope& innermost, uint32_t name) {
  uint32_t depth = 0;
  for (const scope* s = &innermost; s; s = s->parent, ++depth) {
    for (size_t i = 0; i < s->names.length(); ++i)
      if (s->names[i] == name) return int64_t(depth << 16 | uint32_t(i));
  }
  return -1;
}

// The index alone is a valid slot operand only while s is the innermost scope, where the depth is
// 0. Duplicates are not checked for.
uint32_t code_writer::declare_local(scope& s, uint32_t name) { return uint32_t(s.names.push(name)); }

}  // namespace tool::eval
