// WebP through libwebp: still images decode straight into the bitmap's pixels; animations
// through the animation decoder, each frame a full canvas.
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstring>
#include <memory>

#include "gool/animated_image.h"
#include "gool/bitmap.h"
#include "gool/image_reader.h"
#include "gool/premultiply.h"

namespace gool {

namespace {

struct anim_decoder_deleter {
  void operator()(WebPAnimDecoder* d) const { WebPAnimDecoderDelete(d); }
};

tool::handle<image> read_still(tool::bytes data, const WebPBitstreamFeatures& features) {
  decoded_share share;
  if (!share.add(uint64_t(features.width), uint64_t(features.height))) return nullptr;
  tool::handle<bitmap> bmp = new bitmap(size{features.width, features.height}, features.has_alpha != 0, false);
  tool::tslice<argb> px = bmp->pixels_for_overwrite();
  size_t stride = size_t(features.width) * 4;
  if (px.length != size_t(features.width) * features.height) return nullptr;
  if (!WebPDecodeBGRAInto(data.start, data.length, reinterpret_cast<uint8_t*>(px.start), px.length * 4, int(stride)))
    return nullptr;
  if (features.has_alpha) premultiply_all(px);
  bmp->decoded = std::move(share);
  return bmp.ptr();
}

struct demux_deleter {
  void operator()(WebPDemuxer* d) const { WebPDemuxDelete(d); }
};

// The canvas and frame count the file declares, read by the demuxer, which allocates no canvas,
// taken into the share: the animation decoder allocates the whole canvas at once, so the bound
// comes before it.
bool share_declared_animation(const WebPData& input, decoded_share& share) {
  std::unique_ptr<WebPDemuxer, demux_deleter> demux(WebPDemux(&input));
  if (!demux) return false;
  return share.add(WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH), WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT),
                   WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT));
}

tool::handle<image> read_animated_webp(tool::bytes data, const WebPBitstreamFeatures& features) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return nullptr;
  options.color_mode = MODE_BGRA;  // the engine's byte order, no swap afterwards
  WebPData input{data.start, data.length};
  decoded_share share;
  if (!share_declared_animation(input, share)) return nullptr;
  std::unique_ptr<WebPAnimDecoder, anim_decoder_deleter> decoder(WebPAnimDecoderNew(&input, &options));
  WebPAnimInfo info;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) return nullptr;
  // The decoder's own reading of the file must be the one the share was taken for.
  if (!image_size_allowed(info.canvas_width, info.canvas_height, info.frame_count) ||
      uint64_t(info.canvas_width) * info.canvas_height * info.frame_count * 4 > share.bytes())
    return nullptr;
  size canvas{int(info.canvas_width), int(info.canvas_height)};
  tool::handle<animated_image> animation = new animated_image(canvas, info.loop_count);
  int previous = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder.get())) {
    uint8_t* pixels = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &pixels, &timestamp)) return nullptr;
    tool::handle<bitmap> frame = new bitmap(canvas, true, false);
    tool::tslice<argb> px = frame->pixels_for_overwrite();
    if (px.length != size_t(canvas.width) * canvas.height) return nullptr;
    std::memcpy(px.start, pixels, px.length * 4);
    if (features.has_alpha) premultiply_all(px);
    if (!animation->add_frame(frame.ptr(), uint32_t(timestamp - previous), 0, point{0, 0}, animated_image::blend_replace))
      return nullptr;
    previous = timestamp;
  }
  animation->decoded = std::move(share);
  return animation.ptr();
}

}  // namespace

tool::handle<image> webp_reader::read() {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(cursor, left, &features) != VP8_STATUS_OK) return nullptr;
  return features.has_animation ? read_animated_webp(input(), features) : read_still(input(), features);
}

}  // namespace gool
