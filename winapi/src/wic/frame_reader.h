// One decodable frame of an encoded image: its size and pixel format are known when it is
// opened; its pixels are decoded only when asked for, so that a caller can refuse a frame by
// its size before anything large is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "wincodec.h"

namespace wic {

using encoded_bytes = std::shared_ptr<const std::vector<uint8_t>>;

// The largest frame handed out: 16,384 pixels a side, as a bitmap may have, and 2^26 pixels
// (256 MiB of BGRA) in all. Decoders allocate from the sizes a header declares, so this is
// checked before anything is decoded, and no decoder may take more than a frame's worth at once.
inline constexpr uint64_t max_frame_side = 16384;
inline constexpr uint64_t max_frame_pixels = uint64_t(1) << 26;
inline constexpr uint64_t max_decoder_allocation = max_frame_pixels * 4;

class frame_reader {
 public:
  virtual ~frame_reader() = default;
  // Writes every row, top first, `stride` bytes apart, four bytes B, G, R, A per pixel in
  // `format`. False when the data turns out damaged.
  virtual bool read_rows(uint8_t* out, size_t stride) = 0;

  uint32_t width = 0;
  uint32_t height = 0;
  const WICPixelFormatGUID* format = &GUID_WICPixelFormat32bppBGR;
};

// The frame when it opened and its size is within the bounds above; else null with the reason.
std::unique_ptr<frame_reader> checked_frame(std::unique_ptr<frame_reader> frame, bool opened, HRESULT& failure);

// Each opener answers null, with the reason in `failure`, for bytes it cannot decode.
std::unique_ptr<frame_reader> open_jpeg(const encoded_bytes& bytes, HRESULT& failure);
std::unique_ptr<frame_reader> open_tiff(const encoded_bytes& bytes, HRESULT& failure);
std::unique_ptr<frame_reader> open_bmp(const encoded_bytes& bytes, HRESULT& failure);
std::unique_ptr<frame_reader> open_ico(const encoded_bytes& bytes, HRESULT& failure);

}  // namespace wic
