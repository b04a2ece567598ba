// The global "navigator": its members in both kinds of context, the user agent as the engine
// builds it, a text one script sets read by every other context and sent by the next request of
// both network loaders to a loopback server, and the texts that are refused.
#include <gtest/gtest.h>

#include <string>

#include "html/markup/user_agent.h"
#include "html/net/net_fixture.h"
#include "html/net/win_inet_task.h"
#include "tool/os/locale.h"
#include "tool/os/os_version.h"
#include "xdomjs/runtime/trovex_page.h"
#include "xdomjs/script_features_fixture.h"

namespace {

using script_test::expect_evals;
using tool::async::testing::send_all;
using tool::async::testing::socket_server;

// The process's text put back at the end.
class kept_user_agent {
public:
  ~kept_user_agent() { html::set_user_agent(saved_.to_slice()); }

private:
  // Read when the object is built, before the test body can change the text, so the destructor has
  // the earlier value to put back.
  tool::string saved_ = html::user_agent();
};

class Navigator : public net_test::net_fixture {
protected:
  // The head of the next request the loader sends.
  template <class Send>
  std::string head_sent(Send send) {
    // Filled by the server's callback while the loop below is pumped, and returned only after the
    // request is done. It must be declared before the server, whose callback holds a reference to
    // it.
    std::string head;
    socket_server server([&](int fd) {
      head = net_test::read_request_head(fd);
      // A 204 has no body, so the blank line ends the whole answer and the request can finish.
      send_all(fd, "HTTP/1.1 204 No Content\r\n\r\n");
    });
    auto r = make_request(origin_url(server.port(), "/"));
    send(r.ptr());
    // EXPECT rather than ASSERT, because a fatal assertion returns nothing and this function has
    // to return a string.
    EXPECT_TRUE(pump_until([&] { return r->is_done(); }));
    return head;
  }

  script_test::features_option features{15};
  // As a fixture member it is built and destroyed around each test, so the process-wide text is
  // restored even when a test leaves early on a fatal assertion.
  kept_user_agent kept;
};

TEST_F(Navigator, MembersInDocumentsAndStandaloneScripts) {
  // Builds one string in three parts split by "|": each own property of navigator with its
  // accessors and flags, the flags of the global property itself, then the plain values run
  // together. A getter that is enumerable shows as "language:getE".
  const char* check =
      "const d = Object.getOwnPropertyDescriptors(navigator);"
      "const g = Object.getOwnPropertyDescriptor(globalThis, 'navigator');"
      "Object.keys(d).map(k => k + (d[k].get ? ':get' : '') + (d[k].set ? '+set' : '') + (d[k].enumerable ? 'E' : '') +"
      " (d[k].writable ? 'W' : '')).join() + '|' + g.configurable + g.enumerable + g.writable + '|' +"
      " navigator.cookieEnabled + navigator.credentials + navigator.geolocation + navigator.platform + navigator.vendor";
  // platform and vendor carry no suffix, so they are data properties that are neither enumerable
  // nor writable. In the second part the global is configurable only, and "truenullnull" is
  // cookieEnabled followed by the two null members.
  std::string expected =
      "cookieEnabled:getE,credentials:getE,geolocation:getE,language:getE,userAgent:get+setE,platform,vendor|"
      "truefalsefalse|truenullnullWindowsTrovex.JS";
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  EXPECT_EQ(page.eval(check), expected);
  EXPECT_EQ(script_test::eval_standalone(check), expected);
}

TEST_F(Navigator, TheUserAgentIsTheEnginesOwnText) {
  html::set_user_agent(tool::chars());  // the built text again
  tool::ustring language, country;
  tool::get_current_language(language, country);
  // The language comes back as wide text and is converted once, since it is compared twice: inside
  // the built user agent and alone as navigator.language.
  std::string language_text = tool::string::construct_from_wide(language.to_slice()).c_str();
  std::string built = std::string("Trovex.JS/5.0.3.15 (Windows;") + tool::get_os_name() + ";" + language_text + ")";
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  EXPECT_EQ(page.eval("navigator.userAgent"), built);
  EXPECT_EQ(page.eval("navigator.language"), language_text);
}

TEST_F(Navigator, ASetTextIsEveryContextsAndEveryLaterRequestsOwn) {
  script_test::scripted_page setter("<html><body></body></html>", "file:///app/page.htm");
  script_test::scripted_page other("<html><body></body></html>", "this://app/other.htm");
  // The assignment and the read share one evaluation, so this checks the setter's own view before
  // the other contexts are asked.
  EXPECT_EQ(setter.eval("navigator.userAgent = 'X/1 (é)'; navigator.userAgent"), "X/1 (é)");
  EXPECT_EQ(other.eval("navigator.userAgent"), "X/1 (é)");
  EXPECT_EQ(script_test::eval_standalone("navigator.userAgent"), "X/1 (é)");
  std::string through_client = head_sent([](html::request* r) { http::http_connection::send(r); });
  // The line breaks on both sides make the match a whole header line, so a longer value cannot
  // pass. The é must arrive as its two UTF-8 bytes, C3 A9.
  EXPECT_NE(through_client.find("\r\nUser-Agent: X/1 (\xC3\xA9)\r\n"), std::string::npos) << through_client;
  // Declared outside the lambda so that the task's handle outlives head_sent and can still be
  // asked below whether it finished.
  tool::handle<html::task> task;
  std::string through_system = head_sent([&](html::request* r) { task = html::task::send(r, {}); });
  // head_sent waits for the request only, so the loop is pumped again until the task reports its
  // own end.
  EXPECT_TRUE(pump_until([&] { return task->is_finished(); }));
  EXPECT_NE(through_system.find("\r\nUser-Agent: X/1 (\xC3\xA9)\r\n"), std::string::npos) << through_system;
}

// Control characters would break the header block of every later request; a remote document's
// text would be sent by every other document's requests.
TEST_F(Navigator, RefusedTextsLeaveTheTextAsItWas) {
  // A known text to compare with: a refused assignment that still changed something would show as
  // other than "Kept/1".
  html::set_user_agent(tool::chars("Kept/1"));
  script_test::scripted_page page("<html><body></body></html>", "file:///app/page.htm");
  const char* control = "TypeError: the user agent cannot hold control characters";
  // The doubled backslashes leave the escapes to the script parser, so the setter receives real
  // control characters. The rows cover CR, LF, tab, zero, 0x7F and 0x85; '\x001' is a zero
  // followed by the digit 1. The last row reads the text after all six refusals.
  expect_evals(page, {
                         {"navigator.userAgent = 'X/1\\r\\nX-Injected: 1'", control},
                         {"navigator.userAgent = 'X/1\\n'", control},
                         {"navigator.userAgent = 'X\\t1'", control},
                         {"navigator.userAgent = 'X\\x001'", control},
                         {"navigator.userAgent = 'X\\x7f'", control},
                         {"navigator.userAgent = 'X\\x85'", control},
                         {"navigator.userAgent", "Kept/1"},
                     });
  // Only the document's address differs from the page above: the same kind of assignment is
  // refused with another message, while reading still works.
  script_test::scripted_page remote("<html><body></body></html>", "https://example.org/page.htm");
  EXPECT_EQ(remote.eval("navigator.userAgent = 'Remote/1'"), "TypeError: setting the user agent is not allowed");
  EXPECT_EQ(remote.eval("navigator.userAgent"), "Kept/1");
  // Asks the engine directly, so the result does not depend on the script getter.
  EXPECT_EQ(html::user_agent(), tool::string("Kept/1"));
}

}  // namespace
