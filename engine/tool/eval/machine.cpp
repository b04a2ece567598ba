// The execution loop of the CSS script machine and its instructions. Programs come from the
// compiler, but a program cut short by a compile error may hold unpatched jumps, so every
// operand, stack access and frame lookup is checked rather than trusted.
#include "tool/eval/machine.h"

#include <utility>

#include "tool/codecs/byte_order.h"
#include "tool/debug_output.h"
#include "tool/eval/builtins.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/names.h"
#include "tool/eval/operators.h"

namespace tool::eval::vm {
namespace {

// Runs bytecode by fetching one instruction at a time in execute() and carrying it out in step().
// Results pass through accumulator_, while left operands, receivers and arguments wait on stack_.
// A call leaves its arguments on the stack and the callee's frame instruction moves them into a
// frame's locals; return pops that frame and goes back to its stored offset. Native code re-enters
// through call_closure(), which starts a nested execute() on the same stacks. Errors throw, except
// that a failed look-up outside such a nested call ends the run through stop().
constexpr size_t max_locals = 0x10000;
constexpr size_t max_spare_frames = 16;

bool is_cancel(const value& v) { return v.type() == value::t_null && v.units() == value::null_cancel; }
// Cancel is a null with its own unit, so it counts as nothing too.
bool is_nothing(const value& v) { return v.is_undefined() || v.type() == value::t_null; }
object* as_object(const value& v) {
  return v.type() == value::t_functor ? dynamic_cast<object*>(v.get_resource()) : nullptr;
}
value object_value(object* o) { return o ? value::make_functor(o) : value(); }

// Calls the closure with each item of an object's enumeration until it returns cancel.
class enumeration_callback : public object::enum_callback {
public:
  // Both references must outlive the callback. enumerate() passes its local copy of the closure,
  // since each call overwrites accumulator_.
  enumeration_callback(machine& m, const value& closure) : m_(m), closure_(closure) {}
  bool on_item(const value& item) override { return !is_cancel(m_.call_closure(closure_, slice<value>(&item, 1))); }

private:
  machine& m_;
  const value& closure_;
};

}  // namespace

machine::machine(conduit* program, object* environment, object* self)
    : program_(program), environment_(environment), self_(self) {}

// Closures cannot run without a machine, so the captured frames' locals are of no more use.
machine::~machine() {
  // A closure stored in a local of the frame it was made in holds that frame, which holds the
  // closure. Emptying the frames breaks the cycle so that the counts can reach zero.
  for (handle<frame>& f : captured_frames_) {
    f->locals.release();
    f->closure.clear();
  }
}

void machine::fail(int code, uint32_t name, bool named) const {
  ustring text = named ? name_text(name) : ustring();
  site().fail(code, text);
}

bool machine::stop(int code, uint32_t name) {
  // A native caller inside a nested run waits for a value and can't see the false that step()
  // returns, so the error is thrown there.
  if (nesting_ > 0) fail(code, name, true);
  stopped_code_ = code;
  stopped_name_ = name;
  return false;
}

value machine::run() {
  value out;
  if (!try_run(out)) fail(stopped_code_, stopped_name_, true);
  return out;
}

bool machine::try_run(value& out) {
  stack_.resize(0);
  stack_.reserve(128);
  accumulator_ = value();
  steps_ = 0;
  stopped_code_ = 0;
  if (!program_->code.is_empty()) {
    // The main program is run as a closure at offset 0 without an outer frame, because
    // make_frame() takes the frame's closure from the accumulator.
    accumulator_ = make_closure_value(0, nullptr);
    // Returning to the end of the code leaves nothing to execute.
    return_address_ = uint32_t(program_->code.length());
    call_base_ = call_count_ = 0;
    execute(0);
  }
  out = accumulator_;
  return stopped_code_ == 0;
}

value machine::call_closure(const value& closure_value, slice<value> arguments) {
  closure* c = as_closure(closure_value);
  if (!c) return value();
  if (++nesting_ > max_depth_) fail(error_call_depth);
  uint32_t pc = uint32_t(c->start);
  int32_t declared = 0;
  uint32_t operand_at = pc + 1;
  // Looks ahead at the function's frame instruction for its count of locals without running it.
  // The argument is passed only if there is a local to take it.
  bool has_frame = pc < program_->code.length() && program_->code[pc] == op_frame && read_operand(operand_at, declared);
  accumulator_ = closure_value;
  stack_.push(object_value(environment_.ptr()));
  if (has_frame && declared > 0 && arguments.length) stack_.push(arguments[0]);
  call_count_ = has_frame && declared > 0 && arguments.length ? 2 : 1;
  // The environment fills the receiver's place below the argument. With 5 values on the stack
  // before and one argument passed, the base is 5, the argument is at 6, and make_frame() cuts the
  // stack back to 5.
  call_base_ = stack_.length() - call_count_;
  return_address_ = uint32_t(program_->code.length());
  execute(pc);
  --nesting_;
  return accumulator_;
}

// Moves pc only when all four bytes are there; otherwise the caller ends the loop.
bool machine::read_operand(uint32_t& pc, int32_t& out) const {
  const array<uint8_t>& code = program_->code;
  if (size_t(pc) + 4 > code.length()) return false;
  const uint8_t* p = code.data() + pc;
  out = int32_t(load_le32(p));
  pc += 4;
  return true;
}

value machine::pop() { return stack_.is_empty() ? value() : stack_.pop(); }

bool machine::execute(uint32_t pc) {
  // Frames below this mark belong to the callers of a nested run. The loop ends when a return
  // brings the count back to the mark, so it can't run on into the code of an outer call.
  size_t base_frames = frames_.length();
  while (pc < program_->code.length()) {
    // Nested runs add to the same count, which try_run() resets, so a closure called from native
    // code can't escape the budget.
    if (++steps_ > step_budget_) fail(error_step_budget);
    uint8_t op = program_->code[pc++];
    if (op == op_return) {
      if (return_from_function(base_frames, pc)) return true;
    } else if (!step(op, pc)) {
      return false;
    }
  }
  return false;
}

// One instruction other than return; false when its operands run past the end of the code.
bool machine::step(uint8_t op, uint32_t& pc) {
  int32_t a = 0, b = 0;
  switch (op) {
    case op_line:
      if (!read_operand(pc, a)) return false;
      // Kept for site(), which gives errors their line.
      line_ = a;
      return true;
    case op_push: stack_.push(accumulator_); return true;
    case op_pop:
      if (!stack_.is_empty()) accumulator_ = stack_.pop();
      return true;
    case op_add: case op_sub: case op_mul: case op_div: case op_mod: case op_pow:
    case op_lt: case op_le: case op_gt: case op_ge: case op_eq: case op_ne: case op_bit_or: case op_bit_and: {
      // The left operand was pushed earlier; the right one is in the accumulator.
      value left = pop();
      accumulator_ = binary_operation(opcode(op), left, accumulator_, environment_.ptr(), site());
      return true;
    }
    case op_neg: accumulator_ = negate(accumulator_, environment_.ptr(), site()); return true;
    case op_not: accumulator_ = logical_not(accumulator_); return true;
    case op_const:
      if (!read_operand(pc, a)) return false;
      accumulator_ = program_->constant(uint32_t(a));
      return true;
    case op_true: accumulator_ = value::make_bool(true); return true;
    case op_false: accumulator_ = value::make_bool(false); return true;
    case op_undefined: accumulator_ = value(); return true;
    case op_cancel: accumulator_ = value::make_null(value::null_cancel); return true;
    case op_env: accumulator_ = object_value(environment_.ptr()); return true;
    case op_self: accumulator_ = object_value(self_.ptr()); return true;
    case op_global:
    case op_global_or_undefined: {
      if (!read_operand(pc, a)) return false;
      value out;
      ustring name = name_text(uint32_t(a));
      if (!environment_ || !environment_->get_global(name, out)) {
        // A media query relies on this ending the run quietly; the other opcode goes on with
        // undefined instead.
        if (op == op_global) return stop(11, uint32_t(a));
        out = value();
      }
      accumulator_ = out;
      return true;
    }
    case op_get_attr: case op_set_attr: case op_get_state: case op_set_state: case op_get_prop: case op_set_prop:
      return read_operand(pc, a) && member(opcode(op), uint32_t(a));
    case op_get_local:
    case op_set_local:
      if (!read_operand(pc, a)) return false;
      local(a, op == op_set_local);
      return true;
    case op_call:
      if (!read_operand(pc, a) || !read_operand(pc, b)) return false;
      call(uint32_t(a), b, pc);
      return true;
    case op_enumerate: enumerate(); return true;
    case op_jump_false: case op_jump_true: case op_jump:
      if (!read_operand(pc, a)) return false;
      // Targets count from the start of the code. One beyond the end, such as -1 read as
      // 0xFFFFFFFF, makes the loop in execute() stop.
      if (op == op_jump || is_true(accumulator_) == (op == op_jump_true)) pc = uint32_t(a);
      return true;
    case op_frame:
      if (!read_operand(pc, a)) return false;
      make_frame(a);
      return true;
    case op_closure:
      if (!read_operand(pc, a)) return false;
      accumulator_ = make_closure_value(a, capture_top_frame());
      return true;
    case op_range: {
      value low = pop();
      accumulator_ = value::make_range(low.get_int32(), accumulator_.get_int32());
      return true;
    }
    case op_like: {
      value text = pop();
      accumulator_ = value::make_bool(matches_pattern(text, accumulator_));
      return true;
    }
    default: debug_printf(0, 0, "unknown bytecode=%d\n", int(op)); return true;
  }
}

// Registers a frame once, however many closures are made over it. The flag also keeps recycle()
// from reusing a frame whose locals a closure can still reach.
frame* machine::capture_top_frame() {
  if (frames_.is_empty()) return nullptr;
  frame* f = frames_.last().ptr();
  if (!f->captured) {
    f->captured = true;
    captured_frames_.push(frames_.last());
  }
  return f;
}

// Follows the frames in which the closures were made, not the frames that called them. Depth 0 is
// the running function; null means the chain was shorter than asked.
frame* machine::frame_at_depth(uint32_t depth) const {
  frame* f = frames_.is_empty() ? nullptr : frames_.last().ptr();
  for (; f && depth; --depth) {
    closure* c = as_closure(f->closure);
    f = c ? c->outer.ptr() : nullptr;
  }
  return f;
}

void machine::local(int32_t slot_operand, bool store) {
  // The upper 16 bits are the depth and the lower 16 the slot: 0x00020003 is slot 3 two functions
  // out.
  frame* f = frame_at_depth(uint32_t(slot_operand) >> 16);
  size_t slot = uint32_t(slot_operand) & 0xFFFF;
  if (!store) {
    accumulator_ = f ? f->locals.at(int64_t(slot)) : value();
  } else if (f) {
    // A store beyond the declared locals grows them, to 65536 at most since a slot has 16 bits.
    if (slot >= f->locals.length()) f->locals.resize(slot + 1);
    f->locals[slot] = accumulator_;
  }
}

void machine::make_frame(int32_t count) {
  if (frames_.length() >= max_depth_) fail(error_call_depth);
  handle<frame> f = spare_frames_.is_empty() ? handle<frame>(new frame()) : spare_frames_.pop();
  f->return_offset = int32_t(return_address_);
  // Whoever starts a function must have put its closure in the accumulator; frame_at_depth() later
  // finds the outer frames through it.
  f->closure = accumulator_;
  // The base and the end are clamped to the stack, so a frame instruction reached without a
  // matching call can't read past it.
  size_t base = call_base_ < stack_.length() ? call_base_ : stack_.length();
  size_t end = base + call_count_ < stack_.length() ? base + call_count_ : stack_.length();
  if (count > 0) {
    f->locals.resize(size_t(count) < max_locals ? size_t(count) : max_locals);
    // Starts at base + 1 to skip the receiver. Arguments beyond the declared count are appended:
    // with 1 local and 2 arguments the second becomes slot 1.
    for (size_t i = base + 1, slot = 0; i < end; ++i, ++slot) {
      if (slot >= f->locals.length()) f->locals.push(stack_[i]);
      else f->locals[slot] = stack_[i];
    }
  }
  stack_.resize(base);
  call_base_ = stack_.length();
  // The arguments are used up, so another frame instruction can't take them again.
  call_count_ = 0;
  frames_.push(f);
}

bool machine::return_from_function(size_t base_frames, uint32_t& pc) {
  // A return without a frame of this run's own ends the loop and leaves the outer frames alone.
  if (frames_.length() <= base_frames) return true;
  handle<frame> f = frames_.pop();
  pc = uint32_t(f->return_offset);
  recycle(std::move(f));
  return frames_.length() == base_frames;
}

// A frame that nothing else holds is kept for the next call instead of being freed.
void machine::recycle(handle<frame>&& f) {
  // A count of 1 means this handle is the sole owner, so emptying the frame can't take locals from
  // anyone else.
  if (f->captured || f->get_ref_count() != 1 || spare_frames_.length() >= max_spare_frames) return;
  f->closure.clear();
  f->locals.resize(0);
  spare_frames_.push(std::move(f));
}

void machine::call(uint32_t name, int32_t count, uint32_t& pc) {
  // The count includes the receiver. With 5 values and a count of 3, the receiver is at index 2
  // and the arguments at 3 and 4.
  size_t n = count < 0 ? 0 : size_t(count) < stack_.length() ? size_t(count) : stack_.length();
  call_base_ = stack_.length() - n;
  call_count_ = n;
  accumulator_ = value::make_null();
  if (n == 0) return;
  if (closure* c = as_closure(stack_[call_base_])) {
    return_address_ = pc;
    accumulator_ = stack_[call_base_];
    // Only pc moves here; the arguments stay on the stack until the frame instruction at the start
    // of the function collects them.
    pc = uint32_t(c->start);
    return;
  }
  // A copy, because a nested run may grow the stack and move its elements.
  value receiver = stack_[call_base_];
  // The arguments stay on the stack while the call runs, since a native call may re-enter.
  call_native(name, receiver, slice<value>(stack_.data() + call_base_ + 1, n - 1));
  stack_.resize(stack_.length() - n);
}

void machine::call_native(uint32_t name, const value& receiver, slice<value> arguments) {
  value out;
  bool handled = false;
  if (receiver.type() == value::t_string) {
    handled = call_string_method(name, receiver, arguments, out);
  } else if (object* o = as_object(receiver)) {
    // Built-in functions come before the environment's own methods, so a built-in hides a method
    // of the same name.
    if (o == environment_.ptr()) handled = call_builtin(name, arguments, o, site(), out);
    // An object's method may run closures, which grow the stack the arguments live in.
    if (!handled) {
      array<value> copies(arguments);
      handled = o->call_method(name_text(name), copies.length(), copies.data(), out);
    }
  } else if (receiver.type() == value::t_object && receiver.units() == 1) {
    fail(6, name, true);
  } else {
    // The null that call() put in the accumulator stays as the result.
    return;
  }
  // This throws even under try_run(); a missing method isn't one of the failures that stop() turns
  // into false.
  if (!handled) fail(6, name, true);
  accumulator_ = out;
}

bool machine::member(opcode op, uint32_t name) {
  bool setting = op == op_set_attr || op == op_set_state || op == op_set_prop;
  // A store finds its target on the stack and the new value in the accumulator, which is left
  // there as the result of the assignment. A read takes its target from the accumulator.
  value target = setting ? pop() : accumulator_;
  // The comparisons depend on the order of the opcodes: attributes, then state, then properties.
  int null_error = op <= op_set_attr ? 13 : op <= op_set_state ? 15 : 14;
  int not_found = op == op_get_attr || op == op_get_prop ? 3 : op == op_get_state ? 5 : op == op_set_state ? 4 : 2;
  if (is_nothing(target)) return stop(null_error, name);
  // Strings aren't objects, so their length is answered before the object look-up, which would
  // report it as not found.
  if (op == op_get_attr && target.type() == value::t_string && name == name_length) {
    accumulator_ = value::make_int(int32_t(target.get_chars().length));
    return true;
  }
  object* o = as_object(target);
  ustring text = name_text(name);
  value out;
  bool handled = false;
  if (o) {
    switch (op) {
      case op_get_attr: handled = o->get_attribute(text, out); break;
      case op_set_attr: handled = o->set_attribute(text, accumulator_); break;
      case op_get_state: handled = o->get_state(text, out); break;
      case op_set_state: handled = o->set_state(text, accumulator_); break;
      case op_get_prop: handled = o->get_property(text, out); break;
      default: handled = o->set_property(text, accumulator_); break;
    }
  }
  if (!handled) return stop(not_found, name);
  if (!setting) accumulator_ = out;
  return true;
}

void machine::enumerate() {
  value collection = pop();
  // Copied, since each call leaves its result in the accumulator.
  value function = accumulator_;
  if (!as_closure(function)) fail(10);
  if (object* o = as_object(collection)) {
    enumeration_callback callback(*this, function);
    o->enumerate(callback);
    accumulator_ = value::make_bool(true);
  } else if (collection.is_array()) {
    // The items are fetched anew on each round, because the closure may change the collection
    // while it runs.
    for (size_t i = 0; i < collection.array_items().length; ++i) {
      value item = collection.array_items()[i];
      if (is_cancel(call_closure(function, slice<value>(&item, 1)))) break;
    }
    accumulator_ = value::make_bool(true);
  } else if (collection.is_string()) {
    wchars text = collection.get_chars();
    for (size_t i = 0; i < text.length; ++i) {
      // Each item is a character code, not a string of one character.
      value item = value::make_int(text[i]);
      if (is_cancel(call_closure(function, slice<value>(&item, 1)))) break;
    }
  } else if (collection.type() == value::t_reserved) {
    // The low bound is in the upper 32 bits and the high bound in the lower 32. Both ends are
    // visited, so 1..3 gives 1, 2 and 3, and a low bound above the high one gives no calls.
    int64_t low = int32_t(collection.bits() >> 32), high = int32_t(uint32_t(collection.bits()));
    // The counter has 64 bits so that it can pass a high bound of INT32_MAX and end the loop.
    for (int64_t i = low; i <= high; ++i) {
      value item = value::make_int(int32_t(i));
      if (is_cancel(call_closure(function, slice<value>(&item, 1)))) break;
    }
  } else {
    fail(9);
  }
}

}  // namespace tool::eval::vm
