// Processes a benchmark starts, each in a process group of its own: whatever a process starts
// in turn (a browser's helpers, the program a shell wrapper runs) can be measured with it and
// ended with it.
#pragma once

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "peak_memory.h"

extern char** environ;

// This program's environment with the "NAME=value" settings put in place of those they name.
inline std::vector<std::string> environment_with(const std::vector<std::string>& settings) {
  std::vector<std::string> out;
  auto named = [](const std::string& a, const std::string& b) {
    size_t n = a.find('=');
    return n != std::string::npos && b.compare(0, n + 1, a, 0, n + 1) == 0;
  };
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& s : settings) replaced |= named(s, entry);
    if (!replaced) out.push_back(std::move(entry));
  }
  out.insert(out.end(), settings.begin(), settings.end());
  return out;
}

// Starts argv (searched on the PATH) as the leader of a new process group, with the file
// actions given and the environment settings ("NAME=value") added; 0 when it could not start.
inline pid_t spawn_in_own_group(std::vector<std::string> argv, const posix_spawn_file_actions_t* actions,
                                const std::vector<std::string>& settings = {}) {
  // Processes orphaned in the group come back to this one, to be reaped when the group ends:
  // reparented elsewhere, they could linger as zombies that still count as the group's.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<std::string> environment = environment_with(settings);
  std::vector<char*> env;
  for (std::string& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], actions, &attributes, args.data(), env.data());
  posix_spawnattr_destroy(&attributes);
  return spawned == 0 ? pid : 0;
}

// The summed proportional set size of a process and all its descendants, in kilobytes: shared
// pages count once over the whole tree.
inline long tree_pss_kb(pid_t root) {
  long total = 0;
  std::vector<pid_t> todo{root};
  while (!todo.empty()) {
    std::string proc = "/proc/" + std::to_string(todo.back());
    todo.pop_back();
    total += proc_kb((proc + "/smaps_rollup").c_str(), "Pss: %ld kB");
    DIR* tasks = opendir((proc + "/task").c_str());
    while (dirent* task = tasks ? readdir(tasks) : nullptr) {
      if (task->d_name[0] == '.') continue;
      std::ifstream children(proc + "/task/" + task->d_name + "/children");
      for (pid_t child; children >> child;) todo.push_back(child);
    }
    if (tasks) closedir(tasks);
  }
  return total;
}

// Ends a process group: asks every member to end, kills what is left after the milliseconds,
// and reaps the leader. True when no process of the group is left.
inline bool end_process_group(pid_t group, int grace_ms = 2000) {
  kill(-group, SIGTERM);
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
  while (waitpid(group, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < until) usleep(5000);
  kill(-group, SIGKILL);
  waitpid(group, nullptr, 0);
  // Members that outlived the leader come back to this process as they are orphaned.
  for (int i = 0; i < 200; ++i) {
    while (waitpid(-group, nullptr, WNOHANG) > 0) {
    }
    if (kill(-group, 0) != 0 && errno == ESRCH) return true;
    usleep(5000);
  }
  return false;
}

struct process_run {
  double seconds = 0;
  std::string output;
  bool ok = false;
};

// Runs argv (with the environment settings given) to its exit: the wall time from its spawn to
// its reaped exit, its standard output, and whether it exited with 0.
inline process_run run_process(std::vector<std::string> argv, const std::vector<std::string>& settings = {}) {
  std::string out_file = "/tmp/velko-bench-" + std::to_string(getpid()) + "-out.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = spawn_in_own_group(std::move(argv), &actions, settings);
  posix_spawn_file_actions_destroy(&actions);
  process_run r;
  if (!pid) return r;
  int status = 0;
  waitpid(pid, &status, 0);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  end_process_group(pid, 0);
  std::ifstream in(out_file);
  r.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(out_file.c_str());
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}
