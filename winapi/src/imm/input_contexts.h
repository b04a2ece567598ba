// The input contexts of windows: each window gets a default context on first use, which an
// association can take away and give back. A context holds what the input method composes
// (text, one attribute per character, the cursor), the last result, and where the window asked
// for candidates; all under one lock, as other threads (the display's, tests') read them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "imm.h"

namespace winapi::imm {

struct input_context {
  HWND window = nullptr;
  bool composing = false;
  std::u16string composition;
  std::vector<BYTE> attributes;
  LONG cursor = 0;
  std::u16string result;
  // What an input method that misbehaves answers: every query, when not 0; one byte more for
  // the string queries.
  LONG forced_answer = 0;
  bool odd_length = false;
  // The candidate forms by index, and every form set, in order.
  CANDIDATEFORM candidates[4] = {};
  std::vector<CANDIDATEFORM> candidate_calls;
  unsigned completions = 0;
  // The lParam of the last WM_IME_SETCONTEXT that reached DefWindowProcW.
  LPARAM shown_ui = LPARAM(ISC_SHOWUIALL);
};

// The window's associated context, or null; made on first use.
HIMC context_of(HWND hwnd);
// Sets the window's association: its default context, or none.
void associate(HWND hwnd, bool default_context);
// Runs f on the context under the lock; false for an unknown one.
bool with_context(HIMC context, const std::function<void(input_context&)>& f);
// The same for the window's default context (whether or not it is associated).
bool with_window_context(HWND hwnd, const std::function<void(input_context&)>& f);

}  // namespace winapi::imm
