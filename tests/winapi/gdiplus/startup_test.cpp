// GDI+ start-up: a token, never 0 and different each time, for a valid input; parameter
// failures clear the token; the testing switch makes start-up fail as on a system without GDI+.
#include <gtest/gtest.h>

#include "gdiplus.h"
#include "winapi_testing.h"

namespace {

TEST(GdiplusStartup, AnswersOkWithADistinctTokenAndNoHooks) {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartupOutput output;
  // Set to a non-null value first, so that the null checked below can only come from the call
  // having cleared it.
  output.NotificationHook = &input;
  ULONG_PTR first = 0, second = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&first, &input, &output), Gdiplus::Ok);
  // Started while the first token is still live, so equal tokens would show up. The null output is
  // accepted here, since the output structure is optional.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&second, &input, nullptr), Gdiplus::Ok);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(output.NotificationHook, nullptr);
  EXPECT_EQ(output.NotificationUnhook, nullptr);
  Gdiplus::GdiplusShutdown(second);
  Gdiplus::GdiplusShutdown(first);
}

TEST(GdiplusStartup, FailuresClearTheToken) {
  Gdiplus::GdiplusStartupInput input;
  struct failure_case {
    const char* name;
    bool no_input;
    bool switched_off;
    Gdiplus::Status status;
  };
  const failure_case cases[] = {
      {"no input", true, false, Gdiplus::InvalidParameter},
      {"GDI+ cannot start", false, true, Gdiplus::GenericError},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::gdiplus_startup, c.switched_off);
    // Starts non-zero, so that the 0 expected afterwards proves the failing call wrote it.
    ULONG_PTR token = 5;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, c.no_input ? nullptr : &input, nullptr), c.status);
    EXPECT_EQ(token, 0u);
    // Switched back on every pass, as the setting outlives the call. The checks above are EXPECTs,
    // so a failed one still reaches this line.
    winapi_testing::fail_graphics_creation(winapi_testing::graphics_creation::gdiplus_startup, false);
  }
  // With no place for a token there is nothing to clear, and only the status is checked.
  EXPECT_EQ(Gdiplus::GdiplusStartup(nullptr, &input, nullptr), Gdiplus::InvalidParameter);
}

}  // namespace
