// Volume mapping: a transfer is cut into pieces that each stay inside one segment (multi-file)
// or one stripe block (striped); the first failing piece ends the transfer with its result.
#include "db/db_volume.h"

#include <cstdio>
#include <type_traits>
#include <string>

namespace db {

// Presents several files as one: split asks the virtual piece_at where the next bytes lie, moves
// them and goes on until the length is used up. The striped class replaces only that mapping and
// shares the rest. open_volume reads and parses the configuration, picks the class and opens its
// segments, which must be in place before any transfer.
template <class Buffer, class Move>
int dbMultiFile::split(uint64_t position, Buffer* buffer, uint32_t length, Move move) {
  auto* bytes = reinterpret_cast<std::conditional_t<std::is_const_v<Buffer>, const char, char>*>(buffer);
  while (length) {
    piece p = piece_at(position, length);
    if (int result = move(*p.file, p.at, bytes, p.length)) return result;
    bytes += p.length;
    position += p.length;
    length -= p.length;
  }
  return 0;
}

dbMultiFile::piece dbMultiFile::piece_at(uint64_t position, uint32_t length) {
  uint64_t at = position;
  // The loop leaves out the last segment, which takes whatever lies beyond the others, whatever
  // its size says. With sizes 100 and 0, 20 bytes at 90 become 10 bytes at 90 in the first file
  // and 10 at 0 in the second, each plus its segment's offset.
  for (size_t i = 0; i + 1 < segments_.size(); ++i) {
    dbFileSegment& s = segments_[i];
    if (at < s.size) return {s.file.get(), at + s.offset, uint32_t(std::min<uint64_t>(length, s.size - at))};
    at -= s.size;
  }
  return {segments_.back().file.get(), at + segments_.back().offset, length};
}

dbMultiFile::piece dbRaidFile::piece_at(uint64_t position, uint32_t length) {
  uint64_t block = position / block_size_, n = segments_.size();
  uint64_t within = position % block_size_;
  const dbFileSegment& s = segments_[block % n];
  // Blocks are dealt out in turn. With 4096-byte blocks on three segments, position 20580 is byte
  // 100 of block 5, which goes to segment 2 as its second block, at 4196 plus the offset. The
  // product is 64-bit so that it cannot wrap.
  uint64_t at = within + uint64_t(block_size_) * (block / n) + s.offset;
  return {s.file.get(), at, uint32_t(std::min<uint64_t>(length, block_size_ - within))};
}

int dbMultiFile::write(uint64_t position, const void* buffer, uint32_t length) {
  return split(position, buffer, length,
               [](dbFile& f, uint64_t at, const char* bytes, uint32_t n) { return f.write(at, bytes, n); });
}

int dbMultiFile::read(uint64_t position, void* buffer, uint32_t length) {
  return split(position, buffer, length, [](dbFile& f, uint64_t at, char* bytes, uint32_t n) { return f.read(at, bytes, n); });
}

bool dbMultiFile::holds(uint64_t position) {
  piece p = piece_at(position, 1);
  return p.file->holds(p.at);
}

dbMultiFile::~dbMultiFile() { close(); }

int dbMultiFile::flush() {
  int first = 0;
  for (size_t i = segments_.size(); i-- > 0;)
    if (int result = segments_[i].file ? segments_[i].file->flush() : 0; result && !first) first = result;
  return first;
}

int dbMultiFile::close() {
  int first = 0;
  for (size_t i = segments_.size(); i-- > 0;)
    if (int result = segments_[i].file ? segments_[i].file->close() : 0; result && !first) first = result;
  segments_.clear();
  return first;
}

int dbMultiFile::open_segments(const dbVolumeConfig& config, int flags) {
  segments_.resize(config.segments.size());
  for (size_t i = config.segments.size(); i-- > 0;) {
    auto file = std::make_unique<dbFile>();
    if (int result = file->open(config.segments[i].name.c_str(), flags)) {
      // Closes the segments already opened; the file that failed is not among them and goes with
      // its own pointer.
      close();
      return result;
    }
    segments_[i] = {std::move(file), config.segments[i].size, config.segments[i].offset};
  }
  return 0;
}

namespace {

// Configuration files are a few lines; a path naming something endless must not hang the open.
constexpr size_t max_config_bytes = 1 << 20;

bool read_config(const char* path, std::string& text) {
  FILE* in = fopen(path, "rb");
  if (!in) return false;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, in)) > 0 && text.size() <= max_config_bytes) text.append(chunk, n);
  // The loop stops once the text has passed the limit, by less than a chunk or exactly one, and
  // the size test then rejects it instead of parsing a cut text.
  bool ok = !ferror(in) && text.size() <= max_config_bytes;
  fclose(in);
  return ok;
}

}  // namespace

std::unique_ptr<dbFile> open_volume(const char* path, int flags, const char*& message) {
  std::string text;
  if (!read_config(path, text)) {
    message = "Failed to open database configuration file";
    return nullptr;
  }
  dbVolumeConfig config;
  // The parser returns null for success, so message is also cleared here when the configuration is
  // good.
  if ((message = parse_volume_config(text, config))) return nullptr;
  std::unique_ptr<dbMultiFile> volume;
  // Striping over one segment would map each position to itself and only cut transfers into
  // blocks, so the plain class serves.
  if (config.striped && config.segments.size() > 1) volume = std::make_unique<dbRaidFile>(config.block_size);
  else volume = std::make_unique<dbMultiFile>();
  if (volume->open_segments(config, flags)) {
    message = "Failed to create database file";
    return nullptr;
  }
  return volume;
}

}  // namespace db
