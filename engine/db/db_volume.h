// Volumes: one address space over several files, either concatenated (dbMultiFile) or striped
// block by block (dbRaidFile), built from a configuration file named by a path that starts with "@".
#pragma once

#include <memory>
#include <vector>

#include "db/db_file.h"
#include "db/volume_config.h"

namespace db {

class dbMultiFile : public dbFile {
 public:
  // One file of the volume: the bytes of the volume it holds (0 for the unsized last) and where
  // its part begins in the file.
  struct dbFileSegment {
    std::unique_ptr<dbFile> file;
    uint32_t size = 0;
    uint32_t offset = 0;
  };

  int write(uint64_t position, const void* buffer, uint32_t length) override;
  int read(uint64_t position, void* buffer, uint32_t length) override;
  ~dbMultiFile() override;
  int flush() override;
  int close() override;
  int set_size(uint32_t) override { return 0; }
  bool holds(uint64_t position) override;

  // Opens the segments from the last to the first; on a failure the opened ones are closed.
  int open_segments(const dbVolumeConfig& config, int flags);
  // A volume over files that are open already.
  void set_segments(std::vector<dbFileSegment> segments) { segments_ = std::move(segments); }

 protected:
  // One piece of a transfer: a segment, the position in its file, and the bytes that stay in it.
  struct piece {
    dbFile* file;
    uint64_t at;
    uint32_t length;
  };
  virtual piece piece_at(uint64_t position, uint32_t length);

  std::vector<dbFileSegment> segments_;

 private:
  template <class Buffer, class Move>
  int split(uint64_t position, Buffer* buffer, uint32_t length, Move move);
};

class dbRaidFile : public dbMultiFile {
 public:
  explicit dbRaidFile(uint32_t block_size) : block_size_(block_size) {}

 protected:
  piece piece_at(uint64_t position, uint32_t length) override;

 private:
  uint32_t block_size_;
};

// Builds and opens the volume that the configuration file at path (with its "@") describes; on
// failure null, with message set to the open failure's text.
std::unique_ptr<dbFile> open_volume(const char* path, int flags, const char*& message);

}  // namespace db
