/*
 * Ends the process on a broken check; the explicit flush is there because abort need not write out
 * buffered output.
 */
#include "xdomjs/uv/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace qjs::uv {

void assert_failed(const assertion_info& check) {
  bool named = check.function && *check.function;
  std::fprintf(stderr, "%s:%s%s Assertion `%s' failed.\n", check.file_line, named ? check.function : "",
               named ? ":" : "", check.expression);
  std::fflush(stderr);
  std::abort();
}

}  // namespace qjs::uv
