// The packager's resource step: a packaged executable gets the application's icon and, with
// it, its version strings, written into the copy of the runner in place.
#pragma once

#include <cstdint>
#include <vector>

#include "icon_file.h"
#include "tool/text/slice.h"
#include "tool/value/value.h"

namespace trovex {

// Applies the options' "icofile" and, when one is applied, the five version texts
// ("productName", "productVersion", "productCopyright", "productDescription", "productCompany")
// to the executable. True when there was no icon to apply or it was applied; false when an icon
// was asked for and not applied (unreadable or damaged icon file, an update refused).
bool update_exe_resources(tool::wchars exe_path, const tool::value& options);

// Writes the icon's images as group 107 and, unless it is empty, the version block as
// RT_VERSION 1, in one update; false, with nothing written, when a step is refused.
bool write_exe_resources(tool::wchars exe_path, const std::vector<icon_image>& icon, const std::vector<uint8_t>& version);

}  // namespace trovex
