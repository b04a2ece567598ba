// TIFF frames (the first directory) through libtiff over memory, with its messages kept
// quiet per handle. libtiff's RGBA interface hands out associated (premultiplied) alpha.
#include <algorithm>
#include <cstring>

#include "wic/frame_reader.h"
#include "wic/tiff_calls.h"

namespace wic {

namespace {

// Decodes a TIFF held in memory by handing libtiff callbacks that read from a byte buffer.
// read_size and read_rows each build their own cursor, open a new handle and close it before
// returning, so no libtiff state is kept between calls. open_tiff runs read_size first, because
// read_rows takes its raster dimensions from the width and height stored there.
constexpr tmsize_t allocation_limit = tmsize_t(max_decoder_allocation);

struct memory_file {
  const uint8_t* data;
  uint64_t size;
  uint64_t position;
};

tmsize_t read_proc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<memory_file*>(handle);
  // A position at or past the end leaves nothing to read, and the subtraction cannot wrap; with
  // 100 bytes, position 90 and a request for 20, count becomes 10.
  uint64_t left = file->position < file->size ? file->size - file->position : 0;
  uint64_t count = size < 0 ? 0 : std::min<uint64_t>(uint64_t(size), left);
  if (count) std::memcpy(buffer, file->data + file->position, count);
  file->position += count;
  return tmsize_t(count);
}
tmsize_t write_proc(thandle_t, void*, tmsize_t) { return 0; }
toff_t seek_proc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<memory_file*>(handle);
  uint64_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? file->size : 0;
  // Offsets are unsigned, so a sum that would wrap is refused and the position stays put; one past
  // the end is accepted, and read_proc then returns 0.
  if (offset > UINT64_MAX - base) return toff_t(-1);
  file->position = base + offset;
  return file->position;
}
int close_proc(thandle_t) { return 0; }
toff_t size_proc(thandle_t handle) { return static_cast<memory_file*>(handle)->size; }
int map_proc(thandle_t, void**, toff_t*) { return 0; }
void unmap_proc(thandle_t, void*, toff_t) {}
// Returning 1 tells libtiff the message is dealt with, so its global handlers are not called.
int quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* open(memory_file& file) {
  if (!tiff_loaded()) return nullptr;
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, allocation_limit);
  TIFF* tiff = TIFFClientOpenExt("memory", "rm", &file, read_proc, write_proc, seek_proc, close_proc, size_proc,
                                 map_proc, unmap_proc, options);
  // libtiff has copied the settings by now, but the handle keeps the pointer to file, which must
  // outlive it.
  TIFFOpenOptionsFree(options);
  return tiff;
}

class tiff_frame final : public frame_reader {
 public:
  explicit tiff_frame(encoded_bytes bytes) : bytes_(std::move(bytes)) { format = &GUID_WICPixelFormat32bppPBGRA; }

  bool read_size() {
    memory_file file{bytes_->data(), bytes_->size(), 0};
    TIFF* tiff = open(file);
    if (!tiff) return false;
    bool known = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1 && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1;
    TIFFClose(tiff);
    return known;
  }

  bool read_rows(uint8_t* out, size_t stride) override {
    memory_file file{bytes_->data(), bytes_->size(), 0};
    TIFF* tiff = open(file);
    if (!tiff) return false;
    // libtiff fills a packed raster; the caller's buffer serves when it is one.
    size_t row_bytes = size_t(width) * 4;
    // A misaligned out goes through scratch too, because libtiff writes whole uint32_t values; at
    // width 3 a stride of 12 can be filled in place, 16 cannot.
    bool in_place = stride == row_bytes && reinterpret_cast<uintptr_t>(out) % alignof(uint32_t) == 0;
    std::vector<uint32_t> scratch(in_place ? 0 : size_t(width) * height);
    uint32_t* raster = in_place ? reinterpret_cast<uint32_t*>(out) : scratch.data();
    bool done = TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 0) == 1;
    TIFFClose(tiff);
    if (!done) return false;
    for (uint32_t y = 0; y < height; ++y) {
      const uint32_t* words = raster + size_t(y) * width;
      uint8_t* row = out + y * stride;
      for (uint32_t x = 0; x < width; ++x) {
        // The word is copied first because in place its bytes are the ones overwritten below. Red
        // sits in the low byte, so 0x80402010 becomes the bytes 40 20 10 80: blue, green, red,
        // alpha.
        uint32_t word = words[x];
        row[x * 4 + 0] = uint8_t(TIFFGetB(word));
        row[x * 4 + 1] = uint8_t(TIFFGetG(word));
        row[x * 4 + 2] = uint8_t(TIFFGetR(word));
        row[x * 4 + 3] = uint8_t(TIFFGetA(word));
      }
    }
    return true;
  }

 private:
  encoded_bytes bytes_;
};

}  // namespace

std::unique_ptr<frame_reader> open_tiff(const encoded_bytes& bytes, HRESULT& failure) {
  auto frame = std::make_unique<tiff_frame>(bytes);
  bool opened = frame->read_size();
  return checked_frame(std::move(frame), opened, failure);
}

}  // namespace wic
