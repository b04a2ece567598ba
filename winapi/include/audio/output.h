// The layer's sound output: interleaved signed 16-bit samples queued to the system's audio
// device. The device is opened by the first `open`, so a program that plays nothing never loads
// the audio libraries. Volume and balance scale the samples as they are queued.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace winapi::audio {

class output {
 public:
  output() = default;
  output(const output&) = delete;
  output& operator=(const output&) = delete;
  ~output() { close(); }

  // Opens the device for `rate` frames a second of 1 or 2 channels, closing any open one first;
  // false when no audio device can be opened.
  bool open(int rate, int channels);
  bool is_open() const { return device_ != 0; }
  // Queues `frames` frames; false when closed. One thread writes.
  bool write(const int16_t* samples, size_t frames);
  // Linear gain 0 … 1 of later samples.
  void set_volume(float gain);
  // −1 silences the right channel, 1 the left, 0 plays both in full.
  void set_balance(float balance);
  void pause(bool paused);
  // Bytes queued and not yet played.
  size_t queued_bytes() const;
  // Drops what is queued (a seek).
  void clear();
  void close();

 private:
  uint32_t device_ = 0;
  int channels_ = 0;
  bool paused_ = false;
  std::atomic<float> volume_{1.0f};
  std::atomic<float> balance_{0.0f};
  std::vector<int16_t> scaled_;
};

}  // namespace winapi::audio
