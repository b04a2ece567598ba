// How a program on the layer ends from outside, on the sdl display (SDL's dummy driver), where
// no headless run closes its windows: the first SIGINT, SIGTERM or SIGHUP closes its windows as
// a user would, so that a window may still ask; a second ends its message loop with 128 + the
// signal's number. The programs it started, through the shell or spawned, end with it, however it
// ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/output_pipe.h"
#include "support/process_state.h"
#include "support/source_tree.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

using steady = std::chrono::steady_clock;

// The window program, its output read as it comes.
class window_program {
 public:
  window_program(const std::vector<std::string>& args, const std::vector<std::string>& extra_env) {
    std::vector<std::string> argv_text{VELKO_HEADLESS_WINDOW};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // the extra variables first: the first of a name is the one read
    std::vector<std::string> env_text = extra_env;
    // with a desktop the accessibility bridge keeps its bus connection for the process's life
    env_text.insert(env_text.end(), {"VELKO_DISPLAY=sdl", "SDL_VIDEODRIVER=dummy",
                                     "LSAN_OPTIONS=print_suppressions=0:suppressions=" + test_source_path("../fuzz/lsan.supp")});
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "VELKO_", 6) != 0 && std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "LSAN_", 5) != 0)
        env_text.push_back(*e);
    std::vector<char*> argv, env;
    for (std::string& a : argv_text) argv.push_back(a.data());
    for (std::string& e : env_text) env.push_back(e.data());
    argv.push_back(nullptr);
    env.push_back(nullptr);
    pid_ = winapi_test::spawn_with_output_pipe(argv.data(), env.data(), out_);
  }
  ~window_program() {
    if (pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Whether the output has come to hold the text, within 10 s.
  bool said(const std::string& text) {
    auto limit = steady::now() + std::chrono::seconds(10);
    while (output_.find(text) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - steady::now()).count();
      pollfd p{out_, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, int(left)) <= 0) return false;
      char buffer[256];
      ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      output_.append(buffer, size_t(n));
    }
    return true;
  }

  // The exit code, or -1 when it did not end by itself within 10 s (or ended by a signal).
  int ended() {
    int status = 0;
    auto limit = steady::now() + std::chrono::seconds(10);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (steady::now() > limit) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void signal(int number) const { kill(pid_, number); }
  void kill_now() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string output_;
};

TEST(ProgramEnding, SignalsCloseTheWindowsThenEndTheLoop) {
  struct {
    const char* mode;
    std::vector<int> signals;  // sent in turn, each once the program has answered the one before
    const char* closes;        // what the program prints for its closes
    int exit_code;
  } cases[] = {
      {"", {SIGTERM}, "close main\n", 0},
      {"", {SIGHUP}, "close main\n", 0},
      // the first close asks a question, which the second signal does not wait for
      {"ask", {SIGINT, SIGINT}, "close main\n", 128 + SIGINT},
      {"ask", {SIGTERM, SIGHUP}, "close main\n", 128 + SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("mode \"") + c.mode + "\", " + std::to_string(c.signals.size()) + " signals");
    window_program program({c.mode, "tell"}, {});
    ASSERT_TRUE(program.said("shown\n")) << program.output();
    for (size_t i = 0; i < c.signals.size(); ++i) {
      program.signal(c.signals[i]);
      if (i == 0) EXPECT_TRUE(program.said(c.closes)) << program.output();
    }
    EXPECT_EQ(program.ended(), c.exit_code) << program.output();
    EXPECT_TRUE(program.said("ended\n")) << program.output();
  }
}

// The shell's opener is a stand-in on PATH that tells its process number and waits: it ends with
// the program. The same stand-in spawned without waiting goes on on its own.
TEST(ProgramEnding, TheOpenerEndsWithTheProgramAndASpawnGoesOn) {
  winapi_test::temp_folder folder;
  std::filesystem::path opener = folder.path() / "xdg-open", told = folder.path() / "opener.pid";
  std::ofstream(opener) << "#!/bin/sh\necho $$ > '" << told.string() << "'\nexec sleep 30\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const char* path = std::getenv("PATH");
  for (const char* mode : {"open", "spawn"}) {
    for (bool killed : {false, true}) {
      SCOPED_TRACE(std::string(mode) + (killed ? ", killed" : ", ended by its signals"));
      std::filesystem::remove(told);
      window_program program({mode, "tell"}, {"PATH=" + folder.path().string() + ":" + (path ? path : ""), "DISPLAY=:9"});
      ASSERT_TRUE(program.said("shown\n")) << program.output();
      pid_t opener_pid = 0;
      for (int i = 0; i < 1000 && !opener_pid; ++i) {
        std::ifstream in(told);
        if (!(in >> opener_pid)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_GT(opener_pid, 0) << "the stand-in was started";
      if (killed) {
        program.kill_now();
      } else {
        program.signal(SIGTERM);
        EXPECT_EQ(program.ended(), 0) << program.output();
      }
      // An opener ends within milliseconds of the program; a spawn has a third of a second to
      // show that it goes on.
      bool opened = std::string(mode) == "open";
      bool ends = winapi_test::process_ends(opener_pid, opened ? 500 : 30);
      EXPECT_EQ(ends, opened);
      if (!ends) kill(opener_pid, SIGKILL);
    }
  }
}

}  // namespace
