// Drops from other programs on the sdl display: the files and texts SDL reports between the
// start and the end of a drop are collected, then offered as one drop (CF_HDROP and
// CF_UNICODETEXT) to the drop target under the pointer, on that target's thread.
#pragma once

#include <string>
#include <vector>

namespace winapi::display {

class sdl_drops {
 public:
  void add_file(const char* utf8_path) { files_.push_back(utf8_path); }
  void add_text(const char* utf8_text) { texts_.push_back(utf8_text); }
  // Offers what was collected at the cursor position and starts afresh.
  void complete();

 private:
  std::vector<std::string> files_, texts_;
};

}  // namespace winapi::display
