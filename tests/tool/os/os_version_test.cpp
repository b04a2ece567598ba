/*
 * Checks how a Windows version becomes a numeric code, how that code becomes a name, and how
 * versions compare by major, minor and service pack. The version comes from winapi_testing, where
 * a test can replace it for the whole process.
 */
#include "tool/os/os_version.h"

#include <gtest/gtest.h>
#include <winapi_testing.h>

#include <string>

namespace {

// The layer reports Windows 10 build 19045 unless a test sets another version.
TEST(OsVersion, reported_windows_10_build_19045) {
  EXPECT_EQ(tool::detect_os_version(), 0x152);
  EXPECT_EQ(tool::get_os_version(), 0x152);
  EXPECT_STREQ(tool::get_os_name(), "Windows-10.2");
  EXPECT_TRUE(tool::os_version_at_least(6, 1, 1)) << "10.0 is newer than 6.1 SP1";
  EXPECT_TRUE(tool::os_version_at_least(10, 0, 0));
  EXPECT_FALSE(tool::os_version_at_least(10, 1, 0));
  // Major and minor are equal here, so the service pack decides: 0 is less than the 1 asked for.
  EXPECT_FALSE(tool::os_version_at_least(10, 0, 1));
}

TEST(OsVersion, codes_of_releases) {
  struct {
    DWORD major, minor, build;
    WORD service_pack;
    int code;
  } cases[] = {
      {5, 0, 2195, 0, 0x112},  {5, 1, 2600, 0, 0x113},  {5, 2, 3790, 0, 0x113},  {6, 0, 6000, 0, 0x120},
      {6, 1, 7600, 0, 0x130},  {6, 1, 7601, 1, 0x131},  {6, 2, 9200, 0, 0x140},  {6, 3, 9600, 0, 0x141},
      {10, 0, 10240, 0, 0x150}, {10, 0, 17134, 0, 0x151}, {10, 0, 18362, 0, 0x152}, {10, 0, 22000, 0, 0x153},
      {10, 0, 22621, 0, 0x154}, {10, 0, 26100, 0, 0x154},
  };
  for (auto& c : cases) {
    winapi_testing::set_version(c.major, c.minor, c.build, c.service_pack);
    EXPECT_EQ(tool::detect_os_version(), c.code) << c.major << "." << c.minor << " build " << c.build;
  }
  // Puts the default version back for later tests. The loop uses EXPECT, which carries on after a
  // mismatch, so this line is still reached.
  winapi_testing::reset_version();
}

TEST(OsVersion, names_of_codes) {
  struct {
    int code;
    const char* name;
  } cases[] = {{0x112, "Windows-2000"}, {0x114, "Windows-2003"}, {0x131, "Windows-7.1"},
               {0x141, "Windows-8.1"},  {0x154, "Windows-11.1"}, {0x155, "Unknown"}, {0, "Unknown"}};
  for (auto& c : cases) EXPECT_STREQ(tool::os_version_name(c.code), c.name) << std::hex << c.code;
}

}  // namespace
