/*
 * Checks that CoCreateGuid makes distinct version 4 GUIDs and that CoCreateInstance refuses an
 * unregistered class.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "windows.h"

TEST(Guid, RandomVersion4) {
  GUID a, b;
  ASSERT_EQ(CoCreateGuid(&a), S_OK);
  ASSERT_EQ(CoCreateGuid(&b), S_OK);
  EXPECT_NE(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_EQ(a.Data3 >> 12, 4);
  // The top two bits of this byte are the variant, binary 10.
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(CreateInstance, NoClassIsRegistered) {
  // Starts non-null, so the null check below proves that the failed call cleared it.
  void* object = &object;
  CLSID multi_language = {0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
  IID converter = {0x275C23E1, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
  EXPECT_EQ(CoCreateInstance(multi_language, nullptr, CLSCTX_INPROC_SERVER, converter, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}
