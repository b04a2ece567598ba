// Spawning velko with a deadline, and the programs and archives it runs.
#include "runner/runner_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/source_tree.h"

// Each test owns a temporary folder that serves as the child's working directory and goes away
// with its object. The program is linked or copied into it, and a copy can carry an archive and
// its trailer at the end. Running builds the argument and environment vectors, spawns the program
// with both output streams on one pipe, then reads that pipe until it closes or time runs out. The
// exit status is collected after the reading ends, so output and exit code come back together.
extern char** environ;

namespace runner_test {
namespace fs = std::filesystem;

namespace {

constexpr auto deadline = std::chrono::seconds(15);

std::vector<std::string> child_environment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> lines;
  // An inherited LSAN_OPTIONS is dropped because the list adds its own line below.
  for (char** e = environ; *e; ++e) {
    std::string line(*e);
    // the runner's own switches come from the test alone
    if (line.rfind("velko-debug=", 0) == 0 || line.rfind("VELKO_", 0) == 0 || line.rfind("LSAN_OPTIONS=", 0) == 0) continue;
    lines.push_back(line);
  }
  // fontconfig keeps its configuration for the life of the process
  lines.push_back("LSAN_OPTIONS=suppressions=" + test_source_path("../fuzz/lsan.supp"));
  for (const auto& [name, value] : extra) lines.push_back(name + "=" + value);
  return lines;
}

// The deadline covers the whole run, not each wait. End of file comes once every copy of the
// pipe's write end is closed, so a descendant that inherited the output keeps the reading going.
std::string read_until_exit(int fd, pid_t pid, int& status, const app_folder::output_watch& watch) {
  std::string output;
  auto until = std::chrono::steady_clock::now() + deadline;
  char buffer[4096];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // Only the time left is waited for: after 4 s of output, poll gets about 11000 ms.
    if (left.count() <= 0 || poll(&p, 1, int(left.count())) <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, size_t(n));
    if (watch) watch(pid, output);
  }
  // Reaps the child on both paths; after SIGKILL the status is no normal exit, so the caller's
  // exit code stays -1.
  waitpid(pid, &status, 0);
  return output;
}

}  // namespace

app_folder::app_folder() {
  // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
  std::string pattern = (fs::temp_directory_path() / "velko-runner-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

app_folder::~app_folder() { fs::remove_all(path_); }

void app_folder::write(const std::string& name, const std::string& content) const {
  fs::path file = path_ / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

fs::path app_folder::program() const {
  // a link where the file system allows one: the program is large
  fs::path linked = path_ / "velko";
  std::error_code failed;
  if (!fs::exists(linked)) fs::create_hard_link(VELKO_RUNNER, linked, failed);
  if (failed) fs::copy_file(VELKO_RUNNER, linked);
  return linked;
}

fs::path app_folder::program_with_bytes(const std::string& appended) const {
  fs::path copy = path_ / "packaged";
  // A real copy, not a link: appending through a hard link would change the built program itself.
  fs::copy_file(VELKO_RUNNER, copy, fs::copy_options::overwrite_existing);
  std::ofstream(copy, std::ios::binary | std::ios::app) << appended;
  return copy;
}

fs::path app_folder::program_with_archive(const fs::path& packed) const {
  std::string archive = packed_archive(packed);
  return program_with_bytes(archive + archive_trailer(uint32_t(archive.size())));
}

run_result app_folder::run(const fs::path& program, const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const output_watch& watch) const {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, which must not change until the spawn is done.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> lines = child_environment(environment);
  std::vector<char*> envp;
  for (std::string& l : lines) envp.push_back(l.data());
  envp.push_back(nullptr);

  run_result result;
  int pipe_fds[2];
  // Close-on-exec keeps the pipe's original descriptors out of the program; the duplicates at 1
  // and 2 stay open.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end, the read could not reach end of file.
  close(pipe_fds[1]);
  if (spawned == 0) {
    int status = 0;
    result.output = read_until_exit(pipe_fds[0], pid, status, watch);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  close(pipe_fds[0]);
  return result;
}

std::string packed_archive(const fs::path& folder) {
  fs::path archive = folder.parent_path() / (folder.filename().string() + ".qar");
  std::string command = std::string(VELKO_QAR_PACK) + " '" + archive.string() + "' '" + folder.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return read_file(archive.string());
}

std::string archive_trailer(uint32_t length) {
  std::string trailer(8, '\0');
  // Lowest byte first: a length of 300 (0x12C) gives 2C 01 00 00, then ED AF 00 00.
  for (int i = 0; i < 4; ++i) trailer[i] = char((length >> (8 * i)) & 0xFF);
  trailer[4] = char(0xED);
  trailer[5] = char(0xAF);
  return trailer;
}

}  // namespace runner_test
