// The file is read from its start at the descriptor's position (so FIFOs and devices read too),
// straight into the block's free end: no byte is copied on its way to the script. A regular
// file's size, known from the open descriptor, sizes the block at once, with one byte more that
// the read at the end finds empty; other files grow it by half at a time from 64 KiB. The block
// never grows past the limit and one byte, which tells a file that is too large from one of the
// limit's size.
#include "xdomjs/uv/xuv-fs/read_whole_file.h"

#include <sys/stat.h>
#include <uv.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qjs::uv {
namespace {

constexpr size_t first_block = 65536;
constexpr size_t largest_read = 0x7FFFF000;  // what one read gives at most here

// libuv's synchronous calls on the calling thread: they use no loop.
struct file_reader {
  uv_file fd = -1;
  ~file_reader() {
    if (fd < 0) return;
    uv_fs_t req{};
    uv_fs_close(nullptr, &req, fd, nullptr);
    uv_fs_req_cleanup(&req);
  }
  int open(const char* path) {
    uv_fs_t req{};
    int rc = uv_fs_open(nullptr, &req, path, UV_FS_O_RDONLY, 0, nullptr);
    uv_fs_req_cleanup(&req);
    if (rc >= 0) fd = rc;
    return rc < 0 ? rc : 0;
  }
  // The size of a regular file, else 0.
  size_t regular_size() {
    uv_fs_t req{};
    int rc = uv_fs_fstat(nullptr, &req, fd, nullptr);
    bool regular = rc == 0 && S_ISREG(req.statbuf.st_mode);
    size_t size = regular ? size_t(req.statbuf.st_size) : 0;
    uv_fs_req_cleanup(&req);
    return size;
  }
  int read(uint8_t* into, size_t length) {
    uv_fs_t req{};
    uv_buf_t buf = uv_buf_init(reinterpret_cast<char*>(into), unsigned(std::min(length, largest_read)));
    int rc = uv_fs_read(nullptr, &req, fd, &buf, 1, -1, nullptr);
    uv_fs_req_cleanup(&req);
    return rc;
  }
};

bool grow(byte_buffer& buffer, size_t capacity) {
  auto* bigger = static_cast<uint8_t*>(std::realloc(buffer.data, capacity));
  if (!bigger) return false;
  buffer.data = bigger;
  buffer.capacity = capacity;
  return true;
}

int read_into(byte_buffer& buffer, file_reader& file, size_t limit) {
  size_t size = file.regular_size();
  if (size > limit) return UV_EFBIG;
  if (!grow(buffer, std::max(std::min(first_block, limit + 1), size + 1))) return UV_ENOMEM;
  for (;;) {
    if (buffer.length == buffer.capacity) {
      if (buffer.capacity > limit) return UV_EFBIG;
      if (!grow(buffer, std::min(limit + 1, buffer.capacity + buffer.capacity / 2))) return UV_ENOMEM;
    }
    int n = file.read(buffer.data + buffer.length, buffer.capacity - buffer.length);
    if (n < 0) return n;
    if (n == 0) break;
    buffer.length += size_t(n);
  }
  // A block much larger than what it holds (a short file of no known size) gives the rest back.
  if (buffer.capacity - buffer.length > 4096) grow(buffer, std::max<size_t>(buffer.length, 1));
  return 0;
}

}  // namespace

byte_buffer::~byte_buffer() { clear(); }

uint8_t* byte_buffer::release() {
  length = capacity = 0;
  return std::exchange(data, nullptr);
}

void byte_buffer::clear() { std::free(release()); }

int read_whole_file(byte_buffer& buffer, const char* path, size_t limit) {
  file_reader file;
  int rc = file.open(path);
  if (rc == 0) rc = read_into(buffer, file, limit);
  if (rc != 0) buffer.clear();
  return rc;
}

}  // namespace qjs::uv
