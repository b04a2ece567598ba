/*
 * Sends launch requests through ShellExecuteExW and reads them back from a recorder, then checks
 * which paths count as relative. The recorder's list outlives a single test, so the tests that use
 * it clear it first.
 */
#include <gtest/gtest.h>

#include "winapi/test_text.h"
#include "winapi_testing.h"
#include "windows.h"

namespace {

SHELLEXECUTEINFOW request(const char16_t* verb, const char16_t* file, const char16_t* parameters = nullptr) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  return info;
}

}  // namespace

TEST(ShellExecute, OpenIsRecorded) {
  winapi_testing::clear_shell_requests();
  SHELLEXECUTEINFOW info = request(u"open", u"https://example.org/", u"-x");
  ASSERT_TRUE(ShellExecuteExW(&info));
  // A value above 32 means success; smaller values are SE_ERR codes.
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  // Without a verb the shell uses the default one, so the request is still accepted.
  info = request(nullptr, u"C:\\docs\\report.pdf");
  ASSERT_TRUE(ShellExecuteExW(&info));
  auto requests = winapi_testing::shell_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].verb, u"open");
  EXPECT_EQ(requests[0].file, u"https://example.org/");
  EXPECT_EQ(requests[0].parameters, u"-x");
  EXPECT_EQ(requests[0].show, SW_SHOWNORMAL);
  EXPECT_EQ(requests[1].file, u"C:\\docs\\report.pdf");
}

TEST(ShellExecute, FailuresSetTheInstanceCode) {
  winapi_testing::clear_shell_requests();
  SHELLEXECUTEINFOW info = request(u"print", u"a.txt");
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_NOASSOC);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_ASSOCIATION));
  info = request(u"open", u"");
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_FNF);
  // A size that does not match the structure is refused, and like the two failures before it
  // leaves no record.
  info.cbSize = 1;
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_TRUE(winapi_testing::shell_requests().empty());
}

TEST(PathIsRelative, SeparatorsAndDrivesMakePathsAbsolute) {
  struct {
    const char16_t* path;
    BOOL relative;
  } cases[] = {{u"/home/x", FALSE}, {u"\\server", FALSE}, {u"C:\\x", FALSE}, {u"d:x", FALSE},
               {u"x/y", TRUE},      {u"", TRUE},          {u"1:x", TRUE},   {u"file:///x", TRUE}};
  for (const auto& c : cases) EXPECT_EQ(PathIsRelativeW(c.path), c.relative) << winapi_test::narrow(c.path);
}
