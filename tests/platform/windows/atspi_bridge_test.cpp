// The accessibility bridge on a private bus: the test starts a session bus and
// at-spi2-core's bus launcher, shows the accessibility tests' form page and
// starts the bridge; a client on libatspi (a program of its own, as screen
// readers are) reads the page's whole tree by the roles and names of the MSAA
// objects, a password field as its mask, and hears the focus move to a button.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "accessibility_form.h"
#include "window_fixture.h"

extern char **environ;

namespace mswin::testing {
namespace {

// A child process whose standard output the test reads.
struct bus_process {
  pid_t pid = 0;
  int out = -1;
  std::string seen;

  // The child dies with this process and holds none of its descriptors: a
  // bus left behind by a crash would otherwise keep the death test's pipe
  // open, and the test would wait for it until its timeout.
  bool start(std::vector<std::string> argv) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
      return false;
    std::vector<char *> args;
    for (std::string &a : argv)
      args.push_back(a.data());
    args.push_back(nullptr);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent)
        _exit(127);
      dup2(pipe_fds[1], 1);
      close_range(3, ~0U, 0);
      execve(args[0], args.data(), environ);
      _exit(127);
    }
    close(pipe_fds[1]);
    out = pipe_fds[0];
    fcntl(out, F_SETFL, O_NONBLOCK);
    if (pid < 0)
      pid = 0;
    return pid != 0;
  }
  // Reads what came; true once the text holds `wanted`.
  bool read_until(const std::string &wanted) {
    char buffer[4096];
    for (ssize_t n; (n = read(out, buffer, sizeof buffer)) > 0;)
      seen.append(buffer, size_t(n));
    return seen.find(wanted) != std::string::npos;
  }
  bool exited() {
    int status = 0;
    if (pid && waitpid(pid, &status, WNOHANG) == pid)
      pid = 0;
    return pid == 0;
  }
  // A child that does not end on SIGTERM within two seconds is killed.
  ~bus_process() {
    if (pid) {
      kill(pid, SIGTERM);
      for (int i = 0; i < 200 && !exited(); ++i)
        usleep(10000);
    }
    if (pid) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (out >= 0)
      close(out);
  }
};

// The accessibility bus's socket goes in the user's runtime folder (a folder
// in the home one when none is set): each run has a folder of its own, so
// that runs side by side do not take each other's bus.
struct private_runtime_folder {
  std::string path;
  private_runtime_folder() {
    char name[] = "/tmp/velko-atspi-XXXXXX";
    if (mkdtemp(name))
      path = name, setenv("XDG_RUNTIME_DIR", name, 1);
  }
  ~private_runtime_folder() {
    std::error_code ignored;
    if (!path.empty())
      std::filesystem::remove_all(path, ignored);
  }
};

class AtspiBridge : public WindowFixture {
protected:
  void read_by_a_client();
};

// The bridge's thread and its libraries stay with a process until it ends: the
// test runs in a child process of its own.
TEST_F(AtspiBridge, AClientReadsTheTreeAndHearsTheFocus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Every wait below is bounded: a hang elsewhere fails in a minute.
        alarm(60);
        read_by_a_client();
        std::_Exit(HasFailure() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

void AtspiBridge::read_by_a_client() {
  unsetenv("AT_SPI_BUS_ADDRESS");
  unsetenv("NO_AT_BRIDGE");
  private_runtime_folder runtime;
  ASSERT_FALSE(runtime.path.empty());
  bus_process session;
  ASSERT_TRUE(session.start(
      {"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"}));
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!session.read_until("\n") &&
         std::chrono::steady_clock::now() < deadline)
    usleep(10000);
  std::string address = session.seen.substr(0, session.seen.find('\n'));
  ASSERT_FALSE(address.empty());
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  bus_process launcher;
  ASSERT_TRUE(launcher.start(
      {"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}));

  tool::handle<d2d::frame_window> w = make_frame(400, 500);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(a11y_form_page));
  pump();
  ASSERT_TRUE(winapi_testing::start_accessibility_bridge());

  // The client's calls reach the window's thread as WM_GETOBJECT and the
  // objects' calls: this thread answers them while the client runs.
  auto run_client = [&](const char *mode, const std::string &until,
                        bus_process &client) {
    if (!client.start({VELKO_ATSPI_CLIENT, mode}))
      return false;
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!client.read_until(until) && !client.exited() &&
           std::chrono::steady_clock::now() < limit) {
      pump();
      usleep(1000);
    }
    // The child's own failure messages are not shown: what the client
    // printed goes where they are.
    bool ok = client.read_until(until);
    if (!ok)
      fprintf(stderr, "the %s client printed:\n%s", mode, client.seen.c_str());
    return ok;
  };
  bus_process tree;
  ASSERT_TRUE(run_client("tree", "end of tree", tree)) << tree.seen;
  // The form page as the MSAA objects give it: roles, names, entries' texts (a
  // password's mask, never its text), in document order; a menu button's menu
  // is its child, as a select's list is.
  const char *expected_tree = R"(application "velko"
  frame "Form"
    document frame "Form"
      panel ""
        panel ""
          static "Your name"
        entry "Your name" text "initial"
        entry "" text "********"
        entry "" text "Notes"
        push button "OK"
        check box ""
        radio button ""
        list ""
          list item "First"
        link "Other page"
          static "Other page"
        list ""
          list item "Item"
        panel ""
          table ""
            table row ""
              table cell "Cell"
        entry "" text "initial"
        entry "" text "initial"
        static "News"
        dialog "Labelled"
        static "Help text"
        menu ""
          menu item "Open"
        entry "" text "8080"
        progress bar ""
        slider ""
          push button ""
        scroll bar ""
        menu bar ""
        menu ""
          menu item "Open"
        push button "More"
          static "More"
          menu ""
            menu item "Once"
        combo box ""
        combo box ""
        list ""
          list item "Alpha"
          list item "Beta"
        list ""
          list item "docs"
            static "docs"
        panel ""
          panel ""
            static "General"
            static "x"
        panel ""
          static ""
end of tree
)";
  if (tree.seen != expected_tree)
    fprintf(stderr, "the tree read:\n%s", tree.seen.c_str());
  EXPECT_EQ(tree.seen, expected_tree);

  bus_process focus;
  ASSERT_TRUE(run_client("focus", "listening", focus)) << focus.seen;
  // The bridge hears of a new listener from the registry a little after the
  // client registers it, and drops events until then: the focus moves between
  // two fields until the client hears the button take it.
  html::document *d = w->get_document();
  html::element *fields[] = {d->find_by_id(tool::wchars(u"name", 4)),
                             d->find_by_id(tool::wchars(u"ok", 2))};
  const char *heard = "focus push button \"OK\"";
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  for (int move = 0;
       !focus.read_until(heard) && std::chrono::steady_clock::now() < limit;
       ++move) {
    w->set_focus(fields[move % 2], 0, false);
    for (int i = 0; i < 100 && !focus.read_until(heard); ++i) {
      pump();
      usleep(1000);
    }
  }
  EXPECT_NE(focus.seen.find(heard), std::string::npos) << focus.seen;

  w.reset();
  pump();
}

} // namespace
} // namespace mswin::testing
