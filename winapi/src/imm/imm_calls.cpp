// The input-method manager's calls over the context table. Completing a composition sends the
// window its result and the end at once, as an input method does when told to.
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "imm.h"
#include "imm/ime_input.h"
#include "imm/input_contexts.h"
#include "winuser.h"

using winapi::imm::input_context;

namespace {

// The bytes of a string query; the needed size for a null buffer or a length of 0.
LONG imm_copy_bytes(const void* data, size_t bytes, LPVOID buffer, DWORD buffer_length) {
  // A size query copies nothing. Otherwise a short buffer gets a cut-off copy and the answer is
  // the bytes copied, with no terminator added.
  if (!buffer || buffer_length == 0) return LONG(bytes);
  size_t n = std::min<size_t>(bytes, buffer_length);
  std::memcpy(buffer, data, n);
  return LONG(n);
}

LONG imm_string(const std::u16string& text, bool odd, LPVOID buffer, DWORD buffer_length) {
  std::u16string padded = text;
  // An odd length answers one byte past the text: a zero.
  if (odd) padded.push_back(0);
  // Three characters with odd set answer 7 bytes; the padding unit above keeps that seventh byte
  // inside the string's storage.
  size_t bytes = text.size() * sizeof(char16_t) + (odd ? 1 : 0);
  return imm_copy_bytes(padded.data(), bytes, buffer, buffer_length);
}

}  // namespace

// Tests bits 28 to 31, so 0xE0010411 is an input method and 0x04090409 is not; the mask drops any
// higher bits of a 64-bit handle.
BOOL ImmIsIME(HKL layout) { return (uintptr_t(layout) >> 28 & 0xF) == 0xE ? TRUE : FALSE; }

// context_of makes a context for whatever non-null handle it is given, so the window check keeps
// other handles out of the table.
HIMC ImmGetContext(HWND hwnd) { return IsWindow(hwnd) ? winapi::imm::context_of(hwnd) : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC context) { return context ? TRUE : FALSE; }

BOOL ImmAssociateContextEx(HWND hwnd, HIMC context, DWORD flags) {
  if (!IsWindow(hwnd)) return FALSE;
  // IACE_DEFAULT wins over the context argument; without it, a null context detaches the window.
  if (flags & IACE_DEFAULT) winapi::imm::associate(hwnd, true);
  else if (!context) winapi::imm::associate(hwnd, false);
  return TRUE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD buffer_length) {
  // Stays the answer when the handle is unknown, since the callback then never runs.
  LONG answer = IMM_ERROR_GENERAL;
  winapi::imm::with_context(context, [&](input_context& c) {
    // Checked before the index, so it replaces the answer to every query, the cursor position
    // included.
    if (c.forced_answer) {
      answer = c.forced_answer;
      return;
    }
    switch (index) {
      case GCS_COMPSTR: answer = imm_string(c.composition, c.odd_length, buffer, buffer_length); break;
      case GCS_RESULTSTR: answer = imm_string(c.result, c.odd_length, buffer, buffer_length); break;
      case GCS_COMPATTR: answer = imm_copy_bytes(c.attributes.data(), c.attributes.size(), buffer, buffer_length); break;
      case GCS_CURSORPOS: answer = c.cursor; break;
      default: answer = IMM_ERROR_NODATA; break;
    }
  });
  return answer;
}

BOOL ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form) {
  // The index goes straight into candidates, which has four entries.
  if (!form || form->dwIndex >= 4) return FALSE;
  HWND window = nullptr;
  bool known = winapi::imm::with_context(context, [&](input_context& c) {
    c.candidates[form->dwIndex] = *form;
    c.candidate_calls.push_back(*form);
    // Copied out so that the display is called after the table's lock is released.
    window = c.window;
  });
  if (!known) return FALSE;
  // The candidates show below the excluded area, else at the position.
  RECT area = form->dwStyle == CFS_EXCLUDE ? form->rcArea
                                           : RECT{form->ptCurrentPos.x, form->ptCurrentPos.y, form->ptCurrentPos.x + 1,
                                                  form->ptCurrentPos.y + 1};
  winapi::display::current_display().set_text_input_rect(window, area);
  return TRUE;
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
  // Only completing and cancelling are handled; other requests fail before the context is looked
  // up.
  if (action != NI_COMPOSITIONSTR || (index != CPS_COMPLETE && index != CPS_CANCEL)) return FALSE;
  HWND window = nullptr;
  bool composing = false;
  std::u16string completed;
  bool known = winapi::imm::with_context(context, [&](input_context& c) {
    window = c.window;
    composing = c.composing;
    if (!composing) return;
    ++c.completions;
    // Cancelling leaves an empty result, so the window gets the end message alone.
    c.result = index == CPS_COMPLETE ? c.composition : std::u16string();
    completed = c.result;
    c.composition.clear();
    c.attributes.clear();
    c.cursor = 0;
    // Cleared so that a window asking for the result during the message below reads the real text.
    c.forced_answer = 0;
    c.odd_length = false;
  });
  if (!known) return FALSE;
  if (!composing) return TRUE;
  // Closed before the messages go out, so a compose call made from now on queues a new start.
  winapi::imm::close_composition();
  // Sent outside with_context: the table's mutex is not recursive, and a window procedure that
  // reads the result takes it again.
  if (!completed.empty()) SendMessageW(window, WM_IME_COMPOSITION, completed.back(), GCS_RESULTSTR);
  // Cleared between the two messages, so the context still counts as composing during the result
  // message and no longer during the end.
  winapi::imm::with_context(context, [](input_context& c) { c.composing = false; });
  SendMessageW(window, WM_IME_ENDCOMPOSITION, 0, 0);
  return TRUE;
}
