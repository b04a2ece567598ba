// The debug channel admits only the user's own inspector: one whose first message is not
// ["auth", false, token] with the token it put in the program's environment gets "hello" and
// a closed pipe, and nothing else; a program without a token never connects.
#include <gtest/gtest.h>

#include "xdomjs/debug/inspector_fixture.h"

namespace {

using debug_test::debug_app;
using debug_test::inspector_run;

TEST(DebugChannel, OnlyTheTokenOpensIt) {
  struct {
    const char* name;
    const char* first;  // the inspector's first message
  } cases[] = {
      {"wrong token", "send auth \"00000000000000000000000000000000\""},
      {"token as a request", "request auth \"x\""},
      {"token of another type", "send auth 12345"},
      {"not auth", "request contentOf \"body\""},
      {"logs asked first", "request stackOf null"},
      {"unreadable first message", "raw 00000003ffffff"},
      {"empty first message", "raw 00000000"},
      {"length over the limit", "raw 7fffffff00"},
  };
  debug_app app;
  app.write("page.htm", "<html><body><p>secret</p><script>console.log('private')</script></body></html>");
  for (const auto& c : cases) {
    inspector_run run = app.inspect("expect hello\n" + std::string(c.first) + "\nrequest contentOf \"body\"\nwait 600\nend\n",
                                    {"--no-auth"});
    std::vector<std::string> messages;
    for (const std::string& line : run.lines)
      if (line[0] == '[') messages.push_back(line);
    ASSERT_EQ(messages.size(), 1u) << c.name << "\n" << run.all();
    EXPECT_EQ(messages[0].rfind("[\"hello\",false,", 0), 0u) << c.name;
    EXPECT_EQ(run.events("closed").size(), 1u) << c.name << "\n" << run.all();
  }
}

TEST(DebugChannel, TheRightTokenLaterStillOpensIt) {
  debug_app app;
  app.write("page.htm", "<html><body><script>console.log('shown')</script></body></html>");
  app.write("steps.txt", "wait 5000\n");
  // refused, then the peer tries again after 2 s and the inspector answers rightly
  inspector_run run = app.inspect("expect hello\nsend auth \"wrong\"\nwait 500\nexpect hello 3000\nauth\nexpect logs\nend\n",
                                  {"--no-auth"});
  SCOPED_TRACE(run.all());
  EXPECT_EQ(run.messages("hello").size(), 2u);
  EXPECT_EQ(run.events("connected").size(), 2u);
  ASSERT_EQ(run.messages("logs").size(), 1u);
  EXPECT_NE(run.messages("logs")[0].find("[3,0,[\"shown\"]]"), std::string::npos);
}

TEST(DebugChannel, WithoutATokenThePeerDoesNotConnect) {
  debug_app app;
  app.write("page.htm", "<html><body><script>console.log('still printed')</script></body></html>");
  inspector_run run = app.inspect("expect hello 1500\nend\n", {"--no-token"});
  EXPECT_TRUE(run.events("connected").empty()) << run.all();
  EXPECT_NE(run.program_output.find("info:script: still printed"), std::string::npos) << run.program_output;
  EXPECT_NE(run.program_output.find("velko-inspector-token"), std::string::npos) << run.program_output;
}

}  // namespace
