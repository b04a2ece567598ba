// The shared data folders of the freedesktop layout ($XDG_DATA_DIRS, else /usr/local/share and
// /usr/share), where the MIME database and the icon themes live.
#pragma once

#include <string>
#include <vector>

namespace winapi {

std::vector<std::string> shared_data_dirs();

}  // namespace winapi
