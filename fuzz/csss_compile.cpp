// Fuzzes the CSS script compiler: any text compiles or fails with a parse error, in both the
// condition-list and the statement-list forms.
#include <cstdint>

#include "tool/eval/compiler.h"
#include "tool/eval/conduit.h"
#include "tool/eval/errors.h"

using namespace tool;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ustring text = ustring::construct_utf8(bytes(data, size));
  for (int form = 0; form < 2; ++form) {
    handle<eval::conduit> program(new eval::conduit());
    eval::compiler c(*program, "fuzz", 0, nullptr);
    try {
      wchars source = text.to_slice();
      if (form == 0) c.compile_expression_list(source);
      else c.compile_statements(source);
    } catch (const eval::parse_error&) {
    }
  }
  return 0;
}
