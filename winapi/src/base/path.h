// Windows paths on this system: both separators are accepted; a path is absolute when it starts
// with a separator or a drive letter; "C:" is the root "/", other drives do not exist;
// "file:///home/x" is the file "/home/x".
#pragma once

#include <string>
#include <string_view>

namespace winapi {

bool is_separator(char16_t c);
bool starts_with_drive(std::u16string_view path);
bool is_absolute_path(std::u16string_view path);

// The POSIX path (UTF-8) of a Windows path; false (ERROR_PATH_NOT_FOUND set) for a drive
// other than C.
bool to_posix_path(std::u16string_view path, std::string& posix);

// The absolute form of a path with "." and ".." resolved and '/' separators; relative paths
// start from the current directory. A trailing separator is kept.
bool absolute_path(std::u16string_view path, std::u16string& absolute);

}  // namespace winapi
