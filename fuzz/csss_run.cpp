// Fuzzes compiling and running CSS script: whatever compiles (or the code kept before a
// compile error) runs to a result or a run-time error within the machine's limits.
#include <cstdint>

#include "tool/debug_output.h"
#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"
#include "tool/eval/machine.h"
#include "tool/value/value.h"

using namespace tool;

namespace {

// Answers a few globals, pixels of any length and an enumeration of two items.
class fuzz_env : public object {
public:
  bool get_global(wchars name, value& out) override {
    out = value::make_int(int32_t(name.length));
    return name.length < 3;
  }
  bool to_pixels(const value& v, int& out) override {
    out = v.get_length_int();
    return true;
  }
  void enumerate(enum_callback& callback) override {
    if (callback.on_item(value::make_int(1))) callback.on_item(value::make_string(u"x"));
  }
};

void quiet(void*, unsigned, unsigned, const char16_t*, unsigned) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  set_debug_output(quiet, nullptr);
  ustring text = ustring::construct_utf8(bytes(data, size));
  handle<eval::conduit> program(new eval::conduit());
  eval::compiler c(*program, "fuzz", 0, nullptr);
  try {
    c.compile_statements(text.to_slice());
  } catch (const eval::parse_error&) {
  }
  handle<fuzz_env> env(new fuzz_env());
  eval::vm::machine m(program.ptr(), env.ptr(), env.ptr());
  m.set_limits(64, 20000);
  try {
    m.run();
  } catch (const eval::eval_runtime_error&) {
  }
  return 0;
}
