// Reading and decoding through FFmpeg. Only a URL's own protocol is open to it, and only
// formats that hold their media themselves (no playlists or references to other files), so a
// file names nothing else that would be read.
#include "dshow/media_source.h"
#include "dshow/media_time.h"

#include <algorithm>

namespace winapi::dshow {
namespace {

// Turns a file or URL into a queue of packed pictures and 16-bit stereo sound. After open has
// chosen the streams and decoders, next reads packets until drain has put something into ready_,
// and give_back returns used buffers for add to fill again. A seek empties the queue and sets
// skip_before_, by which drain drops what lies before the target. Times handed out are in units of
// 100 ns from the start of the file. Setting interrupted_ from another thread makes a blocked read
// give up.
constexpr AVRational media_time{1, 10000000};
// Demuxers that read one resource: playlist and concatenation formats are left out.
constexpr char formats[] =
    "mov,matroska,avi,nut,mpeg,mpegts,ogg,flv,asf,wav,mp3,aac,h264,hevc,m4v,mjpeg,ivf,yuv4mpegpipe";
// Pictures larger than this are refused: their size comes from the file.
constexpr int64_t largest_area = 8192 * 8192;
// Both limits are inclusive and both must hold: 16384 x 4096 is exactly the largest area and
// passes, 16384 x 8192 fails by area.
constexpr int largest_side = 16384;

}  // namespace

// open can return at several points, so each member is tested. The tests also keep FFmpeg's
// functions from being called when its libraries were not loaded and their pointers are unbound.
media_source::~media_source() {
  if (scaler_) sws_freeContext(scaler_);
  if (resampler_) swr_free(&resampler_);
  if (frame_) av_frame_free(&frame_);
  if (packet_) av_packet_free(&packet_);
  if (video_) avcodec_free_context(&video_);
  if (sound_) avcodec_free_context(&sound_);
  if (format_) avformat_close_input(&format_);
}

// FFmpeg polls this during blocking reads and aborts the operation on a nonzero result.
int media_source::interrupt_check(void* self) { return static_cast<media_source*>(self)->interrupted_ ? 1 : 0; }

HRESULT media_source::open(const std::string& url, bool remote) {
  if (!ffmpeg_loaded()) return VFW_E_CANNOT_RENDER;
  format_ = avformat_alloc_context();
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (!format_ || !packet_ || !frame_) return E_OUTOFMEMORY;
  // Set before the input is opened, so that opening can be interrupted too. FFmpeg keeps the raw
  // pointer, so the object must stay where it is while the context lives.
  format_->interrupt_callback = {&media_source::interrupt_check, this};
  AVDictionary* options = nullptr;
  // https runs over tls and tcp, so these have to be listed beside it.
  av_dict_set(&options, "protocol_whitelist", remote ? "http,https,tcp,tls" : "file", 0);
  av_dict_set(&options, "format_whitelist", formats, 0);
  // The value is in microseconds: 15 seconds without data end a read or write.
  if (remote) av_dict_set(&options, "rw_timeout", "15000000", 0);
  const int opened = avformat_open_input(&format_, url.c_str(), nullptr, &options);
  // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
  // failure alike.
  av_dict_free(&options);
  if (opened < 0) {
    // avformat_open_input frees the context on failure.
    format_ = nullptr;
    return opened == AVERROR(ENOENT) ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : VFW_E_UNKNOWN_FILE_TYPE;
  }
  if (avformat_find_stream_info(format_, nullptr) < 0) return VFW_E_INVALID_FILE_FORMAT;
  video_stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video_stream_ < 0 || !open_decoder(video_stream_, video_)) return VFW_E_CANNOT_RENDER;
  width_ = video_->width;
  height_ = video_->height;
  if (width_ <= 0 || height_ <= 0 || width_ > largest_side || height_ > largest_side ||
      int64_t{width_} * height_ > largest_area || video_->pix_fmt == AV_PIX_FMT_NONE)
    return VFW_E_INVALID_FILE_FORMAT;
  // Pictures come out as decoded until the graph's connect chooses another format.
  decoded_format_ = picture_format_ = video_->pix_fmt;
  // The sound is optional: a file whose sound cannot be decoded plays silent.
  sound_stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, video_stream_, nullptr, 0);
  if (sound_stream_ >= 0 && open_decoder(sound_stream_, sound_)) {
    sound_rate_ = sound_->sample_rate;
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    // The same rate goes in and out, so the resampler changes the sample format and the channel
    // layout, not the speed.
    if (sound_rate_ < 8000 || sound_rate_ > 192000 ||
        swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, sound_rate_, &sound_->ch_layout,
                            sound_->sample_fmt, sound_rate_, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
      // This also sets sound_ to null, which next and seek test before they touch the sound
      // decoder.
      avcodec_free_context(&sound_);
      sound_stream_ = -1;
    }
    av_channel_layout_uninit(&stereo);
  } else {
    sound_stream_ = -1;
  }
  const AVRational rate = format_->streams[video_stream_]->avg_frame_rate;
  // The frame time is the inverse of the rate: 30000/1001 pictures a second become 1001/30000 s,
  // or 333667 units. An unknown rate leaves the default.
  if (rate.num > 0 && rate.den > 0) frame_time_ = av_rescale_q(1, AVRational{rate.den, rate.num}, media_time);
  // The container's start is in microseconds and need not be 0; time_of subtracts it and seek adds
  // it back.
  start_ = format_->start_time == AV_NOPTS_VALUE ? 0 : format_->start_time;
  if (format_->duration > 0) {
    duration_ = std::max<int64_t>(0, av_rescale_q(format_->duration, AV_TIME_BASE_Q, media_time));
  } else {
    const AVStream* stream = format_->streams[video_stream_];
    // Without a length for the container the video stream's own serves, and if that is unknown too
    // the duration is 0.
    duration_ = stream->duration > 0 ? std::max<int64_t>(0, av_rescale_q(stream->duration, stream->time_base, media_time)) : 0;
  }
  return S_OK;
}

bool media_source::open_decoder(int stream, AVCodecContext*& context) {
  const AVCodecParameters* parameters = format_->streams[stream]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (!codec) return false;
  context = avcodec_alloc_context3(codec);
  if (context && avcodec_parameters_to_context(context, parameters) >= 0 && avcodec_open2(context, codec, nullptr) >= 0)
    return true;
  // Freeing sets the caller's pointer to null, so a failed decoder looks the same as one that was
  // not created.
  if (context) avcodec_free_context(&context);
  return false;
}

// The stamp is converted from the stream's time base and counted from the file's start: stamp
// 216000 at 1/90000 is 24000000, and with a start of 1.4 s the result is 10000000. A frame without
// a stamp gives -1.
int64_t media_source::time_of(const AVFrame* frame, int stream) const {
  const int64_t stamp = frame->best_effort_timestamp;
  if (stamp == AV_NOPTS_VALUE) return -1;
  const int64_t time = av_rescale_q(stamp, format_->streams[stream]->time_base, media_time);
  return time_difference(time, av_rescale_q(start_, AV_TIME_BASE_Q, media_time));
}

// The item is in the queue before it is filled, so a caller whose conversion fails must take it
// out with pop_back. A spare buffer keeps its capacity, which saves an allocation for pictures of
// equal size.
decoded& media_source::add(decoded::kind_t kind, int64_t time, size_t size) {
  decoded& item = ready_.emplace_back(decoded{kind, time, {}});
  if (!spare_.empty()) {
    item.bytes = std::move(spare_.back());
    spare_.pop_back();
  }
  item.bytes.resize(size);
  return item;
}

void media_source::give_back(decoded&& used) {
  // Four spares at most are held, which bounds the memory kept between pictures.
  if (spare_.size() < 4) spare_.push_back(std::move(used.bytes));
}

void media_source::pack_picture(const AVFrame* frame, int64_t time) {
  // Alignment 1 packs the rows without padding: 1920 x 1080 in YUV 4:2:0 takes 3110400 bytes.
  const int size = av_image_get_buffer_size(picture_format_, width_, height_, 1);
  if (size <= 0) return;
  if (frame->format == picture_format_ && frame->width == width_ && frame->height == height_) {
    decoded& item = add(decoded::picture, time, static_cast<size_t>(size));
    if (av_image_copy_to_buffer(item.bytes.data(), size, frame->data, frame->linesize, picture_format_, width_,
                                height_, 1) < 0)
      ready_.pop_back();
    return;
  }
  // Another format, or a picture whose size changed in the stream: scaled to the connected one.
  scaler_ = sws_getCachedContext(scaler_, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                 width_, height_, picture_format_, SWS_BILINEAR, nullptr, nullptr, nullptr);
  // The call has by now reused or freed the former context, so the member is null here and no
  // stale pointer remains.
  if (!scaler_) return;
  decoded& item = add(decoded::picture, time, static_cast<size_t>(size));
  uint8_t* planes[4];
  int strides[4];
  if (av_image_fill_arrays(planes, strides, item.bytes.data(), picture_format_, width_, height_, 1) < 0 ||
      sws_scale(scaler_, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0)
    ready_.pop_back();
}

void media_source::pack_sound(const AVFrame* frame, int64_t time) {
  // This is an upper bound on the samples that can come out; the buffer is sized for it and cut to
  // the real count at the end.
  const int room = swr_get_out_samples(resampler_, frame->nb_samples);
  if (room <= 0) return;
  decoded& item = add(decoded::sound, time, static_cast<size_t>(room) * 2 * sizeof(int16_t));
  uint8_t* out = item.bytes.data();
  const int made = swr_convert(resampler_, &out, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  // Zero is no error: the resampler may hold the samples back, and an empty item is not worth
  // queuing.
  if (made <= 0) {
    ready_.pop_back();
    return;
  }
  item.bytes.resize(static_cast<size_t>(made) * 2 * sizeof(int16_t));
}

void media_source::drain(AVCodecContext* context, int stream) {
  while (avcodec_receive_frame(context, frame_) >= 0) {
    const int64_t time = time_of(frame_, stream);
    // the picture shown at the seek's target is the one whose time span holds it
    const int64_t end = context == video_ ? time_sum(time, frame_time_) : time;
    // With pictures 400000 apart and a target of 1000000, the one at 400000 ends at 800000 and is
    // dropped, while the one at 800000 ends at 1200000 and is kept. Sound is judged by its start
    // alone. The last test keeps an item that begins exactly at the target, and a time below 0 is
    // not skipped.
    const bool before_seek = time >= 0 && end <= skip_before_ && time < skip_before_;
    if (!before_seek) {
      // A missing or negative time becomes 0, so the picture is due at once.
      if (context == video_) pack_picture(frame_, std::max<int64_t>(time, 0));
      else pack_sound(frame_, std::max<int64_t>(time, 0));
    }
    av_frame_unref(frame_);
  }
}

bool media_source::next(decoded& out) {
  while (ready_.empty()) {
    // Items already queued are handed out even after an interruption, since the loop is entered
    // with an empty queue only.
    if (ended_ || interrupted_) return false;
    const int read = av_read_frame(format_, packet_);
    if (read < 0) {
      // the end, or a read error: what the decoders hold comes out, then the stream ends
      ended_ = true;
      // A null packet tells the decoder to give out its delayed pictures. It takes no more packets
      // until its buffers are flushed, which seek does. An interrupted read ends up here too, so
      // playing on after it needs a seek.
      avcodec_send_packet(video_, nullptr);
      drain(video_, video_stream_);
      if (sound_) {
        avcodec_send_packet(sound_, nullptr);
        drain(sound_, sound_stream_);
      }
      // The loop's own test decides: drained items are returned first, and once none are left
      // ended_ yields false.
      continue;
    }
    // Packets of other streams, such as subtitles or a second sound track, find no decoder and are
    // dropped.
    AVCodecContext* context = packet_->stream_index == video_stream_ ? video_
                              : packet_->stream_index == sound_stream_ ? sound_
                                                                        : nullptr;
    // A damaged packet is skipped; the decoder recovers at the next picture it can read.
    if (context && avcodec_send_packet(context, packet_) >= 0) drain(context, packet_->stream_index);
    av_packet_unref(packet_);
  }
  out = std::move(ready_.front());
  ready_.pop_front();
  return true;
}

bool media_source::seek(int64_t time) {
  // The clamp also means that a file of unknown length, with duration 0, can be sought to its
  // start only.
  time = std::clamp<int64_t>(time, 0, duration_);
  while (!ready_.empty()) {
    // Queued items belong to the old position; their buffers go to the spares.
    give_back(std::move(ready_.front()));
    ready_.pop_front();
  }
  // FFmpeg wants microseconds on the file's own scale: 20000000 becomes 2000000, plus a start of
  // 1400000 makes 3400000.
  const int64_t target = time_sum(av_rescale_q(time, media_time, AV_TIME_BASE_Q), start_);
  // the key picture at or before the target; the pictures up to it are decoded and dropped
  if (avformat_seek_file(format_, -1, INT64_MIN, target, target, 0) < 0) return false;
  // The decoders still hold pictures from before the jump, which would otherwise come out at the
  // new position or serve as references for its pictures.
  avcodec_flush_buffers(video_);
  if (sound_) avcodec_flush_buffers(sound_);
  skip_before_ = time;
  ended_ = false;
  return true;
}

}  // namespace winapi::dshow
