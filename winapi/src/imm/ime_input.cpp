// Input-method steps in the input queue: cooked into WM_IME_* messages of the focus window,
// applied to its input context at retrieval.
#include "imm/ime_input.h"

#include <atomic>

#include "imm/input_contexts.h"
#include "message/device_input.h"
#include "message/input_cooking.h"
#include "message/input_queue.h"
#include "message/thread_queue.h"
#include "sysinfoapi.h"
#include "user/window_object.h"

namespace winapi::user {

// Carries input-method steps from the input method's side to a window. compose and
// finish_composition wrap a change in start and end steps, and queue_ime_step puts each on the
// input queue as an event. cook_ime later picks the target window and turns the step into a
// WM_IME_* message, or into typed characters when that window has no context. retrieve_ime then
// writes the step into the context of the window that cooking stored in e.msg, so it must run
// after cook_ime.
cooking_outcome cook_ime(input_event& e, const thread_queue& me) {
  const imm::ime_step& step = *e.ime;
  HWND target;
  {
    window_guard guard(window_lock());
    // A handle whose window is gone counts as absent, so a stale focus falls back to the active
    // window.
    target = me.focus && find_window(me.focus) ? me.focus : me.active && find_window(me.active) ? me.active : nullptr;
    window* w = target ? find_window(target) : nullptr;
    if (!w || !really_enabled(*w)) return {};
  }
  if (!imm::context_of(target)) {
    if (step.what == imm::ime_step::kind::commit)
      for (char16_t unit : step.text) character_typed(unit);
    return {};
  }
  UINT message = WM_IME_COMPOSITION;
  WPARAM wparam = 0;
  LPARAM lparam = step.flags;
  switch (step.what) {
    case imm::ime_step::kind::start: message = WM_IME_STARTCOMPOSITION; lparam = 0; break;
    case imm::ime_step::kind::end: message = WM_IME_ENDCOMPOSITION; lparam = 0; break;
    // finish_composition leaves the flags at 0, so the result flag is added here; the shared line
    // below then takes the last UTF-16 unit, so "ab" gives 'b'.
    case imm::ime_step::kind::commit: lparam |= GCS_RESULTSTR; [[fallthrough]];
    case imm::ime_step::kind::compose: wparam = step.text.empty() ? 0 : step.text.back(); break;
  }
  e.msg = {target, message, wparam, lparam, e.time, e.pt};
  return {cooking_outcome::verdict::message, nullptr};
}

void retrieve_ime(const input_event& e) {
  const imm::ime_step& step = *e.ime;
  imm::with_window_context(e.msg.hwnd, [&](imm::input_context& c) {
    auto clear = [&c] {
      c.composition.clear();
      c.attributes.clear();
      c.cursor = 0;
    };
    switch (step.what) {
      case imm::ime_step::kind::start:
        c.composing = true;
        c.result.clear();
        clear();
        break;
      case imm::ime_step::kind::end:
        c.composing = false;
        clear();
        break;
      case imm::ime_step::kind::compose:
        c.composition = step.text;
        c.attributes = step.attributes;
        c.cursor = step.cursor;
        c.result.clear();
        break;
      // composing stays true here; only the end step clears it.
      case imm::ime_step::kind::commit:
        c.result = step.text;
        clear();
        break;
    }
    // Overwritten by every step, so a forced answer lasts only until the next one is retrieved.
    c.forced_answer = step.forced_answer;
    c.odd_length = step.odd_length;
  });
}

}  // namespace winapi::user

namespace winapi::imm {

namespace {

std::atomic<bool> open_composition{false};

ime_step step_of(ime_step::kind what, std::u16string text = {}) {
  ime_step s;
  s.what = what;
  s.text = std::move(text);
  return s;
}

}  // namespace

bool composition_open() { return open_composition.load(); }
void close_composition() { open_composition.store(false); }

void compose(ime_step change) {
  // The exchange tests and sets in one operation, so of two threads composing at once only one
  // queues the start.
  if (!open_composition.exchange(true)) queue_ime_step(step_of(ime_step::kind::start));
  change.what = ime_step::kind::compose;
  queue_ime_step(std::move(change));
}

void finish_composition(const std::u16string& result) {
  // With nothing open, an empty result has nothing to cancel; a text gets its own start, giving
  // start, commit, end.
  if (!open_composition.exchange(false)) {
    if (result.empty()) return;
    queue_ime_step(step_of(ime_step::kind::start));
  }
  if (!result.empty()) queue_ime_step(step_of(ime_step::kind::commit, result));
  queue_ime_step(step_of(ime_step::kind::end));
}

void queue_ime_step(ime_step step) {
  user::input_event e;
  e.what = user::input_event::kind::ime;
  e.time = GetTickCount();
  GetCursorPos(&e.pt);
  e.ime = std::make_shared<const ime_step>(std::move(step));
  user::queue_input(e);
}

}  // namespace winapi::imm
