/*
 * Starts a program in a child process and gathers its standard output as lines, its standard error
 * as text and its exit code into one inspector_run. The two public ways to start a run differ in
 * the argument list they build, and both end in the private run(), which does the forking, reading
 * and waiting. While it reads, run() hands each line to the caller's callback, which is the moment
 * to examine the live process. The free functions at the end serve such checks, matching a
 * process's descriptors against the kernel's socket tables and searching a folder for sockets.
 */
#include "xdomjs/debug/inspector_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

#include "support/run_program.h"

namespace debug_test {
namespace {

namespace fs = std::filesystem;

// Counted from just after the fork over the whole run, not per line.
constexpr int run_limit_seconds = 18;

// The pid must be the last field: {"inspector":"started","pid":4321} gives "4321", the final -1
// dropping the closing brace. Other lines give an empty string.
std::string program_pid_of(const std::string& line) {
  const std::string mark = "{\"inspector\":\"started\",\"pid\":";
  return line.rfind(mark, 0) == 0 ? line.substr(mark.size(), line.size() - mark.size() - 1) : std::string();
}

// A link target reads like "socket:[12345]": 8 skips the prefix, and 9 is the prefix plus the
// closing bracket. If the process's folder can't be opened, the set stays empty.
std::set<std::string> socket_inodes(pid_t pid) {
  std::set<std::string> inodes;
  std::error_code failure;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failure)) {
    std::string target = fs::read_symlink(fd.path(), failure).string();
    if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
  }
  return inodes;
}

}  // namespace

// The closing quote and comma belong to the prefix, so asking for "log" does not also find "logs".
std::vector<std::string> inspector_run::messages(const std::string& name) const {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind("[\"" + name + "\",", 0) == 0) found.push_back(line);
  return found;
}

std::vector<std::string> inspector_run::events(const std::string& kind) const {
  std::vector<std::string> found;
  for (const std::string& line : lines)
    if (line.rfind("{\"inspector\":\"" + kind + "\"", 0) == 0) found.push_back(line);
  return found;
}

std::string inspector_run::all() const {
  std::string text;
  for (const std::string& line : lines) text += line.substr(0, 300) + "\n";
  return text + "program output:\n" + program_output.substr(0, 2000);
}

// Gives each application default input steps, since run() always points VELKO_INPUT at this file;
// a test replaces them through write().
debug_app::debug_app() { write("steps.txt", "wait 3000\n"); }

void debug_app::write(const std::string& name, const std::string& content) const {
  std::ofstream(working_.path() / name, std::ios::binary) << content;
}

// The relative names work because the child changes to the working folder before it executes. The
// options go ahead of the runner's path, which starts the command line of the program to debug.
inspector_run debug_app::inspect(const std::string& commands, const std::vector<std::string>& options,
                                 const std::function<void(pid_t, const std::string&)>& watch) const {
  write("commands.txt", commands);
  fs::create_directories(working_.path() / "snapshots");
  std::vector<std::string> argv = {winapi_test::built_program("../tools/velko-inspect/velko-inspect").string(),
                                   "--commands", "commands.txt", "--snapshots", "snapshots"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.insert(argv.end(), {winapi_test::built_program("../runner/velko").string(), "--debug", "page.htm"});
  return run(argv, watch);
}

inspector_run debug_app::alone() const {
  return run({winapi_test::built_program("../runner/velko").string(), "--debug", "page.htm"}, {});
}

inspector_run debug_app::run(const std::vector<std::string>& argv,
                             const std::function<void(pid_t, const std::string&)>& watch) const {
  // the runner alone gets a token too, so that only the missing inspector keeps it unconnected
  std::vector<std::string> environment = {"XDG_RUNTIME_DIR=" + runtime_.path().string(), "VELKO_INPUT=steps.txt",
                                          "velko-inspector-token=0123456789abcdef0123456789abcdef"};
  // Inherited copies of the variables set above are dropped, as a second entry of the same name
  // would leave it open which one the program sees. The "=" stays in the name, so only whole names
  // match.
  for (char** e = environ; *e; ++e) {
    std::string name = std::string(*e).substr(0, std::string(*e).find('=') + 1);
    if (name != "XDG_RUNTIME_DIR=" && name != "VELKO_INPUT=" && name != "velko-inspector-token=") environment.push_back(*e);
  }
  // These pointers refer into argv and environment, so neither may change until execve has run.
  std::vector<char*> args, env;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  std::string errors = (working_.path() / "program-output.txt").string();
  // Standard error goes to a file, so the loop below has a single pipe to drain and the child
  // can't block on a second, full one.
  int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int out[2];
  if (err < 0 || pipe2(out, O_CLOEXEC) != 0) return {};
  pid_t child = fork();
  // The child leaves through _exit, so it neither runs the test process's exit handlers nor
  // flushes its copied buffers. dup2 clears close-on-exec on descriptors 1 and 2, which therefore
  // survive execve.
  if (child == 0) {
    if (chdir(working_.path().c_str()) != 0) _exit(127);
    dup2(out[1], 1);
    dup2(err, 2);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
  close(err);
  // While the parent held this write end open, read() would never report the end of the output.
  close(out[1]);
  inspector_run result;
  std::string pending;
  pid_t program = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run_limit_seconds);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    // The 100 ms timeout brings the loop round to the deadline check even when the child prints
    // nothing.
    if (poll(&p, 1, 100) > 0) {
      char buffer[65536];
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      pending.append(buffer, size_t(n));
      for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
        std::string line = pending.substr(0, end);
        // Set before the callback runs, so the callback already has the pid on the "started" line
        // itself.
        if (std::string pid = program_pid_of(line); !pid.empty()) program = pid_t(std::stol(pid));
        if (watch) watch(program, line);
        result.lines.push_back(line);
      }
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      result.lines.push_back("{\"inspector\":\"killed by the test\"}");
      break;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(errors);
  std::ostringstream text;
  text << in.rdbuf();
  result.program_output = text.str();
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> network_sockets_of(pid_t pid) {
  std::set<std::string> own = socket_inodes(pid);
  std::vector<std::string> found;
  for (const char* table : {"tcp", "tcp6", "udp", "udp6"}) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/net/" + table);
    std::string line;
    std::getline(in, line);  // the heading
    // The kernel's table covers the whole network namespace, so a row counts only if its inode is
    // among the process's own descriptors. UDP has no listening state, so any UDP row of the
    // process counts.
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      bool udp = table[0] == 'u';
      // 0A: listening
      if (own.count(inode) && (udp || state == "0A")) found.push_back(std::string(table) + " " + local);
    }
  }
  return found;
}

bool holds_a_socket(const std::filesystem::path& folder) {
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_socket()) return true;
  return false;
}

}  // namespace debug_test
