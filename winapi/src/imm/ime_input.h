// What an input method does, as input events of the thread with the keyboard: it starts a
// composition, changes it, commits a result and ends it. Each step reaches the focus window's
// input context as its message is retrieved, so the window reads the step's own composition.
// A window without an input context has no input method: its steps are dropped, and committed
// text arrives as typed characters.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace winapi::imm {

struct ime_step {
  enum class kind : uint8_t { start, compose, commit, end } what = kind::compose;
  // The composition (compose) or the result (commit).
  std::u16string text;
  std::vector<BYTE> attributes;
  LONG cursor = 0;
  // The GCS_* (and CS_*) flags of WM_IME_COMPOSITION.
  LPARAM flags = 0;
  LONG forced_answer = 0;
  bool odd_length = false;
};

// Queues the step for the thread of the foreground window.
void queue_ime_step(ime_step step);
// The input method's own view: whether a composition it started is still open (queued steps
// included); a window completing or cancelling the composition closes it.
bool composition_open();
void close_composition();
// Starts a composition unless one is open, then queues the change.
void compose(ime_step change);
// Commits the text (or, empty, cancels) and ends the open composition; without one, a
// committed text is a composition of its own.
void finish_composition(const std::u16string& result);

}  // namespace winapi::imm
