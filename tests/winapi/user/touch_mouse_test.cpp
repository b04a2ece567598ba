// The mouse made of touch: a touch screen's primary contact whose pointer messages the window
// leaves to DefWindowProc presses, moves and lets go the left button, with the pen-and-touch
// signature; one the window takes as touch, or a DirectManipulation viewport takes on its first
// move, makes no mouse; nor do other contacts and the touchpad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directmanipulation.h"
#include "winapi/user/window_fixture.h"
#include "winapi_testing.h"

using namespace window_test;

namespace {

using winapi_testing::contact;

class TouchMouse : public WindowTest {
 protected:
  // The base goes first, as it empties the queue and resets the input. A popup without border has
  // its client origin at its corner, so screen point 150,150 is client point 50,50.
  void SetUp() override {
    WindowTest::SetUp();
    hwnd = make_window(WS_POPUP | WS_VISIBLE, {100, 100, 400, 300});
    pump();
    clear_log();
  }
  // The hook goes before the window does: the tests' hooks refer to locals that no longer exist
  // here, and DestroyWindow still sends messages through the window procedure.
  void TearDown() override {
    set_answer(nullptr);
    DestroyWindow(hwnd);
    WindowTest::TearDown();
  }
  // The window's mouse messages as "DOWN x,y", "MOVE x,y", "UP x,y" in client coordinates; a
  // message without the touch signature is marked "!".
  std::string mouse_story() {
    std::string story;
    for (const recorded& r : log()) {
      if (r.hwnd != hwnd) continue;
      const char* name = r.message == WM_LBUTTONDOWN ? "DOWN" : r.message == WM_MOUSEMOVE ? "MOVE" : r.message == WM_LBUTTONUP ? "UP" : nullptr;
      if (!name) continue;
      // GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a point left of or above the client area
      // would read as negative.
      story += std::string(story.empty() ? "" : " ") + name + " " + std::to_string(GET_X_LPARAM(r.lparam)) + "," +
               std::to_string(GET_Y_LPARAM(r.lparam));
    }
    return story;
  }
  HWND hwnd = nullptr;
};

TEST_F(TouchMouse, ContactsLeftToTheSystemMoveAndPressTheMouse) {
  std::vector<LPARAM> extras;
  // GetMessageExtraInfo belongs to the message being handled, so it is read in the hook; the log
  // does not keep it. Answering nullopt leaves the message to DefWindowProcW.
  set_answer([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) extras.push_back(GetMessageExtraInfo());
    return std::nullopt;
  });
  winapi_testing::touch(30, {150, 150}, contact::down);
  pump();
  EXPECT_EQ(mouse_story(), "") << "no press before the contact moves or goes up";
  winapi_testing::touch(30, {170, 160}, contact::moves);
  winapi_testing::touch(30, {180, 160}, contact::moves);
  winapi_testing::touch(30, {180, 160}, contact::up);
  pump();
  // moves that wait together are one, at the last point
  EXPECT_EQ(mouse_story(), "MOVE 50,50 DOWN 50,50 MOVE 80,60 UP 80,60");
  ASSERT_EQ(extras.size(), 2u);
  // The low byte is masked out, as it may differ between contacts; the upper 24 bits are the
  // signature that marks a mouse message made from pen or touch.
  for (LPARAM extra : extras) EXPECT_EQ(extra & LPARAM(0xFFFFFF00), LPARAM(0xFF515700)) << std::hex << extra;
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 180);
  EXPECT_EQ(cursor.y, 160);
  // The top bit of the result means the key is down, which makes the SHORT negative; 0 or more
  // means it is up.
  EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << "let go";

  clear_log();
  winapi_testing::touch(31, {120, 130}, contact::down);
  winapi_testing::touch(31, {120, 130}, contact::up);
  pump();
  EXPECT_EQ(mouse_story(), "MOVE 20,30 DOWN 20,30 UP 20,30") << "a tap clicks";
}

TEST_F(TouchMouse, ContactsTakenAsTouchOrGesturesMakeNoMouse) {
  struct {
    const char* name;
    bool window_takes_touch;
    bool viewport_takes_contact;
    POINTER_INPUT_TYPE type;
  } cases[] = {
      {"the window answers its pointer messages", true, false, PT_TOUCH},
      {"a viewport takes the contact on its first move", false, true, PT_TOUCH},
      {"a touchpad", false, false, PT_TOUCHPAD},
  };
  IDirectManipulationManager* manager = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_DirectManipulationManager, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectManipulationManager,
                             reinterpret_cast<void**>(&manager)),
            S_OK);
  IDirectManipulationViewport* viewport = nullptr;
  ASSERT_EQ(manager->CreateViewport(nullptr, hwnd, IID_IDirectManipulationViewport, reinterpret_cast<void**>(&viewport)),
            S_OK);
  viewport->ActivateConfiguration(DIRECTMANIPULATION_CONFIGURATION(0x307));
  viewport->Enable();
  for (const auto& c : cases) {
    clear_log();
    // Refers to the loop's `c`, so each round installs its own hook before it sends any touch.
    set_answer([&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
      if (message < WM_POINTERUPDATE || message > DM_POINTERHITTEST) return std::nullopt;
      // The contact is handed over while its update is being handled, before DefWindowProcW sees
      // the message and could make a mouse press of it.
      if (c.viewport_takes_contact && message == WM_POINTERUPDATE) viewport->SetContact(GET_POINTERID_WPARAM(wparam));
      if (c.window_takes_touch) return 0;
      return std::nullopt;
    });
    winapi_testing::touch(40, {150, 150}, contact::down, c.type);
    // Each step is pumped by itself, so the viewport has the contact before the release is even
    // queued.
    pump();
    winapi_testing::touch(40, {190, 170}, contact::moves, c.type);
    pump();
    winapi_testing::touch(40, {190, 170}, contact::up, c.type);
    pump();
    EXPECT_EQ(mouse_story(), "") << c.name;
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << c.name;
  }
  // Removed before the viewport is released, since the hook still refers to it.
  set_answer(nullptr);
  viewport->Abandon();
  viewport->Release();
  manager->Release();

  clear_log();
  // Contact 41 goes down first and stays down, which makes it the primary one. It does not move,
  // so it makes no mouse messages either while 42 moves and lifts.
  winapi_testing::touch(41, {150, 150}, contact::down);
  winapi_testing::touch(42, {200, 150}, contact::down);
  winapi_testing::touch(42, {210, 150}, contact::moves);
  winapi_testing::touch(42, {210, 150}, contact::up);
  pump();
  EXPECT_EQ(mouse_story(), "") << "the second contact is not the primary one";
  // Lifted only after the check: a primary contact that goes down and up in place is a tap and
  // would click.
  winapi_testing::touch(41, {150, 150}, contact::up);
  pump();
}

}  // namespace
