/*
 * Checks the computer names, the requests made to open something through the shell, and the form
 * and uniqueness of generated ids.
 */
#include "tool/os/os_info.h"

#include <gtest/gtest.h>
#include <winapi_testing.h>

#include <set>
#include <string>

#include "tool/text/string.h"

namespace {

TEST(OsInfo, computer_name) {
  tool::ustring netbios = tool::get_computer_name(false);
  tool::ustring dns = tool::get_computer_name(true);
  EXPECT_GT(netbios.length(), 0u);
  EXPECT_GT(dns.length(), 0u);
}

TEST(OsInfo, shell_open_asks_the_shell) {
  // The recorded requests outlast a single call, so earlier ones are dropped before the test
  // counts on exactly two.
  winapi_testing::clear_shell_requests();
  EXPECT_TRUE(tool::shell_open(u"https://example.com/", u""));
  EXPECT_TRUE(tool::shell_open(u"/tmp/file.txt", u"-x"));
  auto requests = winapi_testing::shell_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].verb, u"open");
  EXPECT_EQ(requests[0].file, u"https://example.com/");
  EXPECT_EQ(requests[0].parameters, u"");
  EXPECT_EQ(requests[0].show, 1) << "SW_SHOWNORMAL";
  EXPECT_EQ(requests[1].parameters, u"-x");
}

TEST(OsInfo, unique_ids) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    tool::string id = tool::make_unique_id();
    // Built from the stored length, so a null character inside an id would be kept and then fail
    // the alphabet check below.
    std::string s(id.c_str(), id.length());
    ASSERT_GE(s.size(), 4u);
    ASSERT_LE(s.size(), 28u);
    ASSERT_EQ(s.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << s;
    ASSERT_TRUE(seen.insert(s).second) << "repeated " << s;
  }
}

}  // namespace
