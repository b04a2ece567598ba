// The internal checks of the "@sys" module: a broken invariant that script input cannot reach
// (a completion whose owner is not of its class) ends the process with one line on standard
// error.
#pragma once

namespace qjs::uv {

struct assertion_info {
  const char* file_line;   // "file.cpp:12"
  const char* expression;  // the text of the check
  const char* function;    // may be empty
};

// Writes "<file:line>:<function>: Assertion `<expression>' failed." (without the function and
// its colon when it is empty), flushes standard error and aborts.
[[noreturn]] void assert_failed(const assertion_info& check);

}  // namespace qjs::uv

#define VELKO_UV_TEXT_OF(x) #x
#define VELKO_UV_LINE_TEXT(line) VELKO_UV_TEXT_OF(line)
// Checks an invariant of the module.
#define VELKO_UV_CHECK(expression)                                                                         \
  do {                                                                                                     \
    if (!(expression)) {                                                                                   \
      static const ::qjs::uv::assertion_info velko_uv_check{__FILE__ ":" VELKO_UV_LINE_TEXT(__LINE__),     \
                                                            #expression, __func__};                        \
      ::qjs::uv::assert_failed(velko_uv_check);                                                            \
    }                                                                                                      \
  } while (false)
