/*
 * Checks how the calls for computer, user and module names report sizes, usually by asking with
 * too small a buffer and then again with the size they gave. The rules differ: on success
 * GetComputerNameW gives the length without the terminator, GetUserNameW counts it, and
 * GetModuleFileNameW cuts the text instead of giving a size. The DNS names are compared with the
 * host's own tool.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"
#include "winapi/test_text.h"
#include "windows.h"

TEST(ComputerName, NetBiosNameIsUpperCaseAndShort) {
  DWORD size = 0;
  EXPECT_FALSE(GetComputerNameW(nullptr, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
  ASSERT_GE(size, 2u) << "the size with the terminator";
  std::u16string name(size, u'\0');
  DWORD capacity = size;
  ASSERT_TRUE(GetComputerNameW(name.data(), &capacity));
  EXPECT_EQ(capacity, size - 1) << "the length without the terminator";
  EXPECT_LE(capacity, DWORD(MAX_COMPUTERNAME_LENGTH));
  for (char16_t c : name.substr(0, capacity)) EXPECT_FALSE(c >= u'a' && c <= u'z');
}

TEST(ComputerName, ExtendedFormsReportMoreData) {
  // One character holds only the terminator, so the call must fail and write the needed size,
  // which then sizes the second buffer.
  DWORD size = 1;
  char16_t one[1];
  EXPECT_FALSE(GetComputerNameExW(ComputerNameDnsFullyQualified, one, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
  std::u16string name(size, u'\0');
  EXPECT_TRUE(GetComputerNameExW(ComputerNameDnsFullyQualified, name.data(), &size));
  EXPECT_FALSE(GetComputerNameExW(COMPUTER_NAME_FORMAT(99), name.data(), &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// The DNS forms are the host's names as `hostname` tells them.
TEST(ComputerName, DnsFormsAnswerAsHostnameDoes) {
  auto name_in = [](COMPUTER_NAME_FORMAT format) {
    char16_t name[256];
    DWORD size = 256;
    // After success size is the length without the terminator, so exactly the name is copied.
    return GetComputerNameExW(format, name, &size) ? winapi_test::narrow(std::u16string(name, size)) : "<failed>";
  };
  auto hostname = [](const char* option) {
    std::string out = winapi_test::run_program("/usr/bin/hostname", {option}).output;
    // Keeps the first line only; without a line break the whole output stays.
    return out.substr(0, out.find('\n'));
  };
  EXPECT_EQ(name_in(ComputerNameDnsFullyQualified), hostname("-f"));
  EXPECT_EQ(name_in(ComputerNameDnsHostname), hostname("-s"));
  EXPECT_EQ(name_in(ComputerNameDnsDomain), hostname("-d"));
}

TEST(UserName, SizeCountsTheTerminator) {
  DWORD size = 0;
  EXPECT_FALSE(GetUserNameW(nullptr, &size));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  std::u16string name(size, u'\0');
  DWORD capacity = size;
  ASSERT_TRUE(GetUserNameW(name.data(), &capacity));
  EXPECT_EQ(capacity, size);
  EXPECT_EQ(name[size - 1], u'\0');
}

TEST(ModuleFileName, NamesTheExecutableAndTruncatesLikeWindows) {
  char16_t path[4096];
  DWORD length = GetModuleFileNameW(nullptr, path, 4096);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(path[0], u'/');
  EXPECT_NE(std::u16string(path).find(u"test-winapi"), std::u16string::npos);
  char16_t short_buffer[5];
  // Five characters take four of the path and a terminator; the return value is the buffer's size,
  // not the length of the text.
  EXPECT_EQ(GetModuleFileNameW(nullptr, short_buffer, 5), 5u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(short_buffer[4], u'\0');
  EXPECT_EQ(std::u16string(short_buffer), std::u16string(path, 4));
}
