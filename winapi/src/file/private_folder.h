// A folder that only this user can enter: where the layer keeps names that it opens again by
// name (temporary files, named pipes), so that another user cannot swap what is there.
#pragma once

#include <string>

namespace winapi {

// Makes the folder (mode 0700) or finds it; true when it is a folder, not a link, owned by this
// user and closed to everyone else, otherwise false with errno set (EACCES for one that is not).
bool private_folder(const std::string& path);

// The private folder of that name in the user's runtime folder ($XDG_RUNTIME_DIR/NAME), else
// /tmp/NAME-UID; false with errno set when neither is private.
bool user_private_folder(const char* name, std::string& path);

// The testing API's: the owner the check takes for every folder (-1: each folder's own).
void report_folder_owner(long long uid);

}  // namespace winapi
