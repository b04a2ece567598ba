// DIB sections: cleared 32-bit top-down bits, and the memory device context they bring.
#include "gool/dib32.h"

#include <gtest/gtest.h>

namespace gool {
namespace {

TEST(Dib32, NewSectionIsTransparentBlackTopDown) {
  tool::handle<dib32> d(new dib32(3, 2));
  ASSERT_NE(d->bits(), nullptr);
  EXPECT_EQ(d->stride(), 12);
  EXPECT_EQ(d->info().bmiHeader.biHeight, -2);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(d->bits()[i], 0) << i;
  BITMAP info{};
  ASSERT_EQ(GetObjectW(d->section(), sizeof info, &info), int(sizeof info));
  EXPECT_EQ(info.bmBits, d->bits());
  EXPECT_EQ(info.bmBitsPixel, 32);
}

TEST(Dib32, DeviceContextHoldsTheSectionUntilDestroyed) {
  HDC dc;
  {
    tool::handle<dib32> d(new dib32(1, 1));
    dc = d->dc();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(d->dc(), dc);
    // The section is selected, so another context cannot take it.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, d->section()), nullptr);
    DeleteDC(other);
  }
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(Dib32, RefusedSizeLeavesNoBits) {
  tool::handle<dib32> d(new dib32(0, 5));
  EXPECT_EQ(d->bits(), nullptr);
  EXPECT_EQ(d->dc(), nullptr);
}

}  // namespace
}  // namespace gool
