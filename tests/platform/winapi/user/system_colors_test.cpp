/*
 * Checks GetSysColor against fixed default colours and its zero result for invalid indices.
 */
#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(GetSysColor, DefaultColoursAndIndicesOutOfRange) {
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x00D77800u);  // 0x00BBGGRR
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0x00FFFFFFu);
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), 0x00E1FFFFu);
  // 31 is just past COLOR_MENUBAR (30), the highest index.
  for (int index : {-1, 31, 1000}) EXPECT_EQ(GetSysColor(index), 0u) << index;
}

}  // namespace
