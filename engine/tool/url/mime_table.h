// The extension table behind the MIME type look-up.
#pragma once

#include <cstddef>

namespace tool {

struct mime_row {
  const char* extension;
  const char* types;  // comma-separated; the first is the answer, empty for none
};

extern const mime_row mime_rows[];
extern const size_t mime_row_count;

}  // namespace tool
