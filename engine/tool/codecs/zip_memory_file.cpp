// minizip's callbacks over a zip_memory_file. The file is owned by whoever fills the table,
// so closing it releases nothing.
#include "tool/codecs/zip_memory_file.h"

#include <minizip/ioapi.h>

#include <cstring>

namespace tool {

namespace {

// The stream is the table's opaque pointer, passed back through open_file, so the cast recovers
// the file itself.
zip_memory_file* file_of(voidpf stream) { return static_cast<zip_memory_file*>(stream); }

// Name and mode are ignored: opening neither empties the data nor rewinds the position.
voidpf open_file(voidpf opaque, const char*, int) { return opaque; }

uLong read_file(voidpf, voidpf stream, void* buf, uLong size) {
  zip_memory_file* f = file_of(stream);
  size_t length = f->data.length();
  if (f->position >= length) return 0;
  // Clips to what remains: length 10, position 8 and size 5 give 2. The check above keeps the
  // subtraction from wrapping.
  size_t n = size < length - f->position ? size : length - f->position;
  std::memcpy(buf, f->data.data() + f->position, n);
  f->position += n;
  return uLong(n);
}

uLong write_file(voidpf, voidpf stream, const void* buf, uLong size) {
  zip_memory_file* f = file_of(stream);
  size_t end = f->position + size;
  // Only a write that passes the end resizes, so patching earlier bytes keeps the length. When
  // growth fails, the position stays put and 0 reports nothing written.
  if (end > f->data.length() && !f->data.resize(end)) return 0;
  if (size) std::memcpy(f->data.data() + f->position, buf, size);
  f->position = end;
  return size;
}

long tell_file(voidpf, voidpf stream) { return long(file_of(stream)->position); }

long seek_file(voidpf, voidpf stream, uLong offset, int origin) {
  zip_memory_file* f = file_of(stream);
  long distance = long(offset);  // minizip passes negative distances through the unsigned type
  long base;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = long(f->position); break;
    case ZLIB_FILEFUNC_SEEK_END: base = long(f->data.length()); break;
    default: return -1;
  }
  long to = base + distance;
  // The end itself is a valid target, for appending; going past it is refused, so seeking cannot
  // open a gap before the next write.
  if (to < 0 || size_t(to) > f->data.length()) return -1;
  f->position = size_t(to);
  return 0;
}

int close_file(voidpf, voidpf) { return 0; }

int error_file(voidpf, voidpf stream) { return stream ? 0 : -1; }

}  // namespace

void zip_memory_file::fill_table(zlib_filefunc_def_s& table) {
  table.zopen_file = open_file;
  table.zread_file = read_file;
  table.zwrite_file = write_file;
  table.ztell_file = tell_file;
  table.zseek_file = seek_file;
  table.zclose_file = close_file;
  table.zerror_file = error_file;
  // The table keeps this address, so the object must neither move nor die while minizip uses it.
  table.opaque = this;
}

}  // namespace tool
