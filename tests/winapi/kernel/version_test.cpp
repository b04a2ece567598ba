/*
 * Checks VerifyVersionInfoW against the version reported by default, Windows 10 build 19045, and
 * against versions that a test sets. Two helpers pair the wanted numbers with a matching condition
 * mask. The fixture resets the reported version after each test, so that a version set in one does
 * not reach the next.
 */
#include <gtest/gtest.h>

#include "winapi_testing.h"
#include "windows.h"

namespace {

// VerifyVersionInfoW as the engine asks: major, minor and service pack at least.
bool at_least(DWORD major, DWORD minor, WORD service_pack) {
  OSVERSIONINFOEXW wanted = {};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwMajorVersion = major;
  wanted.dwMinorVersion = minor;
  wanted.wServicePackMajor = service_pack;
  // Each call returns the mask with one more condition in it, so the result has to be passed on to
  // the next.
  ULONGLONG mask = 0;
  mask = VerSetConditionMask(mask, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_MINORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_SERVICEPACKMAJOR, VER_GREATER_EQUAL);
  return VerifyVersionInfoW(&wanted, VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR, mask);
}

bool build_at_least(DWORD build) {
  OSVERSIONINFOEXW wanted = {};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.dwBuildNumber = build;
  return VerifyVersionInfoW(&wanted, VER_BUILDNUMBER, VerSetConditionMask(0, VER_BUILDNUMBER, VER_GREATER_EQUAL));
}

class Version : public ::testing::Test {
 protected:
  void TearDown() override { winapi_testing::reset_version(); }
};

}  // namespace

TEST_F(Version, ReportsWindows10Build19045) {
  // The first number that differs decides: 6.3 passes because 10 is above 6, although minor 3 is
  // above 0, while 10.1 fails on the minor number.
  struct {
    DWORD major, minor;
    WORD service_pack;
    bool expected;
  } cases[] = {{5, 1, 0, true}, {6, 1, 1, true}, {6, 3, 0, true}, {10, 0, 0, true}, {10, 1, 0, false}, {11, 0, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(at_least(c.major, c.minor, c.service_pack), c.expected) << c.major << "." << c.minor << " SP" << c.service_pack;
  EXPECT_TRUE(build_at_least(19045));
  EXPECT_FALSE(build_at_least(22000));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_OLD_WIN_VERSION));
}

TEST_F(Version, TestsCanReportAnotherVersion) {
  winapi_testing::set_version(6, 1, 7600);
  EXPECT_TRUE(at_least(6, 1, 0));
  EXPECT_FALSE(at_least(6, 1, 1)) << "Windows 7 without a service pack";
  winapi_testing::set_version(6, 1, 7601, 1);
  EXPECT_TRUE(at_least(6, 1, 1));
  EXPECT_FALSE(at_least(6, 2, 0));
  winapi_testing::set_version(10, 0, 22621);
  EXPECT_TRUE(build_at_least(22000));
}

TEST_F(Version, ConditionMaskKeepsThreeBitsPerType) {
  ULONGLONG mask = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
  mask = VerSetConditionMask(mask, VER_BUILDNUMBER, VER_LESS);
  // The major version's condition sits at bit 3 and the build number's at bit 6: 3 << 3 plus 4 <<
  // 6 is 280.
  EXPECT_EQ(mask, (ULONGLONG(VER_GREATER_EQUAL) << 3) | (ULONGLONG(VER_LESS) << 6));
  // Naming a type again replaces its condition. Merging LESS (4) with EQUAL (1) would give 5,
  // which is LESS_EQUAL.
  EXPECT_EQ(VerSetConditionMask(mask, VER_BUILDNUMBER, VER_EQUAL), (ULONGLONG(VER_GREATER_EQUAL) << 3) | (ULONGLONG(VER_EQUAL) << 6));
}

TEST_F(Version, MissingArgumentsAreRefused) {
  OSVERSIONINFOEXW wanted = {};
  // The first call names no field to compare; the second names one but has no condition for it.
  EXPECT_FALSE(VerifyVersionInfoW(&wanted, 0, 1));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
  EXPECT_FALSE(VerifyVersionInfoW(&wanted, VER_MAJORVERSION, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_ARGUMENTS));
}
