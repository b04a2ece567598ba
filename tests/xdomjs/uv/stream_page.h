// A sys_page whose scripts have the stream tests' helpers: text(buffer) the buffer's bytes as
// Latin-1 text, readAll(stream, size) every read's text until the end of the stream, and
// errnoOf(f) the errno of what f throws (its text when it is no system error).
#pragma once

#include <string>

#include "sys_page.h"

namespace sys_test {

class stream_page : public sys_page {
public:
  explicit stream_page(uint64_t features = 15);
};

// A loopback port that nobody listens on: one bound and closed again.
int free_loopback_port();

// A script string literal of the text.
std::string script_literal(const std::string& text);

}  // namespace sys_test
