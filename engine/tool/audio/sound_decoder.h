// A sound file's decoder over its bytes in memory (WAV, FLAC, MP3, Ogg: what the system's sound
// file library reads), giving interleaved float samples at the file's own rate and channels.
// The library is bound by the first `open`, so a program that decodes nothing never loads it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tool/text/slice.h"

namespace tool {

class sound_decoder {
public:
  sound_decoder() = default;
  sound_decoder(const sound_decoder&) = delete;
  sound_decoder& operator=(const sound_decoder&) = delete;
  ~sound_decoder() { close(); }

  // Opens the sound in `data`, which must outlive the decoder, closing any open one first;
  // false when the library is missing or the bytes are no sound it can play.
  bool open(bytes data);
  bool is_open() const { return file_ != nullptr; }
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  // The sound's length in frames, as its file tells it.
  uint64_t frames() const { return frames_; }
  // Reads up to `count` frames; the frames read, fewer only at the end or on an error.
  size_t read(float* out, size_t count);
  void close();

private:
  static int64_t data_length(void* self);
  static int64_t data_seek(int64_t offset, int whence, void* self);
  static int64_t data_read(void* out, int64_t count, void* self);
  static int64_t data_write(const void*, int64_t, void*);
  static int64_t data_tell(void* self);

  bytes data_;
  int64_t at_ = 0;
  void* file_ = nullptr;
  int rate_ = 0;
  int channels_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace tool
