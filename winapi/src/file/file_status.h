// File attributes and find records from stat().
#pragma once

#include <string>
#include <string_view>

#include "fileapi.h"

namespace winapi {

// The attributes of a POSIX path, or INVALID_FILE_ATTRIBUTES with the last error set.
DWORD attributes_of(const std::string& posix_path);

// Fills a find record for the file; false when it cannot be read.
bool fill_find_data(const std::string& posix_path, std::u16string_view name, WIN32_FIND_DATAW& data);

}  // namespace winapi
