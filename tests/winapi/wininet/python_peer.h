// Runs a Python peer for one test with /usr/bin/python3 (another python3 may come first on
// PATH): it reads the port the peer prints, and stops the peer by closing its standard input,
// waiting for its pid (and killing it only if it outlives a bound).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace wininet_test {

// The end of a peer script that made an HTTP `server` (with os, sys and threading imported):
// it prints the port, then serves until its standard input closes, for a minute at the most.
inline constexpr const char* serve_until_stdin_closes = R"py(
print(server.server_address[1], flush=True)
def end_when_stdin_closes():
    sys.stdin.read()
    os._exit(0)
threading.Thread(target=end_when_stdin_closes, daemon=True).start()
threading.Timer(60, lambda: os._exit(0)).start()
server.serve_forever()
)py";

class python_peer {
public:
  static constexpr int start_limit_ms = 10000;

  python_peer(const std::string& script, const std::vector<std::string>& arguments) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close_both(in);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> words{"/usr/bin/python3", "-c", script};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    if (pid_ > 0) port_ = read_port(out[0]);
    ::close(out[0]);
  }

  ~python_peer() {
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ <= 0) return;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  python_peer(const python_peer&) = delete;
  python_peer& operator=(const python_peer&) = delete;

  // 0 when the peer did not start.
  int port() const { return port_; }

private:
  static void close_both(int fds[2]) {
    ::close(fds[0]);
    ::close(fds[1]);
  }

  static int read_port(int fd) {
    std::string line;
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(start_limit_ms);
    while (line.find('\n') == std::string::npos) {
      int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
      pollfd p{fd, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, left) != 1) return 0;
      char block[64];
      ssize_t n = ::read(fd, block, sizeof block);
      if (n <= 0) return 0;
      line.append(block, size_t(n));
    }
    return std::atoi(line.c_str());
  }

  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace wininet_test
