/*
 * Sends wide, UTF-8 and null strings to the debug output and expects the sink to join them in
 * order as UTF-16.
 */
#include <gtest/gtest.h>

#include "winapi/test_text.h"
#include "winapi_testing.h"
#include "windows.h"

TEST(DebugOutput, ReachesTheTestSinkInOrder) {
  winapi_testing::clear_debug_output();
  OutputDebugStringW(u"wide \u00e9 ");
  OutputDebugStringA("narrow \xc3\xa9");
  OutputDebugStringW(nullptr);
  EXPECT_EQ(winapi_testing::debug_output(), u"wide \u00e9 narrow \u00e9");
  winapi_testing::clear_debug_output();
  EXPECT_EQ(winapi_testing::debug_output(), u"");
}
