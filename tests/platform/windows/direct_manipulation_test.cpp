// Touch and touchpad gestures in engine windows through DirectManipulation: a touch down is a
// press, the first moving contact starts a gesture, a second finger adds a contact without a
// second start, pans scroll the list under the finger and the next pan starts from 0, a pinch
// from 1.0 to 1.2 and 1.5 gives zoom factors 1.2 and 1.3, a touchpad starts by its hit test
// (its contact has no down);
// with the engine option off, or once the window is gone, nothing reaches the view.
#include <cmath>
#include <string>
#include <vector>

#include "api/engine_options.h"
#include "html/view/event_gesture.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

using html::event_gesture;

// Notes each gesture record the view's own handler sees in the sinking pass: "code:kind"
// with the movement of pans and the zoom of pinches; a start may accept zooming.
class gesture_window : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  bool on_gesture(html::view* v, html::element* e, html::event& ev) override {
    auto& g = static_cast<event_gesture&>(ev);
    if (g.code & html::event::sinking) {
      std::string n = std::to_string(g.gesture_kind) + ":" + std::to_string(g.device_kind);
      char text[48] = "";
      if (g.gesture_kind == event_gesture::gesture_pan) snprintf(text, sizeof text, "(%g,%g)", g.delta.x, g.delta.y);
      if (g.gesture_kind == event_gesture::gesture_pinch) snprintf(text, sizeof text, "(%.2f)", g.zoom);
      notes.push_back(n + text);
      if (g.gesture_kind == event_gesture::gesture_start && accept_zoom) g.accepted |= event_gesture::accepts_zoom;
    }
    return d2d::frame_window::on_gesture(v, e, ev);
  }
  std::string take() {
    std::string all;
    for (const std::string& n : notes) all += (all.empty() ? "" : " ") + n;
    notes.clear();
    return all;
  }
  std::vector<std::string> notes;
  bool accept_zoom = false;
};

class DirectManipulationWindows : public WindowFixture {
protected:
  void TearDown() override {
    w.reset();
    engine_api::store_engine_option(engine_api::option::direct_manipulation, 1);
    WindowFixture::TearDown();
  }
  void open() {
    w = make_frame<gesture_window>(300, 200);
    ASSERT_TRUE(w->get_hwnd());
    // Contacts go to the window under them.
    ShowWindow(w->get_hwnd(), SW_SHOWNORMAL);
    ASSERT_TRUE(w->load_url(
        "data:text/html,<html style='margin:0'><body style='margin:0'>"
        "<div id=list style='width:200px;height:100px;overflow:auto'><div style='height:400px'>items</div></div>"
        "</body></html>"));
    pump();
    list = w->get_document()->find_by_id(tool::wchars(u"list", 4));
    ASSERT_TRUE(list);
    POINT origin{0, 0};
    ClientToScreen(w->get_hwnd(), &origin);
    screen = origin;
    // The pointer rests on the list: gestures go to what is under it.
    winapi_testing::mouse_move({screen.x + 50, screen.y + 50});
    pump();
  }
  // A contact step at a client point, dispatched at once.
  void touch(UINT32 id, int x, int y, winapi_testing::contact what, POINTER_INPUT_TYPE type = PT_TOUCH) {
    winapi_testing::touch(id, {screen.x + x, screen.y + y}, what, type);
    pump();
  }
  int list_scroll() { return list->get_scroll_position(w.ptr()).y; }

  tool::handle<gesture_window> w;
  html::element* list = nullptr;
  POINT screen{};
};

using contact = winapi_testing::contact;

TEST_F(DirectManipulationWindows, OneFingerPansTheListAndTheNextPanStartsFromZero) {
  open();
  touch(1, 50, 50, contact::down);
  EXPECT_EQ(w->take(), "2:2") << "a touch down is a press";
  touch(1, 50, 50, contact::moves);
  EXPECT_EQ(w->take(), "0:2") << "the first contact starts the gesture";
  touch(1, 50, 20, contact::moves);
  EXPECT_EQ(w->take(), "3:2(0,-30)");
  EXPECT_EQ(list_scroll(), 30) << "the content follows the finger";
  touch(1, 50, 20, contact::up);
  std::string ending = w->take();
  EXPECT_NE(ending.find("1:2"), std::string::npos) << ending;
  // The viewport went back to the identity: the next pan counts from there.
  touch(2, 50, 50, contact::down);
  touch(2, 50, 50, contact::moves);
  touch(2, 50, 40, contact::moves);
  EXPECT_EQ(w->take(), "2:2 0:2 3:2(0,-10)");
  touch(2, 50, 40, contact::up);
  EXPECT_TRUE(w->dm.contacts.empty());
}

TEST_F(DirectManipulationWindows, ASecondFingerStartsNothingAndTwoFingersPinch) {
  open();
  w->accept_zoom = true;
  touch(3, 50, 50, contact::down);
  touch(4, 150, 50, contact::down);
  touch(3, 50, 50, contact::moves);
  touch(4, 150, 50, contact::moves);
  EXPECT_EQ(w->take(), "2:2 2:2 0:2") << "one start for both fingers";
  EXPECT_EQ(w->dm.contacts, (std::vector<uint32_t>{3, 4}));
  touch(4, 170, 50, contact::moves);
  touch(4, 200, 50, contact::moves);
  std::string pinches;
  for (const std::string& n : w->notes)
    if (n.rfind("5:", 0) == 0) pinches += n + " ";
  EXPECT_EQ(pinches, "5:2(1.20) 5:2(1.30) ");
  touch(3, 50, 50, contact::up);
  touch(4, 200, 50, contact::up);
  EXPECT_TRUE(w->dm.contacts.empty());
}

TEST_F(DirectManipulationWindows, ATouchpadStartsByItsHitTest) {
  open();
  touch(5, 50, 50, contact::down, PT_TOUCHPAD);
  touch(5, 50, 30, contact::moves, PT_TOUCHPAD);
  std::string got = w->take();
  EXPECT_EQ(got.substr(0, 3), "0:5") << got;
  EXPECT_NE(got.find("3:5(0,-20)"), std::string::npos) << got;
  touch(5, 50, 30, contact::up, PT_TOUCHPAD);
}

TEST_F(DirectManipulationWindows, OffOrGoneNothingReachesTheView) {
  engine_api::store_engine_option(engine_api::option::direct_manipulation, 0);
  open();
  EXPECT_FALSE(w->dm.manager);
  EXPECT_FALSE(w->dm.pan_viewport);
  touch(6, 50, 50, contact::down);
  touch(6, 50, 50, contact::moves);
  touch(6, 50, 20, contact::moves);
  touch(6, 50, 20, contact::up);
  EXPECT_EQ(w->take(), "");
  EXPECT_EQ(list_scroll(), 0);
  engine_api::store_engine_option(engine_api::option::direct_manipulation, 1);
  tool::handle<gesture_window> first = w;
  open();
  ASSERT_TRUE(w->dm.pan_viewport && w->dm.zoom_viewport);
  // A contact running when its window goes tells nobody.
  touch(7, 50, 50, contact::down);
  touch(7, 50, 50, contact::moves);
  w->take();
  DestroyWindow(w->get_hwnd());
  EXPECT_FALSE(w->dm.pan_viewport || w->dm.zoom_viewport || w->dm.manager);
  touch(7, 50, 20, contact::moves);
  touch(7, 50, 20, contact::up);
  EXPECT_EQ(w->take(), "");
  EXPECT_EQ(first->take(), "");
}

}  // namespace
}  // namespace mswin::testing
