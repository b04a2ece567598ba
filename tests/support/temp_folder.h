// A temporary folder for one test, removed with everything in it afterwards, and a guard
// that points the layer's temporary folder (GetTempPathA) into such a folder for one test.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace winapi_test {

class temp_folder {
 public:
  temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velko-winapi-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~temp_folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::u16string wide(const std::string& inside = "") const {
    return (inside.empty() ? path_ : path_ / inside).u16string();
  }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for one test and restores it afterwards.
class environment_guard {
 public:
  environment_guard(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old, had_ = true;
    setenv(name, value.c_str(), 1);
  }
  ~environment_guard() { had_ ? setenv(name_.c_str(), saved_.c_str(), 1) : unsetenv(name_.c_str()); }
  environment_guard(const environment_guard&) = delete;
  environment_guard& operator=(const environment_guard&) = delete;

 private:
  std::string name_, saved_;
  bool had_ = false;
};

// Points XDG_RUNTIME_DIR, under which GetTempPathA makes its folder, at a folder for one test
// and restores it afterwards.
struct runtime_dir_guard : environment_guard {
  explicit runtime_dir_guard(const std::string& dir) : environment_guard("XDG_RUNTIME_DIR", dir) {}
};

}  // namespace winapi_test
