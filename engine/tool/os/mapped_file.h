// Read access to a whole file as one block of memory: the file is opened, mapped whole and
// kept mapped until it is closed; a small file is read into memory instead, since mapping
// and unmapping a few pages costs more than copying them. The runner maps its own
// executable, "file:" requests are served from these blocks, and archives on disk are read
// through it.
#pragma once

#include <windef.h>

#include <cstdint>
#include <memory>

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
  // before is closed first. Without final_path, path is the path opened (asking the system
  // for the final one costs a call per file).
  const uint8_t* open(wchars path_or_url, bool final_path = true);
  // Unmaps and closes; answers whether closing the file succeeded (false when none was open).
  bool close();

  HANDLE file = nullptr;
  HANDLE mapping = nullptr;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  uint8_t read_only = 1;
  ustring path;  // the system's final path of the file when it can tell, else the path opened

  // Files up to this size are read rather than mapped.
  static constexpr uint32_t read_limit = 64 * 1024;

private:
  bool read_whole();
  std::unique_ptr<uint8_t[]> copy_;
};

}  // namespace tool
