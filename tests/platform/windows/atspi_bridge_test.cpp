// The accessibility bridge on a private bus: the test starts a session bus and at-spi2-core's
// bus launcher, shows a form page and starts the bridge; a client on libatspi (a program of its
// own, as screen readers are) reads the page's tree by the roles of the MSAA objects, a
// password field as its mask, and hears the focus move to a button.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/behaviors/ctl_factory.h"
#include "window_fixture.h"

extern char** environ;

namespace mswin::testing {
namespace {

// A child process whose standard output the test reads.
struct bus_process {
  pid_t pid = 0;
  int out = -1;
  std::string seen;

  bool start(std::vector<std::string> argv) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    bool ok = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    out = pipe_fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
    return ok;
  }
  // Reads what came; true once the text holds `wanted`.
  bool read_until(const std::string& wanted) {
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;) seen.append(buffer, size_t(n));
    return seen.find(wanted) != std::string::npos;
  }
  bool exited() {
    int status = 0;
    if (pid && waitpid(pid, &status, WNOHANG) == pid) pid = 0;
    return pid == 0;
  }
  ~bus_process() {
    if (pid) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0) close(out);
  }
};

class atspi_button : public html::ctl {
public:
  int get_type() const override { return 5; }
  bool is_focusable(const html::element*) const override { return true; }
};
class atspi_password : public html::ctl {
public:
  int get_type() const override { return 13; }
  bool get_value(html::view*, html::element*, tool::value& out) override {
    out = tool::value::make_string(u"secret");
    return true;
  }
};
template <class C>
class atspi_factory : public html::ctl_factory {
public:
  tool::handle<html::ctl> create(html::element*) override { return new C(); }
};

class AtspiBridge : public WindowFixture {
protected:
  void read_by_a_client();
};

// The bridge's thread and its libraries stay with a process until it ends: the test runs in
// a child process of its own.
TEST_F(AtspiBridge, AClientReadsTheTreeAndHearsTheFocus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        read_by_a_client();
        std::_Exit(HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void AtspiBridge::read_by_a_client() {
  unsetenv("AT_SPI_BUS_ADDRESS");
  unsetenv("NO_AT_BRIDGE");
  bus_process session;
  ASSERT_TRUE(session.start({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!session.read_until("\n") && std::chrono::steady_clock::now() < deadline) usleep(10000);
  std::string address = session.seen.substr(0, session.seen.find('\n'));
  ASSERT_FALSE(address.empty());
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  bus_process launcher;
  ASSERT_TRUE(launcher.start({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}));

  html::register_ctl_factory(tool::chars("atspi-button"), new atspi_factory<atspi_button>());
  html::register_ctl_factory(tool::chars("atspi-password"), new atspi_factory<atspi_password>());
  tool::handle<d2d::frame_window> w = make_frame(300, 200);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url("data:text/html,<html><head><title>Form</title></head><body>"
                          "<button id=ok style='behavior:atspi-button'>OK</button>"
                          "<div id=pw style='behavior:atspi-password;height:20px'></div>"
                          "<ul><li>Item</li></ul></body></html>"));
  pump();
  ASSERT_TRUE(winapi_testing::start_accessibility_bridge());

  // The client's calls reach the window's thread as WM_GETOBJECT and the objects' calls: this
  // thread answers them while the client runs.
  auto run_client = [&](const char* mode, const std::string& until, bus_process& client) {
    if (!client.start({VELKO_ATSPI_CLIENT, mode})) return false;
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!client.read_until(until) && std::chrono::steady_clock::now() < limit) {
      pump();
      usleep(1000);
    }
    return client.read_until(until);
  };
  bus_process tree;
  ASSERT_TRUE(run_client("tree", "list item", tree)) << tree.seen;
  EXPECT_NE(tree.seen.find("application \"velko\""), std::string::npos) << tree.seen;
  EXPECT_NE(tree.seen.find("frame \"Form\""), std::string::npos) << "the window, titled by its document: " << tree.seen;
  EXPECT_NE(tree.seen.find("push button \"OK\""), std::string::npos) << tree.seen;
  EXPECT_NE(tree.seen.find("entry \"\" text \"********\""), std::string::npos) << "the mask, never the text: " << tree.seen;
  EXPECT_EQ(tree.seen.find("secret"), std::string::npos);

  bus_process focus;
  ASSERT_TRUE(run_client("focus", "listening", focus)) << focus.seen;
  w->set_focus(w->get_document()->find_by_id(tool::wchars(u"ok", 2)), 0, false);
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!focus.read_until("focus ") && !focus.read_until("no focus") && std::chrono::steady_clock::now() < limit) {
    pump();
    usleep(1000);
  }
  EXPECT_NE(focus.seen.find("focus push button \"OK\""), std::string::npos) << focus.seen;

  w.reset();
  pump();
}

}  // namespace
}  // namespace mswin::testing
