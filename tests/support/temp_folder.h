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

// Points XDG_RUNTIME_DIR, under which GetTempPathA makes its folder, at a folder for one test
// and restores it afterwards.
struct runtime_dir_guard {
  explicit runtime_dir_guard(const std::string& dir) {
    if (const char* old = getenv("XDG_RUNTIME_DIR")) saved = old, had = true;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~runtime_dir_guard() { had ? setenv("XDG_RUNTIME_DIR", saved.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR"); }
  runtime_dir_guard(const runtime_dir_guard&) = delete;
  runtime_dir_guard& operator=(const runtime_dir_guard&) = delete;
  std::string saved;
  bool had = false;
};

}  // namespace winapi_test
