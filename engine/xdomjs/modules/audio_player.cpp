// The player's end: from the device's thread to the owner's through the view's posted work.
#include "xdomjs/modules/audio_player.h"

namespace qjs {

// The device goes before anything the device's thread might still read.
xaudio::~xaudio() { tool::audio::stop(); }

void xaudio::on_end() {
  tool::handle<html::view> v = view_.lock();
  if (!v || !try_add_ref()) return;
  tool::handle<xaudio> keep = tool::handle<xaudio>::adopt(this);
  // An end still queued when a later play starts belongs to the playback before it.
  const uint32_t ended = playback_;
  v->call([keep, ended] { if (keep->playback_ == ended) keep->finish(); }, false);
}

void xaudio::stop() {
  tool::audio::stop();
  finish();
}

int32_t xaudio::play() {
  // The device's thread is gone before the count moves, and the next one starts after it.
  tool::audio::stop();
  ++playback_;
  int32_t result = start(data);
  if (result == 0 && !holds_itself_) {
    add_ref();
    holds_itself_ = true;
  }
  return result;
}

void xaudio::finish() {
  if (!on_done) return;
  std::function<void(xaudio*)> done = std::move(on_done);
  on_done = nullptr;
  if (owner.ptr()) done(this);
  if (!holds_itself_) return;
  holds_itself_ = false;
  release();
}

}  // namespace qjs
