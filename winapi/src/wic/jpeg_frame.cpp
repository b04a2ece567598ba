// JPEG frames through libjpeg-turbo. Its default error handler ends the process, so errors
// jump back through a setjmp error manager; the functions that jump hold only plain data.
#include <csetjmp>
#include <cstdio>

// libjpeg declares INT32 as long unless a header before it has declared it; the graphics
// headers that may share this unit declare it as int32_t, and libjpeg no longer uses it.
#ifndef XMD_H
#define XMD_H
#define VELKO_JPEG_INT32_SKIPPED
#endif
#include <jpeglib.h>
#ifdef VELKO_JPEG_INT32_SKIPPED
#undef XMD_H
#undef VELKO_JPEG_INT32_SKIPPED
#endif

#include "wic/frame_reader.h"

namespace wic {

namespace {

// Coefficient buffers of huge progressive images beyond this fail instead of exhausting memory.
constexpr long memory_limit = long(max_decoder_allocation);

struct error_jump {
  jpeg_error_mgr manager;
  jmp_buf jump;
};

void jump_on_error(j_common_ptr info) { longjmp(reinterpret_cast<error_jump*>(info->err)->jump, 1); }
void stay_silent(j_common_ptr) {}

void prepare_decompress(jpeg_decompress_struct* info, error_jump* error) {
  info->err = jpeg_std_error(&error->manager);
  error->manager.error_exit = jump_on_error;
  error->manager.output_message = stay_silent;
}

// Reads the header into width and height and, when `out` is given, every row as B, G, R and
// 255 (the header must then give the same size). A truncated stream yields its decoded part
// (libjpeg fills the rest).
bool run(const uint8_t* data, size_t size, uint32_t* width, uint32_t* height, uint8_t* out, size_t stride) {
  jpeg_decompress_struct info;
  error_jump error;
  prepare_decompress(&info, &error);
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = memory_limit;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!out) {
    *width = info.image_width;
    *height = info.image_height;
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  if (info.output_width != *width || info.output_height != *height || info.output_components != 4) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + size_t(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

class jpeg_frame final : public frame_reader {
 public:
  explicit jpeg_frame(encoded_bytes bytes) : bytes_(std::move(bytes)) {}
  bool read_rows(uint8_t* out, size_t stride) override {
    return run(bytes_->data(), bytes_->size(), &width, &height, out, stride);
  }

 private:
  encoded_bytes bytes_;
};

}  // namespace

std::unique_ptr<frame_reader> open_jpeg(const encoded_bytes& bytes, HRESULT& failure) {
  auto frame = std::make_unique<jpeg_frame>(bytes);
  bool opened = run(bytes->data(), bytes->size(), &frame->width, &frame->height, nullptr, 0);
  return checked_frame(std::move(frame), opened, failure);
}

}  // namespace wic
