// The pulled sound output over an SDL2 audio device with a callback, and SDL's word that the
// device was lost, heard through an event watch (the device's thread then calls no callback).
#include "audio/stream.h"

#include <cstring>

#include "audio/sdl_audio_calls.h"

namespace winapi::audio {
namespace {

// Blocks of up to a twentieth of a second, a power of two frames: shorter blocks cost the
// device's thread a wake-up each, longer ones delay what is heard after a start.
Uint16 block_frames(int rate) {
  int frames = 256;
  while (frames * 2 <= rate / 20 && frames < 8192) frames *= 2;
  return static_cast<Uint16>(frames);
}

}  // namespace

bool stream::open(int rate, int channels, fill_function fill, lost_function lost, void* user) {
  close();
  if (rate <= 0 || rate > 384000 || channels < 1 || channels > 8 || !fill || !sdl_audio_started()) return false;
  fill_ = fill;
  lost_ = lost;
  user_ = user;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(channels);
  wanted.samples = block_frames(rate);
  wanted.callback = fill_device;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // No changes allowed: SDL converts to what the device plays, and the callback gets the
  // sound's own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (!device_) return false;
  channels_ = channels;
  gone_ = false;
  SDL_AddEventWatch(watch_events, this);
  return true;
}

bool stream::start() {
  if (!device_) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void stream::close() {
  if (!device_) return;
  // The watch goes first: closing takes the device's lock, which a loss being told may hold.
  SDL_DelEventWatch(watch_events, this);
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  channels_ = 0;
}

void stream::fill_device(void* self, uint8_t* out, int bytes) {
  auto* s = static_cast<stream*>(self);
  std::memset(out, 0, static_cast<size_t>(bytes));
  if (s->gone_) return;
  const size_t frame_bytes = sizeof(float) * static_cast<size_t>(s->channels_);
  s->fill_(s->user_, reinterpret_cast<float*>(out), static_cast<size_t>(bytes) / frame_bytes);
}

int stream::watch_events(void* self, SDL_Event* event) {
  auto* s = static_cast<stream*>(self);
  if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture && event->adevice.which == s->device_ &&
      !s->gone_.exchange(true) && s->lost_)
    s->lost_(s->user_);
  return 1;
}

}  // namespace winapi::audio
