// Read access to a whole file as one block of memory: the file is opened, mapped whole and
// kept mapped until it is closed. The runner maps its own executable, "file:" requests are
// served from mapped files, and archives on disk are read through it.
#pragma once

#include <windef.h>

#include <cstdint>

#include "tool/text/string.h"

namespace tool {

class mm_file {
public:
  mm_file() = default;
  mm_file(const mm_file&) = delete;
  mm_file& operator=(const mm_file&) = delete;
  virtual ~mm_file() { close(); }

  // Maps the file named by a path or a "file:"/"home:" URL and answers its bytes; null when it
  // is missing or unreadable, empty, 4 GiB or larger, or cannot be mapped. A file opened
  // before is closed first.
  const uint8_t* open(wchars path_or_url);
  // Unmaps and closes; answers whether closing the file succeeded (false when none was open).
  bool close();

  HANDLE file = nullptr;
  HANDLE mapping = nullptr;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint8_t read_only = 1;
  ustring path;  // the system's final path of the file when it can tell, else the path opened
};

}  // namespace tool
