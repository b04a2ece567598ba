// The processors the process may run on, as the system's affinity for it says.
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <bitset>

#include "windows.h"

namespace {

TEST(ProcessAffinity, MaskHoldsTheProcessorsTheProcessMayRunOn) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  DWORD_PTR mine = 0, all = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &mine, &all));
  EXPECT_EQ(std::bitset<64>(mine).count(), size_t(std::min(CPU_COUNT(&before), 64)));
  EXPECT_EQ(mine & ~all, 0u);
  // Pinned to one processor, the mask shows that one alone.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const BOOL pinned = GetProcessAffinityMask(GetCurrentProcess(), &mine, &all);
  sched_setaffinity(0, sizeof before, &before);
  ASSERT_TRUE(pinned);
  EXPECT_EQ(mine, DWORD_PTR(1) << first);
  EXPECT_FALSE(GetProcessAffinityMask(reinterpret_cast<HANDLE>(intptr_t(4)), &mine, &all));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
