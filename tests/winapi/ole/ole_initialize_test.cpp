// OleInitialize and OleUninitialize: counted per thread.
#include <gtest/gtest.h>

#include <thread>

#include "windows.h"

// The first call on a thread gives S_OK and a nested one S_FALSE.
TEST(OleInitialize, CountsCallsPerThread) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  HRESULT other = E_FAIL;
  // Joined at once, so other is written before it is read.
  std::thread([&] {
    other = OleInitialize(nullptr);
    OleUninitialize();
  }).join();
  EXPECT_EQ(other, S_OK) << "each thread starts uninitialised";
  OleUninitialize();
  OleUninitialize();
  OleUninitialize();  // one too many does nothing
  // S_OK shows that the surplus call did not take the count below zero.
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  OleUninitialize();
  int reserved = 0;
  EXPECT_EQ(OleInitialize(&reserved), E_INVALIDARG);
}
