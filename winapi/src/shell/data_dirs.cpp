// Splits the folder list from the environment at colons and keeps the absolute folders; the
// standard pair stands in when the variable is unset or empty.
#include "shell/data_dirs.h"

#include <cstdlib>
#include <sstream>

namespace winapi {

std::vector<std::string> shared_data_dirs() {
  const char* list = getenv("XDG_DATA_DIRS");
  std::istringstream in(list && *list ? list : "/usr/local/share:/usr/share");
  std::vector<std::string> dirs;
  for (std::string dir; std::getline(in, dir, ':');)
    if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
  return dirs;
}

}  // namespace winapi
