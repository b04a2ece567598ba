// libuv's spawn and kill with their Windows meaning: starting a child under another user or
// group is refused before anything starts; a kill is the system's termination (the child cannot
// catch it, and its exit reports exit status 1 with the signal), 0 tests that it runs, other
// signals are not supported or invalid, and an ended child is gone. The children end with the
// program when it exits or a catchable signal ends it (SIGTERM, then SIGKILL after a grace);
// SIGKILL of the program leaves them. SIGPIPE is ignored here and default again in a child.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>
#include <uv.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_fixture.h"
#include "support/process_state.h"
#include "support/temp_folder.h"
#include "support/written_arguments.h"
#include "windows.h"

namespace {

constexpr unsigned long long sigterm_bit = 1ull << (SIGTERM - 1), sigpipe_bit = 1ull << (SIGPIPE - 1);

// A child of a loop of the test's own, with what its exit reported.
class spawned_child {
public:
  explicit spawned_child(std::vector<std::string> args, unsigned flags = 0, int out = -1) : args_(std::move(args)) {
    uv_loop_init(&loop_);
    process_.data = this;
    std::vector<char*> argv;
    for (std::string& a : args_) argv.push_back(a.data());
    argv.push_back(nullptr);
    uv_stdio_container_t stdio[3] = {{UV_IGNORE, {}}, {UV_IGNORE, {}}, {UV_IGNORE, {}}};
    if (out >= 0) {
      stdio[1].flags = UV_INHERIT_FD;
      stdio[1].data.fd = out;
    }
    uv_process_options_t options{};
    options.file = argv[0];
    options.args = argv.data();
    options.flags = flags;
    options.stdio_count = 3;
    options.stdio = stdio;
    options.exit_cb = [](uv_process_t* p, int64_t status, int signal) {
      auto* self = static_cast<spawned_child*>(p->data);
      self->exited_ = true;
      self->exit_status_ = status;
      self->term_signal_ = signal;
    };
    started_ = uv_spawn(&loop_, &process_, &options);
  }
  ~spawned_child() {
    auto* handle = reinterpret_cast<uv_handle_t*>(&process_);
    if (process_.type == UV_PROCESS && !uv_is_closing(handle)) {
      if (!exited_) kill(process_.pid, SIGKILL);
      uv_close(handle, nullptr);
    }
    uv_run(&loop_, UV_RUN_DEFAULT);
    uv_loop_close(&loop_);
  }

  // Runs the loop until the exit came, within 10 s.
  bool wait() {
    for (int i = 0; i < 2000 && !exited_; ++i) {
      uv_run(&loop_, UV_RUN_NOWAIT);
      if (!exited_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exited_;
  }
  bool ignores_term() {
    for (int i = 0; i < 1000; ++i) {
      if (winapi_test::ignored_signals(process_.pid) & sigterm_bit) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  int started() const { return started_; }
  uv_process_t& process() { return process_; }
  int64_t exit_status() const { return exit_status_; }
  int term_signal() const { return term_signal_; }

private:
  std::vector<std::string> args_;
  uv_loop_t loop_{};
  uv_process_t process_{};
  int started_ = 0;
  bool exited_ = false;
  int64_t exit_status_ = -1;
  int term_signal_ = -1;
};

std::string fixture() { return winapi_test::child_fixture_path().string(); }

TEST(SpawnedChildren, AnotherUserOrGroupIsRefusedBeforeAnythingStarts) {
  winapi_test::temp_folder folder;
  std::string written = (folder.path() / "argv").string();
  winapi_test::environment_guard output("VELKO_ARGV_FILE", written);
  for (unsigned flags : {unsigned(UV_PROCESS_SETUID), unsigned(UV_PROCESS_SETGID)}) {
    spawned_child child({winapi_test::argv_writer_path().string()}, flags);
    EXPECT_EQ(child.started(), UV_ENOTSUP) << flags;
    EXPECT_EQ(child.process().type, UV_UNKNOWN_HANDLE) << "the handle is left as it was";
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(written));
}

// On a child that ignores SIGTERM: what each signal answers while it runs, then the termination
// it cannot catch, and what the exit and later kills report.
TEST(SpawnedChildren, AKillIsTheSystemsTermination) {
  for (int ending : {SIGINT, SIGKILL, SIGTERM}) {
    SCOPED_TRACE("ended with " + std::to_string(ending));
    spawned_child child({fixture(), "ignore-term"});
    ASSERT_EQ(child.started(), 0);
    ASSERT_TRUE(child.ignores_term());
    struct {
      int signal;
      int answer;
    } running[] = {{0, 0}, {1, UV_ENOSYS}, {3, UV_ENOSYS}, {10, UV_ENOSYS}, {28, UV_ENOSYS},
                   {29, UV_EINVAL}, {64, UV_EINVAL}, {-1, UV_EINVAL}};
    for (const auto& r : running) EXPECT_EQ(uv_process_kill(&child.process(), r.signal), r.answer) << r.signal;
    EXPECT_FALSE(winapi_test::process_ends(child.process().pid, 5)) << "none of them reached the child";
    EXPECT_EQ(uv_process_kill(&child.process(), ending), 0);
    ASSERT_TRUE(child.wait());
    EXPECT_EQ(child.exit_status(), 1);
    EXPECT_EQ(child.term_signal(), ending);
    EXPECT_EQ(uv_process_kill(&child.process(), 0), UV_ESRCH);
    EXPECT_EQ(uv_process_kill(&child.process(), SIGTERM), UV_ESRCH);
  }
}

// Ended but not yet waited for, the child is gone already; one that ends by itself reports its
// own exit code.
TEST(SpawnedChildren, AChildThatEndedIsGoneBeforeItsExitIsSeen) {
  spawned_child child({fixture(), "exit", "3"});
  ASSERT_EQ(child.started(), 0);
  ASSERT_TRUE(winapi_test::process_ends(child.process().pid));
  EXPECT_EQ(uv_process_kill(&child.process(), 0), UV_ESRCH);
  EXPECT_EQ(uv_process_kill(&child.process(), SIGTERM), UV_ESRCH);
  ASSERT_TRUE(child.wait());
  EXPECT_EQ(child.exit_status(), 3);
  EXPECT_EQ(child.term_signal(), 0);
}

// Closing the handle leaves the child running, as on Windows; once it ends it is waited for,
// though libuv no longer waits for it, and leaves no zombie behind.
TEST(SpawnedChildren, AChildWhoseHandleClosedGoesOnAndLeavesNoZombie) {
  spawned_child child({"/bin/sh", "-c", "sleep 0.3"});
  ASSERT_EQ(child.started(), 0);
  pid_t pid = child.process().pid;
  uv_close(reinterpret_cast<uv_handle_t*>(&child.process()), nullptr);
  EXPECT_FALSE(winapi_test::process_ends(pid, 10)) << "closing the handle ended the child";
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = !std::filesystem::exists("/proc/" + std::to_string(pid));
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "left a zombie";
}

// The keeper starts a waiting child and one that ignores SIGTERM, then ends.
TEST(SpawnedChildren, TheyEndWithTheProgramUnlessNothingCanCatchItsEnd) {
  for (const char* end : {"exit", "term", "kill"}) {
    SCOPED_TRACE(end);
    std::string command = std::string(VELKO_CHILD_KEEPER) + " " + fixture() + " " + end;
    FILE* keeper = popen(command.c_str(), "r");
    ASSERT_TRUE(keeper);
    int waiting = 0, ignoring = 0;
    bool told = std::fscanf(keeper, "%d %d", &waiting, &ignoring) == 2;
    pclose(keeper);
    ASSERT_TRUE(told);
    bool killed = std::string(end) == "kill";
    // within the grace and a margin; a third of a second shows that SIGKILL left them
    EXPECT_EQ(winapi_test::process_ends(waiting, killed ? 30 : 500), !killed);
    EXPECT_EQ(winapi_test::process_ends(ignoring, killed ? 30 : 500), !killed);
    for (int pid : {waiting, ignoring}) kill(pid, SIGKILL);
  }
}

TEST(SpawnedChildren, BrokenPipesAreErrorsHereAndSignalsInTheChildren) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  EXPECT_EQ(write(ends[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(ends[1]);
  EXPECT_TRUE(winapi_test::ignored_signals(getpid()) & sigpipe_bit);

  winapi_test::temp_folder folder;
  std::string told = (folder.path() / "ignored").string();
  int out = open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  spawned_child libuvs({"/bin/sh", "-c", "grep SigIgn /proc/$$/status"}, 0, out);
  ASSERT_EQ(libuvs.started(), 0);
  ASSERT_TRUE(libuvs.wait());
  close(out);
  std::string script = "grep SigIgn /proc/$$/status > '" + told + ".layer'";
  std::u16string wide_script(script.begin(), script.end());
  const WCHAR* argv[] = {u"/bin/sh", u"-c", wide_script.c_str(), nullptr};
  ASSERT_GT(_wspawnvp(_P_NOWAIT, argv[0], argv), 0);
  for (const std::string& file : {told, told + ".layer"}) {
    std::string line;
    for (int i = 0; i < 1000 && line.empty(); ++i) {
      std::ifstream in(file);
      std::getline(in, line);
      if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << file;
    EXPECT_FALSE(std::stoull(line.substr(7), nullptr, 16) & sigpipe_bit) << file;
  }
}

}  // namespace
