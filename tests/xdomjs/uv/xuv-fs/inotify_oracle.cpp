/*
 * Runs inotifywait as a child process whose events and messages go to two files beside the watched
 * path, and turns the events file into lines a test can compare. Construction waits for the tool's
 * ready message, at most five seconds, so changes belong after it. Each call of events() reads the
 * whole file again, and destruction ends the child before removing both files.
 */
#include "inotify_oracle.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace sys_test {
namespace {

// libuv's bits for inotifywait's event names: a change for MODIFY and ATTRIB, a rename for any
// other name (ISDIR among them), as libuv maps the kernel's mask.
int libuv_events(const std::string& names) {
  int events = 0;
  std::istringstream list(names);
  // Bits add up over the list: "MODIFY" gives 2 and "CREATE,ISDIR" gives 1.
  for (std::string name; std::getline(list, name, ',');) events |= name == "MODIFY" || name == "ATTRIB" ? 2 : 1;
  return events;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

inotify_oracle::inotify_oracle(const std::string& path, bool tree)
    : path_(path), output_(path + ".oracle"), errors_(path + ".oracle-errors"), tree_(tree) {
  // A file's own removal and renames are its events; a folder's are its parent's.
  std::string events = tree ? "modify,attrib,create,delete,moved_from,moved_to" : "modify,attrib,move_self,delete_self";
  // With exec the tool replaces the shell, so pid_ is inotifywait itself and the kill on
  // destruction reaches it.
  std::string command = "exec inotifywait -m " + std::string(tree ? "-r " : "") + "--format '%w%f|%e' -e " + events +
                        " '" + path + "' >'" + output_ + "' 2>'" + errors_ + "'";
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (pid_ && file_text(errors_).find("Watches established.") == std::string::npos &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

inotify_oracle::~inotify_oracle() {
  if (pid_) {
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise stay as a zombie.
    waitpid(pid_, nullptr, 0);
  }
  std::remove(output_.c_str());
  std::remove(errors_.c_str());
}

std::vector<std::string> inotify_oracle::events() const {
  std::vector<std::string> lines;
  std::istringstream text(file_text(output_));
  std::string prefix = tree_ ? path_ + "/" : path_;
  for (std::string line; std::getline(text, line);) {
    // Splits at the last bar, because a file name may contain one and the event names do not.
    size_t bar = line.rfind('|');
    std::string name = line.substr(0, bar);
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    if (!tree_) name = path_.substr(path_.rfind('/') + 1);
    lines.push_back(name + " " + std::to_string(libuv_events(line.substr(bar + 1))));
  }
  return lines;
}

std::vector<std::string> without_repeats(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (kept.empty() || kept.back() != line) kept.push_back(line);
  // Only neighbours are compared: a, a, b, a becomes a, b, a.
  return kept;
}

}  // namespace sys_test
