// The CSS script machine: runs a compiled program with an accumulator, a value stack and a
// stack of call frames, asking an environment object for globals, calls and pixels.
#pragma once

#include <cstdint>

#include "tool/containers/array.h"
#include "tool/eval/frames.h"
#include "tool/eval/opcodes.h"
#include "tool/eval/runtime_errors.h"
#include "tool/object.h"
#include "tool/resource.h"
#include "tool/value/value.h"

namespace tool::eval {
class conduit;
}

namespace tool::eval::vm {

class machine {
public:
  // self may be null (media queries): the self instruction then gives undefined.
  machine(conduit* program, object* environment, object* self);
  ~machine();

  // Runs the program from its start; the result is the accumulator. Throws
  // eval_runtime_error.
  value run();
  // The same, but a failed look-up (a global the environment does not know, an attribute,
  // state or property of nothing or not found) met outside any closure called from native
  // code ends the run with false instead of an exception: a media query of a feature this
  // environment lacks is merely false. Other errors still throw.
  bool try_run(value& out);
  // Runs a closure from native code with at most one argument.
  value call_closure(const value& closure_value, slice<value> arguments);

  const value& accumulator() const { return accumulator_; }

  // Limits that keep a bad program from overflowing the stack or running away: frames alive
  // at once, and instructions per run.
  static constexpr size_t default_max_depth = 256;
  static constexpr uint64_t default_step_budget = 1'000'000;
  void set_limits(size_t max_depth, uint64_t step_budget) {
    max_depth_ = max_depth;
    step_budget_ = step_budget;
  }

private:
  bool execute(uint32_t pc);
  bool read_operand(uint32_t& pc, int32_t& out) const;
  bool step(uint8_t op, uint32_t& pc);
  value pop();
  [[noreturn]] void fail(int code, uint32_t name = 0, bool named = false) const;
  // Ends the run with a failed look-up's error when no native caller waits for a closure's
  // result (false for the step to return); else throws it.
  bool stop(int code, uint32_t name);
  run_site site() const { return run_site{program_.ptr(), line_}; }

  frame* frame_at_depth(uint32_t depth) const;
  frame* capture_top_frame();
  void recycle(handle<frame>&& f);
  void local(int32_t slot_operand, bool store);
  void make_frame(int32_t count);
  bool return_from_function(size_t base_frames, uint32_t& pc);
  void call(uint32_t name, int32_t count, uint32_t& pc);
  void call_native(uint32_t name, const value& receiver, slice<value> arguments);
  void enumerate();
  // False when the look-up failed and stopped the run.
  bool member(opcode op, uint32_t name);

  handle<conduit> program_;
  handle<object> environment_;
  handle<object> self_;
  array<value> stack_;
  int line_ = 0;
  value accumulator_;
  size_t call_base_ = 0;
  size_t call_count_ = 0;
  uint32_t return_address_ = 0;
  array<handle<frame>> frames_;
  // Frames that closures were made over: a closure kept in such a frame's locals makes a
  // cycle of counts, broken when the machine ends.
  array<handle<frame>> captured_frames_;
  array<handle<frame>> spare_frames_;
  size_t nesting_ = 0;
  size_t max_depth_ = default_max_depth;
  uint64_t step_budget_ = default_step_budget;
  uint64_t steps_ = 0;
  // The failed look-up that ended the run: its error code (0 when none did) and name.
  int stopped_code_ = 0;
  uint32_t stopped_name_ = 0;
};

}  // namespace tool::eval::vm
