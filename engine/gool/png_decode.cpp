// libpng reading from memory. Each function that calls into libpng sets its own jump point
// and holds only plain data, so an error's longjmp never skips a C++ destructor; the
// animation chunks are kept in C-heap arrays for the same reason.
#include "gool/png_decode.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "gool/image_reader.h"
#include "gool/png_callbacks.h"
#include "tool/codecs/byte_order.h"

namespace gool::png {

struct decoder {
  png_structp png;
  png_infop info;
  const uint8_t* data;
  size_t size;
  size_t position;
  bool collect;
  bool image_read;
  bool alpha;
  uint32_t width;
  uint32_t height;
  animation_chunk* chunks;
  size_t chunk_count;
  size_t chunk_capacity;
  uint8_t* chunk_bytes;
  size_t chunk_bytes_length;
  size_t chunk_bytes_capacity;
};

namespace {

constexpr double screen_gamma = 2.2;
constexpr double default_file_gamma = 0.45455;
const png_byte animation_chunk_names[] = "acTL\0fcTL\0fdAT";

void read_bytes(png_structp png, png_bytep out, size_t count) {
  auto* d = static_cast<decoder*>(png_get_io_ptr(png));
  if (count > d->size - d->position) png_error(png, "PNG read error");
  std::memcpy(out, d->data + d->position, count);
  d->position += count;
}

// Grows a C-heap block to hold `needed` items; false when memory runs out.
bool reserve(void** block, size_t& capacity, size_t needed, size_t item_size) {
  if (needed <= capacity) return true;
  size_t grown = capacity ? capacity * 2 : 16;
  if (grown < needed) grown = needed;
  void* more = std::realloc(*block, grown * item_size);
  if (!more) return false;
  *block = more;
  capacity = grown;
  return true;
}

int keep_animation_chunk(png_structp png, png_unknown_chunkp chunk) {
  auto* d = static_cast<decoder*>(png_get_user_chunk_ptr(png));
  uint32_t kind = tool::load_be32(chunk->name);
  if (kind != chunk_type("acTL") && kind != chunk_type("fcTL") && kind != chunk_type("fdAT")) return 0;
  if (!reserve(reinterpret_cast<void**>(&d->chunks), d->chunk_capacity, d->chunk_count + 1, sizeof(animation_chunk)) ||
      !reserve(reinterpret_cast<void**>(&d->chunk_bytes), d->chunk_bytes_capacity, d->chunk_bytes_length + chunk->size, 1))
    return -1;
  if (chunk->size) std::memcpy(d->chunk_bytes + d->chunk_bytes_length, chunk->data, chunk->size);
  d->chunks[d->chunk_count++] = {kind, d->image_read, d->chunk_bytes_length, chunk->size};
  d->chunk_bytes_length += chunk->size;
  return 1;
}

void request_transformations(png_structp png, png_infop info, int color, int depth, bool& alpha) {
  png_set_bgr(png);
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (color == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (transparency) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  double file_gamma = 0;
  if (!png_get_gAMA(png, info, &file_gamma) || file_gamma <= 0) file_gamma = default_file_gamma;
  png_set_gamma(png, screen_gamma, file_gamma);
  png_set_interlace_handling(png);
  alpha = (color & PNG_COLOR_MASK_ALPHA) != 0 || transparency;
  if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// libpng reserves a text chunk's declared length before it reads the bytes (the length check
// it makes first is only a warning), so a few hundred bytes could ask for gigabytes. A chunk
// cut off by the end of the input fails the decoding anyway; such files are refused first.
bool chunks_within(const uint8_t* data, size_t size) {
  for (size_t at = 8; size - at >= 8;) {
    uint32_t length = tool::load_be32(data + at);
    if (length > size - at - 8) return false;
    if (tool::load_be32(data + at + 4) == chunk_type("IEND")) return true;
    at += 8 + size_t(length);
    if (size - at < 4) return false;
    at += 4;  // the CRC
  }
  return true;
}

bool read_header(decoder* d) {
  png_structp png = d->png;
  png_infop info = d->info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, d, read_bytes);
  // No chunk is longer than the input; sizes are bounded by area below.
  png_set_chunk_malloc_max(png, d->size);
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  if (d->collect) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, animation_chunk_names, 3);
    png_set_read_user_chunk_fn(png, d, keep_animation_chunk);
  }
  png_read_info(png, info);
  png_uint_32 width, height;
  int depth, color;
  png_get_IHDR(png, info, &width, &height, &depth, &color, nullptr, nullptr, nullptr);
  if (!image_size_allowed(width, height)) return false;
  request_transformations(png, info, color, depth, d->alpha);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
  d->width = width;
  d->height = height;
  return true;
}

}  // namespace

decoder* open_decoder(const uint8_t* data, size_t size, bool collect_animation) {
  if (size <= 8 || png_sig_cmp(data, 0, 8) != 0 || !chunks_within(data, size)) return nullptr;
  auto* d = static_cast<decoder*>(std::calloc(1, sizeof(decoder)));
  if (!d) return nullptr;
  d->data = data;
  d->size = size;
  d->collect = collect_animation;
  d->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, d, jump_on_error, ignore_warning);
  if (d->png) d->info = png_create_info_struct(d->png);
  if (!d->info || !read_header(d)) {
    close_decoder(d);
    return nullptr;
  }
  return d;
}

void close_decoder(decoder* d) {
  if (!d) return;
  if (d->png) png_destroy_read_struct(&d->png, d->info ? &d->info : nullptr, nullptr);
  std::free(d->chunks);
  std::free(d->chunk_bytes);
  std::free(d);
}

uint32_t decoder_width(const decoder* d) { return d->width; }
uint32_t decoder_height(const decoder* d) { return d->height; }
bool decoder_has_alpha(const decoder* d) { return d->alpha; }

bool decode_rows(decoder* d, uint8_t** rows) {
  if (setjmp(png_jmpbuf(d->png))) return false;
  png_read_image(d->png, rows);
  d->image_read = true;
  png_read_end(d->png, d->info);
  return true;
}

const animation_chunk* decoder_chunks(const decoder* d, size_t& count) {
  count = d->chunk_count;
  return d->chunks;
}
const uint8_t* decoder_chunk_data(const decoder* d) { return d->chunk_bytes; }

}  // namespace gool::png
