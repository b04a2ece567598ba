// The sound output over an SDL2 audio device fed by its queue.
#include "audio/output.h"

#include <algorithm>
#include <cmath>

#include "audio/sdl_audio_calls.h"

namespace winapi::audio {

// Any device already open is closed first, so a refused rate or channel count leaves the output
// with none.
bool output::open(int rate, int channels) {
  close();
  if (rate <= 0 || rate > 384000 || (channels != 1 && channels != 2) || !sdl_audio_started()) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = 1024;
  // No changes allowed: SDL converts to what the device plays.
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device_) return false;
  channels_ = channels;
  // SDL opens a device paused, so even an unpaused output needs this call. A pause asked for while
  // no device was open takes effect here.
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  return true;
}

bool output::write(const int16_t* samples, size_t frames) {
  if (!device_) return false;
  const size_t count = frames * static_cast<size_t>(channels_);
  if (count == 0) return true;
  const float volume = volume_.load(std::memory_order_relaxed);
  const float balance = channels_ == 2 ? balance_.load(std::memory_order_relaxed) : 0.0f;
  // Balance only lowers the far side: 0.5 at full volume gives left 0.5 and right 1.0. Mono uses
  // the first gain alone.
  const float gains[2] = {volume * std::min(1.0f, 1.0f - balance), volume * std::min(1.0f, 1.0f + balance)};
  scaled_.resize(count);
  for (size_t i = 0; i < count; ++i)
    scaled_[i] = static_cast<int16_t>(std::lround(samples[i] * gains[i % static_cast<size_t>(channels_)]));
  // SDL copies the queued bytes, so the next write may reuse scaled_.
  return SDL_QueueAudio(device_, scaled_.data(), static_cast<Uint32>(count * sizeof(int16_t))) == 0;
}

void output::set_volume(float gain) {
  // std::clamp would let NaN through, hence the test first; NaN and infinities mute.
  volume_.store(std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

void output::set_balance(float balance) {
  balance_.store(std::isfinite(balance) ? std::clamp(balance, -1.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

void output::pause(bool paused) {
  paused_ = paused;
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

size_t output::queued_bytes() const { return device_ ? SDL_GetQueuedAudioSize(device_) : 0; }

void output::clear() {
  if (device_) SDL_ClearQueuedAudio(device_);
}

// The pause state, volume and balance outlive the device and apply to the next one opened.
void output::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  channels_ = 0;
}

}  // namespace winapi::audio
