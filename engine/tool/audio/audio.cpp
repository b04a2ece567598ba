// The player's device callbacks and its states. The decoder is read by the device's thread
// only while the device is open, and opened and closed here only while it is not.
#include "tool/audio/audio.h"

namespace tool {

// Plays a private copy of a sound by letting the device pull frames from the decoder. start opens
// the decoder, then the device, whose thread enters fill for each block; release_device closes the
// device before the decoder that fill reads. The atomics state, ended and gain_ carry control
// between the two threads.
audio::~audio() { release_device(); }

void audio::release_device() {
  device_.close();
  decoder_.close();
  state = idle;
}

int32_t audio::start(bytes data) {
  // The decoder reads samples_ in place, so it is closed before assign replaces them.
  release_device();
  samples_.assign(data);
  frames_played = 0;
  ended = false;
  if (!decoder_.open(samples_.to_slice())) return undecodable;
  if (frames_total == 0) frames_total = decoder_.frames();
  if (!device_.open(decoder_.rate(), decoder_.channels(), fill, lost, this)) {
    decoder_.close();
    return no_device;
  }
  gain_ = volume < 0 ? 1.0f : volume;
  // Set before the device starts, because fill returns at once in any other state.
  state = playing;
  if (!device_.start()) {
    release_device();
    return not_started;
  }
  return 0;
}

void audio::stop() {
  if (state != idle) release_device();
}

void audio::pause() {
  int32_t expected = playing;
  state.compare_exchange_strong(expected, paused);
}

void audio::resume() {
  int32_t expected = paused;
  state.compare_exchange_strong(expected, playing);
}

float audio::current_volume() {
  if (state == idle) return 0;
  volume = gain_;
  return volume;
}

void audio::set_volume(float v) {
  volume = v;
  if (state != idle && !(v < 0)) gain_ = v;
}

bool audio::progress(float& out) const {
  if (frames_total == 0) return false;
  out = static_cast<float>(static_cast<double>(frames_played) / static_cast<double>(frames_total));
  return true;
}

void audio::fill(void* self, float* out, size_t frames) {
  auto* a = static_cast<audio*>(self);
  if (a->state != playing || a->ended) return;
  a->frames_played += frames;
  a->on_frames();
  const size_t got = a->decoder_.read(out, frames);
  const float gain = a->gain_.load(std::memory_order_relaxed);
  if (gain != 1.0f)
    for (size_t i = 0, n = got * static_cast<size_t>(a->decoder_.channels()); i < n; ++i) out[i] *= gain;
  // Asked for 1024 stereo frames and given 300, fill has scaled 600 samples and now ends the
  // sound.
  if (got == frames) return;
  a->ended = true;
  a->on_end();
}

void audio::lost(void* self) {
  auto* a = static_cast<audio*>(self);
  // If fill has already ended the sound, on_end is not called again.
  if (a->ended.exchange(true)) return;
  a->on_end();
}

}  // namespace tool
