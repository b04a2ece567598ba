// The testing API of input methods: the user switches keyboard layouts and composes through the
// input method of the keyboard.
#include "imm/ime_input.h"
#include "imm/input_contexts.h"
#include "message/thread_queue.h"
#include "winapi_testing.h"

namespace winapi_testing {

// Stands in for the user at the keyboard: a layout change goes to the foreground window's queue,
// compositions go to the input method code, and ime_state reads back what a window's context
// recorded. Without a foreground window or its queue, the layout call does nothing.
void set_keyboard_layout(HKL layout) {
  HWND front = GetForegroundWindow();
  std::shared_ptr<winapi::user::thread_queue> q = front ? winapi::user::find_queue(GetWindowThreadProcessId(front, nullptr)) : nullptr;
  if (!q) return;
  // Stored before the message is posted, so a window handling it already finds the new layout in
  // its queue.
  q->keyboard_layout.store(reinterpret_cast<uintptr_t>(layout));
  PostMessageW(front, WM_INPUTLANGCHANGE, 1, reinterpret_cast<LPARAM>(layout));
}

void ime_compose(const ime_composition& c) {
  winapi::imm::ime_step change;
  change.text = c.text;
  change.attributes = c.attributes;
  change.cursor = c.cursor;
  // Flags given by the caller replace the default entirely; otherwise attributes are announced
  // only when there are some.
  change.flags = c.flags ? c.flags : GCS_COMPSTR | GCS_CURSORPOS | (c.attributes.empty() ? 0 : GCS_COMPATTR);
  change.forced_answer = c.forced_answer;
  change.odd_length = c.odd_length;
  winapi::imm::compose(std::move(change));
}

void ime_commit(const std::u16string& result) { winapi::imm::finish_composition(result); }

// Cancelling is finishing with an empty result.
void ime_cancel() { winapi::imm::finish_composition({}); }

void ime_set_context(HWND hwnd, bool active) { SendMessageW(hwnd, WM_IME_SETCONTEXT, active ? TRUE : FALSE, LPARAM(ISC_SHOWUIALL)); }

ime_window_state ime_state(HWND hwnd) {
  ime_window_state out;
  out.associated = winapi::imm::context_of(hwnd) != nullptr;
  winapi::imm::with_window_context(hwnd, [&](winapi::imm::input_context& c) {
    out.composing = c.composing;
    out.candidate_calls = c.candidate_calls;
    out.completions = c.completions;
    out.shown_ui = c.shown_ui;
  });
  return out;
}

}  // namespace winapi_testing
