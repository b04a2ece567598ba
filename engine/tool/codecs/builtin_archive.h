// The engine's built-in resources (style sheets, dialog pages, icons): one process-wide
// resource archive over the constant bytes that the build packs into the program, opened on
// first use and kept until exit.
#pragma once

#include "tool/text/slice.h"

namespace tool {

// The named built-in resource, or the empty slice; the archive's creation and every lookup
// run under tool::global_lock. Empty for every name when the program carries no archive.
bytes builtin_resource(wchars name);

}  // namespace tool
