// Files a program keeps in the user's cache folder between runs. Such a file may be missing,
// old, cut short by a crash or written by anything else, so its reader checks everything it
// takes from it; a file is only ever replaced whole, so no reader sees one half written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace winapi {

// The bytes of a regular file of this user of at most `limit` bytes; nothing otherwise.
std::optional<std::string> read_cache_file(const std::string& path, size_t limit);

// Writes the bytes to a new file beside `path` and renames it over `path` (making the
// folders, private to the user, as needed); false when that fails, leaving `path` as it was.
bool replace_cache_file(const std::string& path, std::string_view bytes);

}  // namespace winapi
