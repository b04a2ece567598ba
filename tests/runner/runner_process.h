// Running velko as users do: a subprocess in a temporary folder of its own, with its output
// and exit code; application archives written by qar-pack, appended to a copy of the program.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace runner_test {

struct run_result {
  int exit_code = -1;  // -1 when it did not end by itself within the time allowed
  std::string output;  // standard output and standard error together
};

class app_folder {
public:
  app_folder();
  ~app_folder();
  app_folder(const app_folder&) = delete;
  app_folder& operator=(const app_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file under the folder, making its folders.
  void write(const std::string& name, const std::string& content) const;
  // A program beside the folder's files: a link to velko, or a copy of it with the archive of
  // the folder `packed` appended (written by qar-pack; "trailer" replaces the usual trailer).
  std::filesystem::path program() const;
  std::filesystem::path program_with_archive(const std::filesystem::path& packed) const;
  std::filesystem::path program_with_bytes(const std::string& appended) const;
  // Runs the program in the folder with the arguments and extra environment variables; `watch`
  // is called with the program's process number and its whole output so far whenever more comes.
  using output_watch = std::function<void(pid_t, const std::string&)>;
  run_result run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::pair<std::string, std::string>>& environment = {},
                 const output_watch& watch = {}) const;

private:
  std::filesystem::path path_;
};

// The archive qar-pack writes of a folder.
std::string packed_archive(const std::filesystem::path& folder);
// The trailer that follows an appended archive: its length L, then ED AF 00 00.
std::string archive_trailer(uint32_t length);

}  // namespace runner_test
