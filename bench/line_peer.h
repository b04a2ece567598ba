// A peer program as one process for a whole benchmark run: it reads a count (or a command and
// a count) per line on its standard input and answers one line for each. Each side of a pair is
// timed by the benchmark's own clock around its call, unless the peer tells the time of its own
// work in its answer.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

class line_peer {
public:
  // The program with its arguments (the list ends with null).
  explicit line_peer(const char* const* argv) { spawn(argv); }
  ~line_peer() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (pid_) waitpid(pid_, nullptr, 0);
  }
  line_peer(const line_peer&) = delete;
  line_peer& operator=(const line_peer&) = delete;

  // Sends the line "<command> <n>" (or "<n>" without a command) and answers the number the
  // peer wrote back; -1 when it could not.
  int run(int n, const char* command = nullptr) {
    std::string line = ask(n, command);
    return line.empty() ? -1 : std::atoi(line.c_str());
  }
  // The same, answering the whole line the peer wrote back; "" when it could not.
  std::string ask(int n, const char* command = nullptr) {
    if (!pid_ || !in_ || !out_) return "";
    if (command)
      std::fprintf(in_, "%s %d\n", command, n);
    else
      std::fprintf(in_, "%d\n", n);
    std::fflush(in_);
    char line[128];
    return std::fgets(line, sizeof line, out_) ? line : "";
  }

protected:
  line_peer() = default;
  void spawn(const char* const* argv) {
    int to_peer[2], from_peer[2];
    if (pipe(to_peer) != 0 || pipe(from_peer) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_peer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_peer[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_peer[1]);
    posix_spawn_file_actions_addclose(&actions, from_peer[0]);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(to_peer[0]);
    close(from_peer[1]);
    in_ = fdopen(to_peer[1], "w");
    out_ = fdopen(from_peer[0], "r");
  }

private:
  pid_t pid_ = 0;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};
