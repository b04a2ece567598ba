// The layer's pulled sound output: the device asks for interleaved 32-bit float samples at the
// sound's own rate and channels (SDL converts them to what the device plays) and a function
// fills them on the device's thread. SDL is bound by the first `open`, so a program that plays
// nothing never loads it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

union SDL_Event;

namespace winapi::audio {

class stream {
 public:
  // Fills `frames` frames at `out`, which starts silent; on the device's thread.
  using fill_function = void (*)(void* user, float* out, size_t frames);
  // The system took the device away; no fill follows. On a thread of SDL's.
  using lost_function = void (*)(void* user);

  stream() = default;
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;
  ~stream() { close(); }

  // Opens the default device for `rate` frames a second of 1 to 8 channels, silent until
  // `start`, closing any open one first; false when no device can be opened.
  bool open(int rate, int channels, fill_function fill, lost_function lost, void* user);
  bool is_open() const { return device_ != 0; }
  // Lets the device ask for samples; false when it is closed.
  bool start();
  // Closes the device; once it answers, no fill runs and no loss is told.
  void close();

 private:
  static void fill_device(void* self, uint8_t* out, int bytes);
  static int watch_events(void* self, SDL_Event* event);

  uint32_t device_ = 0;
  int channels_ = 0;
  fill_function fill_ = nullptr;
  lost_function lost_ = nullptr;
  void* user_ = nullptr;
  // SDL may ask for a block or two after it told the loss.
  std::atomic<bool> gone_{false};
};

}  // namespace winapi::audio
