// The user's folders on this system: home, the XDG base folders and the XDG user folders
// (Desktop, Documents, Downloads ...), as POSIX paths.
#pragma once

#include <string>

namespace winapi {

std::string home_folder();
// XDG_CONFIG_HOME, else ~/.config; XDG_DATA_HOME, else ~/.local/share; XDG_CACHE_HOME, else
// ~/.cache.
std::string config_home();
std::string data_home();
std::string cache_home();
// A user folder by its XDG key ("DESKTOP", "DOWNLOAD", "DOCUMENTS", "MUSIC", "PICTURES",
// "VIDEOS") from $XDG_CONFIG_HOME/user-dirs.dirs, else the home folder and `default_name`.
std::string user_folder(const std::string& key, const std::string& default_name);

// mkdir -p, each folder made private to the user (0700).
bool create_folders(const std::string& path);

}  // namespace winapi
