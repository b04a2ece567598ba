/*
 * Checks two COM basics: generated GUIDs differ and carry the version 4 and variant bits, and
 * creating an unregistered class fails and clears the output pointer.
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
  EXPECT_EQ(a.Data4[0] & 0xC0, 0x80);
  EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(CreateInstance, NoClassIsRegistered) {
  // Starts non-null, so the null checked below must have been written by the failed call.
  void* object = &object;
  // A class no table of the layer holds.
  CLSID nowhere = {0x0BADC1A5, 0x5EED, 0x4E55, {0x85, 0x85, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55}};
  EXPECT_EQ(CoCreateInstance(nowhere, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
}
