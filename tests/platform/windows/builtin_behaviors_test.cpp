// The one-time registration of the built-in behaviors and the key-code table it fills.
#include <gtest/gtest.h>

#include <string>

#include "api/key_codes.h"
#include "html/behaviors/builtin_behaviors.h"
#include "platform/windows/application.h"

namespace {

// Checks two tables of the process: the built-in behaviors, which are registered once and keep a
// fixed order, and the mapping between virtual keys and engine key codes in both directions. The
// first test needs an application to exist, while the second fills its table itself.
TEST(BuiltinBehaviors, RegisteredOnceInTheirOrder) {
  ASSERT_NE(mswin::application::instance(), nullptr);  // its construction registers them
  EXPECT_TRUE(html::builtin_behaviors_registered());
  EXPECT_FALSE(html::register_builtin_behaviors());
  tool::slice<html::builtin_behavior> rows = html::builtin_behaviors();
  // Stops the test on a wrong count, since the rows below are read by index up to 62.
  ASSERT_EQ(rows.length, 63u);
  EXPECT_EQ(std::string(rows[0].name), "clickable");
  EXPECT_EQ(std::string(rows[13].name), "selectable");
  EXPECT_EQ(std::string(rows[51].name), "lottie");
  EXPECT_EQ(std::string(rows[62].name), "reactor");
}

TEST(KeyCodeTable, VirtualKeysToEngineCodes) {
  engine_api::init_key_code_table();
  struct key_case {
    unsigned virtual_key;
    int code;
  };
  // Keys without an engine code give 0, as 0x6C does, and so do values as large as 0x1FF and 600.
  const key_case cases[] = {
      {0x20, 0x20}, {'0', '0'}, {'Z', 'Z'}, {0xBA, 59}, {0xDE, 39}, {0x1B, 256}, {0x08, 259}, {0x26, 265},
      {0x23, 269}, {0x13, 284}, {0x70, 290}, {0x87, 313}, {0x60, 320}, {0x6B, 334}, {0x6C, 0}, {0xA0, 340},
      {0x5C, 347}, {0x12, 348}, {0x5D, 349}, {0x1FF, 0}, {600, 0},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.virtual_key);
    EXPECT_EQ(engine_api::engine_key_code(c.virtual_key), c.code);
  }
  // The way back agrees with the rows above: 0xBA gives 59 and 59 gives 0xBA. An unknown code
  // gives 0.
  EXPECT_EQ(engine_api::virtual_key_of(59), 0xBAu);
  EXPECT_EQ(engine_api::virtual_key_of(313), 0x87u);
  EXPECT_EQ(engine_api::virtual_key_of(12345), 0u);
}

}  // namespace
