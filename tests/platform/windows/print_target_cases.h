// The print target each application makes: the Direct2D application's prints through the
// print path, the GDI+ application's on the printer's device context, clipped to its printable
// area; both jobs end at the same virtual printer. Print suites run once with each.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace mswin::testing {

struct print_target_case {
  const char* name;
  const char16_t* command_line;
  bool device_context;
};

inline auto print_target_cases() {
  return ::testing::Values(print_target_case{"PrintPath", u"velko.exe", false},
                           print_target_case{"DeviceContext", u"velko.exe trovex-gfx=gdi", true});
}

inline std::string print_target_case_name(const ::testing::TestParamInfo<print_target_case>& info) { return info.param.name; }

}  // namespace mswin::testing
