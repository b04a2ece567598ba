// The desktop's own file chooser, shown where a display shows windows.
#pragma once

#include <string>
#include <vector>

#include "comdlg/dialog_requests.h"

namespace winapi::comdlg {

// The paths the user chose; none when cancelled, and at once when no display shows windows.
std::vector<std::u16string> choose_on_desktop(const dialog_request& request);

}  // namespace winapi::comdlg
