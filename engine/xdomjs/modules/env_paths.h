// The joins of "@env": a relative part inside the application's home folder or inside a
// standard folder, normalised.
#pragma once

#include "tool/text/string.h"

namespace qjs::env {

// The home folder ("/" at its end) with the relative part appended, its one leading separator
// dropped; back slashes become "/".
tool::ustring join_home(tool::wchars home_folder, tool::wchars relative);
// The folder with the relative part appended after a "/"; back slashes of the part become "/".
// Without a relative part the folder comes back with a "/" at its end, unnormalised.
tool::ustring join_folder(tool::wchars folder, tool::wchars relative);

}  // namespace qjs::env
