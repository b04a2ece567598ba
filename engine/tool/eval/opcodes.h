// The instruction set of CSS script: one opcode byte, then 32-bit little-endian operands.
// "A" is the accumulator; "pop" takes the top of the value stack.
#pragma once

#include <cstdint>

namespace tool::eval {

enum opcode : uint8_t {
  op_line = 0,        // line: current line for error records
  op_push = 1,        // push A
  op_pop = 2,         // A = pop
  op_add = 3,         // A = pop + A
  op_sub = 4,
  op_mul = 5,
  op_div = 6,
  op_mod = 7,
  op_pow = 8,
  op_neg = 9,         // A = -A
  op_not = 10,        // A = !A
  op_const = 11,      // constant index
  op_true = 12,
  op_false = 13,
  op_undefined = 14,
  op_cancel = 15,
  op_env = 16,
  op_self = 17,
  op_global = 18,     // name; a missing global is an error
  op_get_attr = 19,   // name
  op_set_attr = 20,   // name: attribute of pop = A
  op_get_state = 21,
  op_set_state = 22,
  op_get_local = 23,  // slot: low 16 bits the slot, high 16 the scope depth
  op_set_local = 24,
  op_call = 25,       // name, count of pushed values (callee or receiver first)
  op_return = 26,
  op_enumerate = 27,  // pop -> A
  op_jump_false = 28, // target
  op_jump_true = 29,
  op_jump = 30,
  op_lt = 31,
  op_le = 32,
  op_gt = 33,
  op_ge = 34,
  op_eq = 35,
  op_ne = 36,
  op_bit_or = 37,
  op_bit_and = 38,
  op_frame = 39,      // local count
  op_closure = 40,    // function start
  op_get_prop = 41,
  op_set_prop = 42,
  op_range = 43,
  op_global_or_undefined = 44,
  op_like = 45,
  op_count = 46,
};

}  // namespace tool::eval
