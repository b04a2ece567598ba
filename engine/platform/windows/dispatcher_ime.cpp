// The dispatcher's input-method messages: a composition starts, changes (its text, target
// clause and caret to the view, its candidate window next to the focus element's caret),
// gives its result and ends; WM_IME_SETCONTEXT keeps the system's composition window hidden,
// as the view shows the composition itself.
#include "html/dom/element.h"
#include "html/view/event_key.h"
#include "platform/windows/dispatcher.h"
#include "platform/windows/window.h"

namespace mswin {

namespace {

// Reads what the input method has composed and hands it to the view through on_composition, a
// result ahead of new composition text. ime_composition reads and reports the strings, then
// ime_follow_caret moves the candidate window. ime.composing carries the state between messages: a
// start clears it, a composition message leaves it set, and ime_end reads it to decide whether the
// view still needs an empty composition.
constexpr int composition_update = 0, composition_result = 1;

void ime_end(window& w) {
  ime_state& ime = w.ime;
  if (ime.composing) {
    // An empty composition ends it.
    w.on_composition(composition_update, {}, {}, html::event_key::no_caret);
    ime.composing = 0;
  }
  // DestroyCaret drops the caret the thread currently has, so it runs only while the flag is set,
  // and the flag is cleared to keep it to one call.
  if (ime.caret_created) {
    DestroyCaret();
    ime.caret_created = 0;
  }
}

// The focus element's caret, in view coordinates, becomes the candidate rectangle.
void ime_follow_caret(window& w) {
  html::element* focus = w.focus_element.ptr();
  gool::rect caret{};
  if (!focus || !focus->behavior_caret_rect(&w, caret)) return;
  gool::point at = focus->get_position_in_view(&w);
  caret = {caret.left + at.x, caret.top + at.y, caret.right + at.x, caret.bottom + at.y};
  HWND hwnd = w.get_hwnd();
  // IACE_DEFAULT gives the window its default input context back before ImmGetContext asks for it.
  ImmAssociateContextEx(hwnd, nullptr, IACE_DEFAULT);
  HIMC context = ImmGetContext(hwnd);
  if (!context) return;
  // An empty caret rectangle leaves the earlier candidate position in force.
  if (caret.left < caret.right && caret.top < caret.bottom) {
    w.ime.candidate = caret;
    w.ime.set_candidate_window(context);
  }
  ImmReleaseContext(hwnd, context);
}

void ime_composition(window& w, LPARAM flags) {
  ime_state& ime = w.ime;
  HWND hwnd = w.get_hwnd();
  ime.place_candidate_window(w);
  composition_read result;
  bool has_result = false;
  if (HIMC context = ImmGetContext(hwnd)) {
    has_result = read_composition_string(context, flags, GCS_RESULTSTR, result);
    ImmReleaseContext(hwnd, context);
  }
  // One message can carry both a result and the text of the next composition. The result goes
  // first, so that the view finishes the old text before it shows the new.
  if (has_result) {
    w.on_composition(composition_result, result.text.to_slice(), {}, html::event_key::no_caret);
    ime.composing = 0;
  }
  composition_read now;
  bool has_composition = false;
  LONG cursor = -1;
  int32_t start = -1, end = -1;
  if (HIMC context = ImmGetContext(hwnd)) {
    has_composition = read_composition_string(context, flags, GCS_COMPSTR, now);
    cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    if (has_composition) ime.target_clause(context, flags, now.text.length(), start, end);
    ImmReleaseContext(hwnd, context);
  }
  ime.composing = 1;
  if (has_composition) {
    // end is exclusive but the view takes the last index: start 2 and end 5 give {2, 4}. Without a
    // target clause the -1 values wrap here, but selected is false and an empty slice is sent
    // instead.
    uint32_t clause[2] = {uint32_t(start), uint32_t(end - 1)};
    bool selected = start >= 0 && start < end;
    // A cursor equal to the length is valid and stands after the last character. A negative error
    // code or a larger value becomes no_caret.
    int32_t caret = cursor >= 0 && size_t(cursor) <= now.text.length() ? int32_t(cursor) : html::event_key::no_caret;
    w.on_composition(composition_update, now.text.to_slice(), selected ? tool::slice<uint32_t>(clause, 2) : tool::slice<uint32_t>(),
                     caret);
  }
  // This runs after the view took the text, because the update can move the caret.
  ime_follow_caret(w);
}

}  // namespace

LRESULT dispatch_ime_message(window& w, UINT message, WPARAM wparam, LPARAM lparam, int* handled) {
  ime_state& ime = w.ime;
  switch (message) {
    case WM_IME_STARTCOMPOSITION:
      ime.start_composition(w);
      ime.composing = 0;
      w.on_composition_start();
      *handled = 1;
      return 0;
    // handled stays 0, so the caller passes the end on to DefWindowProcW as well.
    case WM_IME_ENDCOMPOSITION: ime_end(w); return 0;
    case WM_IME_COMPOSITION:
      ime_composition(w, lparam);
      *handled = 1;
      return 0;
    case WM_IME_SETCONTEXT:
      ime.ime_enabled = wparam == 1 ? 1 : 0;
      if (ime.ime_enabled) ime.start_composition(w);
      ime.complete_composition(w);
      // The default procedure is called here because it must see the changed flags; handled then
      // stops the caller from passing the original lparam. The mask is widened to 64 bits before
      // it is inverted, so only that one flag is cleared.
      DefWindowProcW(w.get_hwnd(), message, wparam, LPARAM(uint64_t(lparam) & ~uint64_t(ISC_SHOWUICOMPOSITIONWINDOW)));
      *handled = 1;
      return 0;
    default: return 0;
  }
}

}  // namespace mswin
