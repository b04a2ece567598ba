// Script classes of characters as font fallback groups them.
#include "tool/unicode/script_class.h"

#include <gtest/gtest.h>

namespace {

// Neighbouring code points pin the range edges: 0x03FF is class 0 but 0x0400 is 1, 0x25FA is 0 but
// 0x25FB is 7, and 0x2FA1F is 2 but 0x2FA20 is 0. Moving a boundary by one breaks a case.
TEST(ScriptClass, RangesAndTheirEdges) {
  struct script_case {
    char32_t ch;
    int script_class;
  };
  const script_case cases[] = {
      {U'A', 0},      {0x03FF, 0},  {0x0400, 1},  {0x04FF, 1},   {0x05D0, 5},   {0x0627, 4},   {0x1100, 6},
      {0x25FA, 0},    {0x25FB, 7},  {0x2600, 7},  {0x3042, 3},   {0x30FF, 3},   {0x3131, 6},   {0x4E00, 2},
      {0x9FFF, 2},    {0xAC00, 6},  {0xD7FF, 6},  {0xFF64, 2},   {0xFF65, 3},   {0xFFDC, 6},   {0xFFEF, 0},
      {0x1B001, 3},   {0x1F600, 7}, {0x20000, 2}, {0x2FA1F, 2},  {0x2FA20, 0},  {0x10FFFF, 0},
  };
  for (const script_case& c : cases) {
    SCOPED_TRACE(uint32_t(c.ch));
    EXPECT_EQ(tool::script_class_of(c.ch), c.script_class);
  }
}

}  // namespace
