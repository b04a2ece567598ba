// The unpatched qjs that scripts/bench.sh builds, as one process for a whole benchmark run:
// it runs a module script that reads a count per line on its standard input and answers one
// line for each. Each side of a pair is timed by the benchmark's own clock around its call,
// unless the peer tells the time of its own work in its answer.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

class qjs_peer {
public:
  // name tells the script's temporary file apart from other benchmarks'. The script runs as a
  // module of the unpatched qjs, or under the interpreter given (node, say) when there is one.
  qjs_peer(const char* name, const char* script, const char* interpreter = nullptr) {
    script_ = "/tmp/velko-bench-" + std::to_string(getpid()) + "-" + name + ".js";
    std::ofstream(script_, std::ios::binary) << script;
    const char* module[] = {VELKO_QJS_PEER, "-m", script_.c_str(), nullptr};
    const char* other[] = {interpreter, script_.c_str(), nullptr};
    spawn(interpreter ? other : module);
  }
  // A peer program of its own (built beside qjs from the same library) that reads and answers
  // the same way.
  explicit qjs_peer(const char* program) {
    const char* argv[] = {program, nullptr};
    spawn(argv);
  }
  // Any other program, with its arguments (the list ends with null), that reads and answers the
  // same way.
  explicit qjs_peer(const char* const* argv) { spawn(argv); }
  ~qjs_peer() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    if (pid_) waitpid(pid_, nullptr, 0);
    if (!script_.empty()) std::remove(script_.c_str());
  }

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

private:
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

  std::string script_;
  pid_t pid_ = 0;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};
