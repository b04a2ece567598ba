// The flat address space of a database: one operating-system file, read and written at explicit
// positions with positioned synchronous transfers. The database's positions are 32-bit; segments
// of volumes (db_volume.h) place their part past an offset in their file, so beyond that.
#pragma once

#include <cstdint>

#include "windows.h"

namespace db {

enum dbFileFlags {
  db_file_read_only = 1,
  db_file_truncate = 2,
  db_file_sequential = 4,
  db_file_unbuffered = 8,
  db_file_read_ahead = 16,  // no access hint: the system reads ahead where reads go on
};

// Results: 0, -1 when fewer bytes than asked were moved (reads also at or past the end), or the
// operating system's error code.
class dbFile {
 public:
  dbFile() = default;
  dbFile(const dbFile&) = delete;
  dbFile& operator=(const dbFile&) = delete;

  virtual int write(uint64_t position, const void* buffer, uint32_t length);
  virtual int read(uint64_t position, void* buffer, uint32_t length);
  virtual ~dbFile();
  virtual int flush();
  virtual int close();
  virtual int set_size(uint32_t size);
  // Whether the file has a byte at position: a short read there is a failure, not the end.
  virtual bool holds(uint64_t position);

  // path in UTF-8; 0 or the operating system's error code.
  int open(const char* path, int flags);

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace db
