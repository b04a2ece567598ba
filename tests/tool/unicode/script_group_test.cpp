/*
 * Checks which script group number a code point receives, with 0 for those outside the other
 * groups.
 */
#include "tool/unicode/script_group.h"

#include <gtest/gtest.h>

namespace tool {
namespace {

// Edges are tested from both sides: 0x04FF is in group 1 and 0x0500 in 0; 0x25FE is in 7 and
// 0x25FF in 0.
TEST(ScriptGroup, Groups) {
  struct Case {
    char32_t c;
    int group;
  } cases[] = {
      {0x3042, 3},  {0xAC00, 6},   {0x0041, 0},   {0x0400, 1},  {0x04FF, 1},  {0x0500, 0},   {0x05D0, 5},
      {0x0627, 4},  {0x25FA, 0},   {0x25FB, 7},   {0x25FE, 7},  {0x25FF, 0},  {0x4E00, 2},   {0xFF64, 2},
      {0xFF65, 3},  {0xFFDC, 6},   {0xFFDD, 0},   {0xFFEE, 2},  {0x1B001, 3}, {0x1F600, 7},  {0x2A6DF, 2},
      {0x2A6E0, 0}, {0x2FA1F, 2},  {0x10FFFF, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(script_group(k.c), k.group) << "U+" << std::hex << uint32_t(k.c);
}

}  // namespace
}  // namespace tool
