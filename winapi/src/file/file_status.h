// File attributes and find records from stat().
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "fileapi.h"

namespace winapi {

// A file (never a folder) is read-only when its mode lets nobody write it, whoever asks (the
// superuser too, as the Windows attribute binds every user), or when this user may not write it.
bool is_read_only(const std::string& posix_path, const struct stat& status);

// The attributes of a POSIX path, or INVALID_FILE_ATTRIBUTES with the last error set.
DWORD attributes_of(const std::string& posix_path);

// Fills a find record for the file; false when it cannot be read.
bool fill_find_data(const std::string& posix_path, std::u16string_view name, WIN32_FIND_DATAW& data);

}  // namespace winapi
