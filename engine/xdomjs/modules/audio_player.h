// The native part of a script "Audio" object: the player with the sound's bytes (a mapping of
// a local file or a completed request's body), the document it plays for, and the pending
// "play" call's completion. While a sound plays the player holds a reference to itself, so it
// plays to its end after its script objects are gone.
#pragma once

#include <cstdint>
#include <functional>

#include "html/dom/document.h"
#include "html/view/view.h"
#include "tool/audio/audio.h"
#include "tool/os/mapped_file.h"
#include "tool/weak.h"

namespace qjs {

class xaudio : public tool::audio {
public:
  xaudio(html::document* owner, html::view* v) : owner(owner), view_(v) {}
  ~xaudio() override;

  // Posts the end to the owner's view, whose thread settles the pending "play".
  void on_end() override;
  // Also settles the pending "play" and lets the playing reference go.
  void stop() override;

  // Starts the sound; as tool::audio::start. The playing reference is taken on success.
  int32_t play();
  // On the owner's thread: calls and empties on_done, then lets the playing reference go
  // (which may be the last).
  void finish();

  tool::weak_handle<html::document> owner;
  tool::mm_file source_file;
  tool::array<uint8_t> source_buffer;
  tool::bytes data;
  // Settles the pending "play" with an object for the player; empty when none is pending.
  std::function<void(xaudio*)> on_done;

private:
  tool::weak_handle<html::view> view_;
  bool holds_itself_ = false;
  // Counts the plays: read by the device's thread in on_end, written only while no device runs.
  uint32_t playback_ = 0;
};

}  // namespace qjs
