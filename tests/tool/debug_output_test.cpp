/*
 * Runs formatted debug reports through a recording callback and checks the subsystem, severity and
 * UTF-16 text it receives, then that a null callback silences them. The channel is shared state,
 * so the test that replaces it holds a guard that puts the former one back. The last test relies
 * on that, as it expects the initial channel to write to the system debugger.
 */
#include "tool/debug_output.h"

#include <gtest/gtest.h>
#include <winapi_testing.h>

#include <string>
#include <vector>

namespace {

struct report {
  unsigned subsystem, severity;
  std::u16string text;
};

void record(void* parameter, unsigned subsystem, unsigned severity, const char16_t* text, unsigned length) {
  static_cast<std::vector<report>*>(parameter)->push_back({subsystem, severity, std::u16string(text, length)});
}

class restore_channel {
public:
  restore_channel() : saved_(tool::get_debug_output()) {}
  ~restore_channel() { tool::set_debug_output(saved_.callback, saved_.parameter); }

private:
  tool::debug_output saved_;
};

TEST(DebugOutput, printf_reaches_the_callback_as_wide_text) {
  restore_channel restore;
  std::vector<report> reports;
  tool::set_debug_output(record, &reports);
  // The bytes C3 A9 are UTF-8 for U+00E9, so two narrow bytes must arrive as one wide unit.
  tool::debug_printf(2, 1, "%s=%d \xC3\xA9", "x", 42);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].subsystem, 2u);
  EXPECT_EQ(reports[0].severity, 1u);
  EXPECT_EQ(reports[0].text, u"x=42 \u00E9");

  tool::set_debug_output(nullptr, nullptr);
  tool::debug_printf(0, 0, "silenced");
  EXPECT_EQ(reports.size(), 1u);
}

TEST(DebugOutput, starts_with_the_system_debugger) {
  tool::debug_output initial = tool::get_debug_output();
  EXPECT_EQ(initial.callback, &tool::debug_output_to_system);
  winapi_testing::clear_debug_output();
  // Not terminated at its length: only the given characters are written.
  const char16_t text[] = {u'a', u'b', u'c'};
  tool::debug_output_to_system(nullptr, 0, 0, text, 2);
  EXPECT_EQ(winapi_testing::debug_output(), u"ab");
}

}  // namespace
