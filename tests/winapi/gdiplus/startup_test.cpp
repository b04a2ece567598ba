// GDI+ start-up reports a failure until GDI+ is built.
#include <gtest/gtest.h>

#include "gdiplus.h"

TEST(GdiplusStartup, AnswersAFailureStatus) {
  ULONG_PTR token = 5;
  Gdiplus::GdiplusStartupInput input;
  EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::NotImplemented);
  EXPECT_EQ(token, 0u);
  EXPECT_EQ(Gdiplus::GdiplusStartup(nullptr, &input, nullptr), Gdiplus::InvalidParameter);
}
