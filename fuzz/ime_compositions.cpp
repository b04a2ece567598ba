// Fuzzes what input methods tell an engine window: compositions with random text (lone
// surrogates included), attributes, cursors, flags and misbehaving answers (error codes, odd
// byte counts), results, cancels, clicks that complete, context changes and layout switches
// between the Japanese, Chinese, Korean and US keyboards, into a frame window whose document
// listens. Nothing may crash, hang or leave a composition the window cannot end.
#include "fuzz_bytes.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/window.h"
#include "winapi_testing.h"

namespace {

const uintptr_t ime_fuzz_layouts[] = {0xE0010411, 0xE0200804, 0xE0010412, 0x04090409};

void ime_fuzz_pump() {
  MSG msg;
  for (int i = 0; i < 256 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

winapi_testing::ime_composition ime_fuzz_composition(fuzz_bytes& in) {
  winapi_testing::ime_composition c;
  int length = in.small(24);
  for (int i = 0; i < length; ++i) c.text.push_back(char16_t(in.half()));
  int attributes = in.small(28);
  for (int i = 0; i < attributes; ++i) c.attributes.push_back(BYTE(in.small(6)));
  c.cursor = LONG(int8_t(in.byte()));
  if (in.small(3) == 0) c.flags = LPARAM(in.word());
  switch (in.small(8)) {
    case 0: c.forced_answer = LONG(in.word()); break;
    case 1: c.odd_length = true; break;
    default: break;
  }
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Kept for the life of the process, where the leak check can still reach it.
  static d2d::frame_window* window = []() -> d2d::frame_window* {
    winapi_testing::use_manual_clock(true);
    if (!mswin::application::instance()) return nullptr;
    tool::handle<d2d::frame_window> w = new d2d::frame_window(mswin::frame_window_params({0, 0, 200, 100}, true));
    w->create_window();
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    SetFocus(w->get_hwnd());
    w->load_url("data:text/html,<html><body><div id=f tabindex=0>field</div></body></html>");
    return w.detach();
  }();
  if (!window || !window->get_hwnd()) return 0;
  fuzz_bytes in{data, std::min<size_t>(size, 2048)};
  while (in.more()) {
    switch (in.small(8)) {
      case 0: case 1: case 2: winapi_testing::ime_compose(ime_fuzz_composition(in)); break;
      case 3: {
        std::u16string result;
        for (int i = in.small(12); i > 0; --i) result.push_back(char16_t(in.half()));
        winapi_testing::ime_commit(result);
        break;
      }
      case 4: winapi_testing::ime_cancel(); break;
      case 5: SendMessageW(window->get_hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.small(200), in.small(100))); break;
      case 6: winapi_testing::ime_set_context(window->get_hwnd(), in.small(2) == 0); break;
      case 7: winapi_testing::set_keyboard_layout(HKL(ime_fuzz_layouts[in.small(4)])); break;
    }
    ime_fuzz_pump();
  }
  winapi_testing::ime_cancel();
  ime_fuzz_pump();
  return 0;
}
