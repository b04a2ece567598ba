// A temporary folder for one test, removed with everything in it afterwards.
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

}  // namespace winapi_test
