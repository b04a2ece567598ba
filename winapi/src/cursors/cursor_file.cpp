// Reading .cur/.ico directories and RIFF "ACON" animations. Every offset and count comes from
// the file, so each is checked against the data before use, in 64-bit arithmetic.
#include "cursors/cursor_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/byte_order.h"
#include "cursors/dib_icon.h"
#include "cursors/png_pixels.h"

namespace winapi {
namespace {

// Size in bytes of one directory entry; the entries follow a 6-byte header.
constexpr size_t directory_entry_size = 16;
// Limits the two per-step vectors, whose length is otherwise a bare number from the animation
// header.
constexpr uint32_t max_animation_steps = 4096;

struct directory_entry {
  int width, height, hot_x, hot_y;
  uint32_t length, offset;
};

// The caller must have checked that the 16 bytes at `at` lie inside the data, since the first two
// are read directly.
directory_entry entry_at(const uint8_t* data, size_t size, size_t at) {
  directory_entry e;
  // A side is stored in one byte, so 256 does not fit and is written as 0.
  e.width = data[at] ? data[at] : 256;
  e.height = data[at + 1] ? data[at + 1] : 256;
  // These two fields are a hot spot only in a .cur file; read_cursor_directory ignores them for
  // icons.
  e.hot_x = read_u16(data, size, at + 4);
  e.hot_y = read_u16(data, size, at + 6);
  e.length = read_u32(data, size, at + 8);
  e.offset = read_u32(data, size, at + 12);
  return e;
}

// Nearest to the wanted size first, then the larger one.
bool better(const directory_entry& a, const directory_entry& b, int wanted) {
  // Only widths are compared. With 32 wanted, 16 and 48 are both 16 away, so the tie goes to 48.
  int da = abs(a.width - wanted), db = abs(b.width - wanted);
  return da != db ? da < db : a.width > b.width;
}

bool decode_entry(const uint8_t* data, size_t size, const directory_entry& e, icon_image& out) {
  // The sum needs 64 bits: offset 0xFFFFFFF0 plus length 0x20 would wrap to 0x10 in 32 bits and
  // pass.
  if (uint64_t(e.offset) + e.length > size) return false;
  const uint8_t* picture = data + e.offset;
  return is_png(picture, e.length) ? decode_png_icon(picture, e.length, out)
                                   : decode_dib_icon(picture, e.length, out);
}

struct chunk {
  uint32_t id;
  const uint8_t* data;
  uint32_t size;
};

// Puts the first letter in the lowest byte, so that "RIFF" becomes 0x46464952, the value of those
// four bytes read as a little-endian word.
constexpr uint32_t fourcc(const char (&s)[5]) {
  return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
         uint32_t(uint8_t(s[3])) << 24;
}

// Calls `visit` for each chunk of a RIFF body; false when a chunk runs past the end.
template <class F>
bool for_each_chunk(const uint8_t* data, size_t size, F visit) {
  size_t at = 0;
  // `at` stays at or below `size`, so the subtraction cannot wrap. A tail shorter than a chunk
  // header is ignored.
  while (size - at >= 8) {
    chunk c{read_u32(data, size, at), data + at + 8, read_u32(data, size, at + 4)};
    if (c.size > size - at - 8) return false;
    // A visitor that returns false ends the walk, so the caller sees the same answer for a refused
    // chunk as for a damaged one.
    if (!visit(c)) return false;
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size_t(c.size) + (c.size & 1);
    // The last chunk may lack its padding byte, which puts `at` one past the end; without this the
    // next `size - at` would wrap.
    if (at > size) at = size;
  }
  return true;
}

struct animation_header {
  uint32_t frames = 0, steps = 0, rate = 0, flags = 0;
};
constexpr uint32_t frames_are_files = 1;
constexpr uint32_t has_sequence = 2;

// Dividing the chunk size avoids overflow in steps * 4 and means the vector never grows beyond
// what the chunk really holds. On false `out` is left as it was.
bool read_steps(const chunk& c, uint32_t steps, std::vector<uint32_t>& out) {
  if (c.size / 4 < steps) return false;
  out.resize(steps);
  for (uint32_t i = 0; i < steps; ++i) out[i] = read_u32(c.data, c.size, 4 * size_t(i));
  return true;
}

// The caller guarantees the 4 bytes of list type skipped here. Each "icon" chunk is a complete
// .cur or .ico file. The pixel total is checked after each frame: sixteen frames of 1024 x 1024
// just reach the limit, a seventeenth is refused.
bool read_frames(const chunk& list, int wanted, cursor_animation& out) {
  int64_t area = 0;
  return for_each_chunk(list.data + 4, list.size - 4, [&](const chunk& c) {
    if (c.id != fourcc("icon")) return true;
    icon_image frame;
    if (!read_cursor_directory(c.data, c.size, wanted, frame)) return false;
    area += int64_t(frame.width) * frame.height;
    if (area > max_animation_area) return false;
    out.frames.push_back(std::move(frame));
    return true;
  });
}

// The caller has checked the 12 bytes of RIFF header. Chunks are taken in file order, and "rate"
// and "seq " count only after "anih", because their length is judged by its step count. A table
// that is too short is treated as absent and replaced by the defaults below.
bool read_animation(const uint8_t* data, size_t size, int wanted, cursor_animation& out) {
  animation_header h;
  bool have_header = false, have_rates = false, have_sequence = false;
  bool ok = for_each_chunk(data + 12, size - 12, [&](const chunk& c) {
    if (c.id == fourcc("anih")) {
      if (c.size < 36) return false;
      h = {read_u32(c.data, c.size, 4), read_u32(c.data, c.size, 8), read_u32(c.data, c.size, 28),
           read_u32(c.data, c.size, 32)};
      have_header = true;
    } else if (c.id == fourcc("rate")) {
      have_rates = have_header && read_steps(c, h.steps, out.rates);
    } else if (c.id == fourcc("seq ")) {
      have_sequence = have_header && read_steps(c, h.steps, out.sequence);
    } else if (c.id == fourcc("LIST") && c.size >= 4 && read_u32(c.data, c.size, 0) == fourcc("fram")) {
      return read_frames(c, wanted, out);
    }
    return true;
  });
  if (!ok || !have_header || !(h.flags & frames_are_files) || out.frames.empty()) return false;
  // Must come before the default tables are filled, as they are sized by the header's step count
  // alone.
  if (h.steps == 0 || h.steps > max_animation_steps) return false;
  // The sequence chunk counts only when the header flag announces it; otherwise step i shows frame
  // i.
  if (!have_sequence || !(h.flags & has_sequence)) {
    out.sequence.resize(h.steps);
    for (uint32_t i = 0; i < h.steps; ++i) out.sequence[i] = i;
  }
  if (!have_rates) out.rates.assign(h.steps, h.rate);
  // icon_object::picture_at_step indexes the frames without a check and relies on this one. It
  // also refuses default sequences longer than the frames: 5 steps over 3 frames fail at step 3.
  for (uint32_t frame : out.sequence)
    if (frame >= out.frames.size()) return false;
  return true;
}

}  // namespace

bool read_cursor_directory(const uint8_t* data, size_t size, int wanted_size, icon_image& out) {
  uint16_t type = read_u16(data, size, 2);
  uint16_t count = read_u16(data, size, 4);
  if (read_u16(data, size, 0) != 0 || (type != 1 && type != 2) || count == 0) return false;
  // The whole directory must be present before entry_at runs: 3 entries need 6 + 48 = 54 bytes.
  if (6 + size_t(count) * directory_entry_size > size) return false;
  directory_entry best = entry_at(data, size, 6);
  for (size_t i = 1; i < count; ++i) {
    directory_entry e = entry_at(data, size, 6 + i * directory_entry_size);
    if (better(e, best, wanted_size)) best = e;
  }
  if (!decode_entry(data, size, best, out)) return false;
  // An icon used as a cursor points with its centre.
  out.hot_x = type == 2 ? std::min(best.hot_x, out.width - 1) : out.width / 2;
  // The limit is the decoded height, not the one in the directory: a hot spot at 40 in a picture
  // 32 high becomes 31.
  out.hot_y = type == 2 ? std::min(best.hot_y, out.height - 1) : out.height / 2;
  return true;
}

// Clears `out` first, so nothing from an earlier read remains. After a failure it may hold some of
// the frames and must not be used.
bool read_cursor_file(const uint8_t* data, size_t size, int wanted_size, cursor_animation& out) {
  out = cursor_animation();
  if (size >= 12 && read_u32(data, size, 0) == fourcc("RIFF") && read_u32(data, size, 8) == fourcc("ACON"))
    return read_animation(data, size, wanted_size, out);
  icon_image picture;
  if (!read_cursor_directory(data, size, wanted_size, picture)) return false;
  out.frames.push_back(std::move(picture));
  out.sequence = {0};
  out.rates = {0};
  return true;
}

}  // namespace winapi
