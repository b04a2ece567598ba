// Packing folders into a resource archive: every file under them, named by its path relative to
// its folder ("/" separators, UTF-8 file names), in name order; text and other compressible
// files LZF-packed. qar-pack and the packager velko-pack write their archives with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tool/containers/array.h"

// False with a message for the user in `error` when a file cannot be read or the archive made.
bool pack_folders(const std::vector<std::filesystem::path>& folders, tool::array<uint8_t>& archive, std::string& error);
