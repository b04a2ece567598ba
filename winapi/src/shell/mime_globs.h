// File names to MIME types and MIME types to icon names, from the shared MIME database
// ("mime/globs2", "mime/icons", "mime/generic-icons"). Only extension patterns ("*.ext") are
// used: the shell's icons follow the name's extension.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace winapi {

// The type of the name's extension (letter case ignored), or "" when none is known.
std::string mime_type_of_name(std::string_view file_name);
// Icon names to try for a type, best first: the database's own icon, the type with "/" as
// "-", the database's generic icon, then the media's generic ("text-x-generic").
std::vector<std::string> icon_names_of_type(const std::string& type);

}  // namespace winapi
