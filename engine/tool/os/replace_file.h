// Saving a whole file so that a failure never costs the old one: the bytes go to a new file in
// the same folder, which replaces the target in one rename only once it is written, flushed
// and closed.
#pragma once

#include "tool/text/slice.h"

namespace tool {

// Writes data as the whole content of the file at path (a file path, not a URL). True only when
// every byte, the flush, the close and the replacement succeeded; otherwise the old file is as
// it was (or still missing) and the temporary file is removed.
bool save_file_replacing(wchars path, bytes data);

}  // namespace tool
