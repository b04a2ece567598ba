/*
 * Takes one block through allocation, refused releases and its single valid release, then tries
 * allocations that must fail.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "windows.h"

namespace {

TEST(VirtualMemory, PageAlignedZeroedBlocksReleasedWhole) {
  // The odd byte reaches into a fourth page: 12289 bytes make block[12288] the last one asked for.
  auto* block = static_cast<uint8_t*>(VirtualAlloc(nullptr, 3 * 4096 + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4096, 0u);
  EXPECT_EQ(block[0] | block[3 * 4096], 0) << "zero-filled through the last byte asked for";
  block[3 * 4096] = 1;

  // Neither refusal may free anything, since the release after the loop still has to succeed.
  struct {
    const char* name;
    void* address;
    SIZE_T size;
    DWORD type;
    DWORD error;
  } refused[] = {
      {"a size with MEM_RELEASE", block, 4096, MEM_RELEASE, ERROR_INVALID_PARAMETER},
      {"an address inside the block", block + 4096, 0, MEM_RELEASE, ERROR_INVALID_ADDRESS},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(VirtualFree(c.address, c.size, c.type));
    EXPECT_EQ(GetLastError(), c.error);
  }
  // MEM_RELEASE takes the address that VirtualAlloc returned and size 0, and frees the whole
  // block.
  EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(block, 0, MEM_RELEASE)) << "released once";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));

  EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr) << "commit without reserve";
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
