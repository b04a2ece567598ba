// Wide text of the runner's tests as printable narrow text.
#pragma once

#include <string>

#include "support/strings.h"

namespace runner_test {

inline std::string units(const std::u16string& text) {
  return test_support::escaped_units(tool::wchars(text.data(), text.size()));
}

}  // namespace runner_test
