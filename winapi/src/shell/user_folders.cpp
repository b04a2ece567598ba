// Reading the XDG folders. user-dirs.dirs holds lines XDG_<KEY>_DIR="$HOME/Name" or with an
// absolute path; other forms are ignored, as xdg-user-dirs does.
#include "shell/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace winapi {
namespace {

// Finds the user's folders from environment variables, with fixed places below the home folder as
// fallbacks. The home folder underlies the rest: user_folder reads user-dirs.dirs in config_home,
// which itself may fall back to home_folder. Environment values count only when they are absolute
// paths.
std::string from_environment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : fallback;
}

// The quoted value of an entry, with a leading $HOME expanded; empty when unusable.
std::string folder_value(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return "";
  std::string value = quoted.substr(1, quoted.size() - 2);
  // The 5 is the length of "$HOME", so "$HOME/Music" keeps "/Music" after the home folder.
  if (value.rfind("$HOME", 0) == 0) return home_folder() + value.substr(5);
  return value.rfind("/", 0) == 0 ? value : "";
}

}  // namespace

std::string home_folder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  // The entry's strings are stored in this buffer, so pw_dir has to be copied into the result
  // before it goes.
  std::vector<char> scratch(16384);
  passwd entry;
  passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, scratch.data(), scratch.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return "/";
}

std::string config_home() { return from_environment("XDG_CONFIG_HOME", home_folder() + "/.config"); }

std::string data_home() { return from_environment("XDG_DATA_HOME", home_folder() + "/.local/share"); }

std::string cache_home() { return from_environment("XDG_CACHE_HOME", home_folder() + "/.cache"); }

std::string user_folder(const std::string& key, const std::string& default_name) {
  std::ifstream file(config_home() + "/user-dirs.dirs");
  std::string line, prefix = "XDG_" + key + "_DIR=";
  while (std::getline(file, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = folder_value(line.substr(prefix.size()));
    // An unusable entry does not end the search, as a later line for the same key may do. A
    // missing file simply yields no lines and leads to the default name.
    if (!value.empty()) return value;
  }
  return home_folder() + "/" + default_name;
}

bool create_folders(const std::string& path) {
  // Searching from 1 skips the root's slash: "/a/b" makes "/a", then "/a/b" once no slash is left.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace winapi
