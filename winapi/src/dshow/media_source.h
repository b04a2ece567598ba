// The source and decoders of a graph: a file or http(s) URL read and decoded by FFmpeg into
// pictures packed in one pixel format and sound as interleaved 16-bit stereo, in stream order.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dshow/ffmpeg_calls.h"
#include "winerror.h"

namespace winapi::dshow {

struct decoded {
  enum kind_t { picture, sound } kind = picture;
  int64_t time = 0;  // 100-ns units from the stream's start
  std::vector<uint8_t> bytes;  // a packed picture, or the sound's samples
};

class media_source {
 public:
  media_source() = default;
  media_source(const media_source&) = delete;
  media_source& operator=(const media_source&) = delete;
  ~media_source();

  // Opens `url` ("file:" and a path, or http(s)) with only its own protocols and the formats
  // that name no other resource. VFW_E_CANNOT_RENDER without a video stream or its decoder.
  HRESULT open(const std::string& url, bool remote);
  int width() const { return width_; }
  int height() const { return height_; }
  AVPixelFormat decoded_format() const { return decoded_format_; }
  // The format pictures are packed in from now on (the decoded one unless set).
  void set_picture_format(AVPixelFormat format) { picture_format_ = format; }
  int64_t duration() const { return duration_; }
  // The time between pictures by the stream's average rate; 0 when it gives none.
  int64_t frame_time() const { return frame_time_; }
  int sound_rate() const { return sound_ ? sound_rate_ : 0; }
  // The next picture or sound; false at the end of the stream or on a read error.
  bool next(decoded& out);
  // The next picture is the first at `time` or later, and sound before it is dropped.
  bool seek(int64_t time);
  // Hands a used item's buffer back for the next ones (no allocation per frame).
  void give_back(decoded&& used);
  // While set, a blocking read gives up and `next` ends (network reads when the graph stops).
  void set_interrupted(bool interrupted) { interrupted_ = interrupted; }

 private:
  static int interrupt_check(void* self);
  bool open_decoder(int stream, AVCodecContext*& context);
  void drain(AVCodecContext* context, int stream);
  decoded& add(decoded::kind_t kind, int64_t time, size_t size);
  void pack_picture(const AVFrame* frame, int64_t time);
  void pack_sound(const AVFrame* frame, int64_t time);
  int64_t time_of(const AVFrame* frame, int stream) const;

  AVFormatContext* format_ = nullptr;
  AVCodecContext* video_ = nullptr;
  AVCodecContext* sound_ = nullptr;
  SwsContext* scaler_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int video_stream_ = -1;
  int sound_stream_ = -1;
  int width_ = 0;
  int height_ = 0;
  int sound_rate_ = 0;
  AVPixelFormat decoded_format_ = AV_PIX_FMT_NONE;
  AVPixelFormat picture_format_ = AV_PIX_FMT_NONE;
  int64_t duration_ = 0;
  int64_t frame_time_ = 0;
  int64_t start_ = 0;  // of the stream, in AV_TIME_BASE units
  int64_t skip_before_ = 0;
  bool ended_ = false;
  std::atomic<bool> interrupted_{false};
  std::deque<decoded> ready_;
  std::vector<std::vector<uint8_t>> spare_;
};

}  // namespace winapi::dshow
