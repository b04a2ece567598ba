// The native sound player: plays one sound file once through the default output device. The
// device's thread decodes as it asks for samples; the rest runs on the owner's thread. The
// decoder and the output are bound by the first start, so a program that plays nothing loads
// neither library.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/stream.h"
#include "tool/audio/sound_decoder.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace tool {

class audio : public resource {
public:
  enum : int32_t { idle = 0, playing = 1, paused = 2 };
  // Why a start failed.
  enum : int32_t { undecodable = -1, no_device = -2, not_started = -3 };

  audio() = default;
  ~audio() override;

  // On the device's thread for every block of frames it asks for.
  virtual void on_frames() {}
  // On the device's thread (or SDL's) once the sound ran out, failed or lost its device.
  virtual void on_end() {}
  // Closes the device and the decoder; the player is idle again.
  virtual void stop();
  virtual void pause();
  virtual void resume();

  // Starts playing a copy of `data` from its beginning: 0, or undecodable, no_device or
  // not_started, with the player idle.
  int32_t start(bytes data);
  // The gain in force while not idle (also kept as the requested volume), 0 while idle.
  float current_volume();
  // Below 0 asks for the default gain (1) at the next start and changes nothing now.
  void set_volume(float v);
  // frames_played / frames_total; false while nothing was ever started.
  bool progress(float& out) const;

  std::atomic<int32_t> state{idle};
  std::atomic<uint64_t> frames_played{0};
  uint64_t frames_total = 0;
  std::atomic<bool> ended{false};
  float volume = -1.0f;

private:
  static void fill(void* self, float* out, size_t frames);
  static void lost(void* self);
  void release_device();

  std::atomic<float> gain_{1.0f};
  array<uint8_t> samples_;
  sound_decoder decoder_;
  winapi::audio::stream device_;
};

}  // namespace tool
