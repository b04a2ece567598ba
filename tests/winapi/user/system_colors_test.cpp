/*
 * Compares GetSysColor with a fixed table of colours, and expects 0, the same value as black, for
 * indexes 25, -1 and 31, which name no system colour.
 */
#include <gtest/gtest.h>

#include "windows.h"

TEST(SystemColors, Windows10Defaults) {
  struct {
    int index;
    COLORREF color;
  } cases[] = {{COLOR_WINDOW, RGB(255, 255, 255)},     {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
               {COLOR_HIGHLIGHT, RGB(0, 120, 215)},    {COLOR_BTNFACE, RGB(240, 240, 240)},
               {COLOR_GRAYTEXT, RGB(109, 109, 109)},   {COLOR_INFOBK, RGB(255, 255, 225)},
               {COLOR_MENUBAR, RGB(240, 240, 240)},    {25, 0},
               {-1, 0},                                {31, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetSysColor(c.index), c.color) << "index " << c.index;
}
