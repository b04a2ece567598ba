// The central dispatcher as one table: each message with its parameters, the window operations
// it calls (with their arguments) and the result and handled flag it answers.
#include <string>

#include "api/key_codes.h"
#include "platform/windows/dispatcher.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Hands messages straight to dispatch_window_message and compares what comes back with a table. A
// recording window attached to a plain native window turns its overridden calls into text, and
// each row expects that text, the result and the handled flag. The native window's own procedure
// goes to DefWindowProcW, so messages the system sends it do not disturb the record. A second test
// asks a window that has no view attached and expects the message to be left alone.
class CentralDispatcher : public WindowFixture {
public:
  using WindowFixture::make_plain_window;
};

// The overrides write down their arguments instead of acting, and their fixed return values show
// in the table: on_activate answers false and its rows expect handled 0, while key and mouse calls
// answer true and their rows expect 1.
class recording_window : public d2d::window {
public:
  using d2d::window::window;
  void on_size(gool::size s) override { note("size " + std::to_string(s.width) + "x" + std::to_string(s.height)); }
  bool on_activate(int kind) override {
    note("activate " + std::to_string(kind));
    return false;
  }
  // Silent, so that a repaint request cannot add text to the calls a row expects.
  void update_rect(const gool::rect&) override {}
  void on_move() override { note("move"); }
  using d2d::window::on_replacement_end;
  using d2d::window::on_replacement_start;
  // The using declarations above keep other overloads of these two names visible, which the
  // overrides would otherwise hide.
  void on_replacement_start() override { note("replacement start"); }
  void on_replacement_end() override { note("replacement end"); }
  bool on_window_key(int kind, uint32_t code, uint32_t state, int platform) override {
    note("key " + std::to_string(kind) + " " + std::to_string(code) + " " + std::to_string(state) + " " +
         std::to_string(platform));
    return true;
  }
  bool on_window_mouse(int kind, uint32_t buttons, uint32_t, gool::point at, int device) override {
    // Buttons are printed in hex because wheel rows pack the delta there: a vertical delta of -120
    // is expected in the low half as 0000FF88, and a horizontal delta of +120 in the high half
    // with its sign turned, as FF880000.
    char text[96];
    std::snprintf(text, sizeof text, "mouse %d %08X %d,%d %d", kind, buttons, at.x, at.y, device);
    note(text);
    return true;
  }
  bool on_sizing(int edge, RECT& r) override {
    note("sizing " + std::to_string(edge));
    // Changes the rectangle so the test can see the edit arrive in the caller's RECT: it starts
    // with left 0, so right must end as 123.
    r.right = r.left + 123;
    return true;
  }
  bool on_close_request(html::element*, int reason) override {
    note("close " + std::to_string(reason));
    return accept_close;
  }
  int get_window_controls_mode() const override { return controls_mode; }
  void set_os_cursor(gool::cursor*) override { note("cursor"); }
  bool on_tray_icon_click(gool::point, int button, int count) override {
    note("tray " + std::to_string(button) + " " + std::to_string(count));
    return true;
  }
  // Joins calls with a semicolon, so an unexpected second call or a changed order fails the
  // comparison too.
  void note(const std::string& s) { calls += calls.empty() ? s : "; " + s; }
  std::string calls;
  bool accept_close = false;
  int controls_mode = 0;
};

LRESULT CALLBACK dispatcher_plain_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// The rows count on this window lying at 100,100 with a client area of 200 by 100: a wheel at
// screen 110,120 is expected at client 10,20, and a maximise without a size is expected as
// 200x100.
HWND dispatcher_plain_window() {
  return CentralDispatcher::make_plain_window(u"velko-dispatcher-plain", dispatcher_plain_proc, WS_POPUP | WS_VISIBLE);
}

// One message and its exact outcome; controls_mode comes last with a default, so only the custom
// frame rows need to name it.
struct dispatcher_case {
  const char* name;
  UINT message;  // 0xC000 + n: the n-th registered message (0 whois, 1 idle, 2 tray)
  WPARAM wparam;
  LPARAM lparam;
  const char* calls;
  LRESULT result;
  int handled;
  int controls_mode = 0;
};

// Registered message numbers are known only at run time, so the table holds placeholders that are
// swapped here; other numbers pass through unchanged.
UINT dispatcher_message_of(UINT m) {
  if (m == 0xC000) return messages().whois;
  if (m == 0xC002) return messages().tray_callback;
  return m;
}

TEST_F(CentralDispatcher, AnswersEachMessageAsTheTableSays) {
  // The expected codes come from the engine's own translation, so the table does not fix their
  // values; the last number of a key note is the untranslated key, 65 for A and 121 for F10.
  const uint32_t a_key = uint32_t(engine_api::engine_key_code('A'));
  const uint32_t f10 = uint32_t(engine_api::engine_key_code(VK_F10));
  const std::string alt_a = "key 0 " + std::to_string(a_key) + " 4 65";
  // Windows sends F10 as a system key even without Alt, so its state is expected as 0 where the A
  // key has 4.
  const std::string plain_f10 = "key 0 " + std::to_string(f10) + " 0 121";
  const dispatcher_case cases[] = {
      {"minimised", WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0), "size 0x0", 0, 0},
      {"maximised without size", WM_SIZE, SIZE_MAXIMIZED, 0, "size 200x100", 0, 0},
      {"restored", WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20), "size 30x20", 0, 0},
      {"other size kind", WM_SIZE, 3, MAKELPARAM(30, 20), "", 0, 0},
      {"active while minimised", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, "activate 0", 0, 0},
      {"active", WM_ACTIVATE, WA_ACTIVE, 0, "activate 1", 0, 0},
      {"click active", WM_ACTIVATE, WA_CLICKACTIVE, 0, "activate 2", 0, 0},
      {"moved", WM_MOVE, 0, MAKELPARAM(5, 6), "move", 0, 0},
      {"sizing loop begins", WM_ENTERSIZEMOVE, 0, 0, "replacement start", 0, 0},
      {"sizing loop ends", WM_EXITSIZEMOVE, 0, 0, "replacement end", 0, 0},
      {"cursor without a window cursor", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), "", 1, 0},
      {"erase", WM_ERASEBKGND, 0, 0, "", 1, 1},
      {"dialog code", WM_GETDLGCODE, 0, 0, "", DLGC_WANTTAB | DLGC_WANTALLKEYS, 1},
      {"refused close", WM_CLOSE, 0, 0, "close 0", 0, 1},
      {"system key", WM_SYSKEYDOWN, 'A', 0, alt_a.c_str(), 0, 1},
      {"F10", WM_SYSKEYDOWN, VK_F10, 0, plain_f10.c_str(), 0, 1},
      {"key without a code", WM_KEYDOWN, 0xFF, 0, "", 0, 0},
      {"unicode char", WM_CHAR, 0x263A, 0, "key 2 9786 0 -1", 0, 1},
      {"extra button 2", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), MAKELPARAM(5, 6), "mouse 4 00000010 5,6 4", 0, 1},
      {"extra button 1 up", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), MAKELPARAM(5, 6), "mouse 3 00000008 5,6 4", 0, 1},
      {"move with both buttons", WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, MAKELPARAM(-3, 4),
       "mouse 2 00000003 -3,4 4", 0, 1},
      {"horizontal wheel", WM_MOUSEHWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(110, 120), "mouse 6 FF880000 10,20 4", 0, 1},
      {"vertical wheel", WM_MOUSEWHEEL, MAKEWPARAM(0, uint16_t(-120)), MAKELPARAM(110, 120),
       "mouse 6 0000FF88 10,20 4", 0, 1},
      {"sizing bottom right", WM_SIZING, WMSZ_BOTTOMRIGHT, 0, "sizing 3", 1, 1},
      {"sizing unknown edge", WM_SIZING, 42, 0, "sizing 0", 1, 1},
      {"sizing border of a custom frame", WM_NCLBUTTONDOWN, HTLEFT, MAKELPARAM(150, 150), "", 0, 0, 1},
      {"caption of a custom frame", WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(150, 150), "mouse 4 00000001 50,50 4", 0,
       1, 1},
      {"non-client without a custom frame", WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(150, 150), "", 0, 0},
      {"whois without an answer slot", 0xC000, 0, 0, "", 175, 1},
      {"tray move", 0xC002, 0, WM_MOUSEMOVE, "", 0, 0},
      {"tray double click", 0xC002, 0, WM_RBUTTONDBLCLK, "tray 2 5", 0, 1},
      {"unknown", WM_APP + 7, 0, 0, "", 0, 0},
  };
  HWND hwnd = dispatcher_plain_window();
  windows.push_back(hwnd);
  html::window_params params;
  tool::handle<recording_window> w(new recording_window(params));
  // The dispatcher finds the recorder through this attachment, so it has to be in place before the
  // first row.
  w->set_hwnd(hwnd);
  for (const dispatcher_case& c : cases) {
    w->calls.clear();
    // Rows share one window, so the size and mode left by the previous row are reset before each
    // dispatch.
    w->client_size = {};
    w->controls_mode = c.controls_mode;
    RECT sizing{0, 0, 10, 10};
    // WM_SIZING carries a pointer to a RECT and WM_SETCURSOR a window handle; neither exists when
    // the table is written, so both are put in here.
    LPARAM lparam = c.message == WM_SIZING ? reinterpret_cast<LPARAM>(&sizing) : c.lparam;
    WPARAM wparam = c.message == WM_SETCURSOR ? reinterpret_cast<WPARAM>(hwnd) : c.wparam;
    // Starts at -1, which no row expects, so a dispatcher that leaves the flag unset fails.
    int handled = -1;
    LRESULT result = dispatch_window_message(hwnd, dispatcher_message_of(c.message), wparam, lparam, &handled);
    EXPECT_EQ(w->calls, c.calls) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(handled, c.handled) << c.name;
    if (c.message == WM_SIZING) { EXPECT_EQ(sizing.right, 123) << c.name; }
  }
  // Detaches the native window before the local handle lets go of the recorder.
  w->set_hwnd(nullptr);
}

TEST_F(CentralDispatcher, MessageBeforeTheViewIsLeftToTheDefault) {
  HWND hwnd = dispatcher_plain_window();
  windows.push_back(hwnd);
  int handled = -1;
  // With a view attached the same question is answered with 175 and handled 1; here 0 and 0 tell
  // the caller to go on to default handling.
  EXPECT_EQ(dispatch_window_message(hwnd, messages().whois, 0, 0, &handled), 0);
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(SendMessageW(hwnd, messages().whois, 0, 0), 0);
}

}  // namespace
}  // namespace mswin::testing
