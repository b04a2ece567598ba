// Native popup windows of a frame on the null display: the class and animation chosen from the
// element's style, no activation, the element painted in the popup, clicks around and inside
// popups, closing when another window comes in front, the menu-loop mark, the wheel, the
// window's answers and the thread's hook, tooltips after the pointer rests on either monitor,
// placement on the 144 DPI monitor, and a disabled popup element's window.
#include <string>
#include <thread>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/view/event_mouse.h"
#include "platform/windows/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// A frame that remembers the last mouse input its view got.
class recording_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // Only kinds 4 and 6 are kept, the ones the tests expect after a click and after a wheel turn,
  // so other input in between does not overwrite them. Everything still goes to the base class,
  // whose answer is returned, so the frame behaves as usual.
  bool on_window_mouse(int kind, uint32_t buttons, uint32_t key_state, gool::point at, int device) override {
    if (kind == 4 || kind == 6) last_input = {kind, at};
    return d2d::frame_window::on_window_mouse(kind, buttons, key_state, at, device);
  }
  struct input {
    int kind = 0;
    gool::point at{};
  } last_input;
};

// Answers the popup's hit test with a code of its own, and notes the names of the behavior
// events posted to its element (once, while bubbling).
class popup_frame_answer : public html::ctl {
public:
  // The behaviors below that handle only on_event subscribe with 0x100 alone; 0x1 is added here
  // because this one also answers on_mouse.
  explicit popup_frame_answer(int code) : code(code) { subscriptions = 0x1 | 0x100; }
  bool on_mouse(html::view*, html::element*, html::event& e) override {
    // Only the low 12 bits are compared, so flags carried above them do not hide a hit test. The
    // answer travels in the event's data, and returning true marks the event as handled; any other
    // mouse event is left alone.
    if ((e.get_code() & 0xFFF) != html::event_mouse::type_hit_test) return false;
    e.set_data(tool::value::make_int(code));
    return true;
  }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (e.is_sinking()) return false;
    tool::ustring name = e.get_event_name(), value = e.get_data().to_string();
    // Each entry is the event's name and its data joined by a colon, such as
    // "replacementstart:move". Returning false leaves the event to other handlers, so noting it
    // changes nothing.
    names.push_back(std::u16string(name.c_str()) + u":" + std::u16string(value.c_str()));
    return false;
  }
  int code;
  std::vector<std::u16string> names;
};

// Offers the menu for the "contextmenu" record, as an element's context-menu style does.
class menu_offer : public html::ctl {
public:
  explicit menu_offer(html::element* m) : menu(m) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // The event is taken only while bubbling and only when its low byte is 0x10. The menu goes
    // back to the view as the event's source, and true says that it was handled.
    if (e.is_sinking() || (e.get_code() & 0xFF) != 0x10) return false;
    e.set_source(menu);
    return true;
  }
  // A plain pointer that is not owned: the element has to stay in its document for as long as this
  // behavior may be asked.
  html::element* menu;
};

// Destroys a window when its element's popup is being dismissed.
class destroys_window : public html::ctl {
public:
  explicit destroys_window(HWND target) : target(target) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (!e.is_sinking() && (e.get_code() & 0xFF) == 19 && target) {
      // The target is cleared before the window is destroyed, because destroying it can dismiss
      // more popups and lead back here; a second entry then finds null and does nothing.
      HWND t = target;
      target = nullptr;
      DestroyWindow(t);
    }
    return false;
  }
  // Null once the window has been destroyed, so the behavior acts at most once.
  HWND target;
};

// Shares the steps of most tests below: load a page in a shown frame, look up elements by id, open
// a popup and get its window. Helpers that return a value report failures with EXPECT, since
// ASSERT works only in functions returning void, so callers check the handles they get.
class PopupWindows : public WindowFixture {
protected:
  // Simulated input and the forced TLS failure are undone before the base class tears down its
  // part. A test that stops at a failed ASSERT skips its own resets, and they must not reach the
  // windows being destroyed or the next test.
  void TearDown() override {
    winapi_testing::reset_input();
    winapi_testing::fail_tls_set_value(0);
    WindowFixture::TearDown();
  }
  // A shown frame (client area at 50, 40) with the body's markup loaded.
  tool::handle<recording_frame> showing(const std::string& body) {
    tool::handle<recording_frame> w = make_frame<recording_frame>(300, 200);
    EXPECT_TRUE(w->get_hwnd());
    // Without a window there is nothing to show or load; the failure is already recorded, and the
    // frame is returned as it is.
    if (!w->get_hwnd()) return w;
    ShowWindow(w->get_hwnd(), SW_SHOW);
    std::string url = "data:text/html,<html style='margin:0;background:white'><body style='margin:0'>" + body + "</body></html>";
    EXPECT_TRUE(w->load_url(url.c_str()));
    pump();
    return w;
  }
  static html::element* by_id(html::view* v, const char16_t* id) {
    // The id comes as a pointer, so its length has to be counted for the slice that the lookup
    // takes.
    return v->get_document()->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  }
  // Gives null when the view has no popup for the element, which lets callers check with a plain
  // ASSERT_TRUE that it is open.
  static HWND popup_window_of(html::view* v, html::element* e) {
    html::popup* p = v->find_popup(e);
    return p ? p->get_hwnd() : nullptr;
  }
  // Opens p with placement code 2 and lets pending messages run before the window is looked up, so
  // a popup that closed again at once shows up as null. The kind decides how the popup reacts when
  // other windows come in front; 2 is the ordinary case here and 1 a tooltip.
  static HWND show(html::view* v, html::element* p, html::element* anchor, uint8_t kind = 2) {
    html::popup_placement r;
    r.kind = kind;
    r.code = 2;
    EXPECT_TRUE(v->show_popup(p, anchor, r));
    pump();
    return popup_window_of(v, p);
  }
  // Whether a lies above b among their siblings.
  static bool is_above(HWND a, HWND b) {
    // GW_HWNDNEXT steps down the Z order, so b is found only if it lies below a. The answer is
    // false both when b is higher and when the two are not siblings.
    for (HWND x = GetWindow(a, GW_HWNDNEXT); x; x = GetWindow(x, GW_HWNDNEXT))
      if (x == b) return true;
    return false;
  }
  // Turns an offset from the window's top left corner into screen coordinates, which is what the
  // simulated mouse and the hit test messages take.
  static POINT inside(HWND hwnd, int dx, int dy) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return {r.left + dx, r.top + dy};
  }
};

// Placed first in the body, the anchor fills the client area's corner: 50 to 100 across and 40 to
// 60 down on the screen at 96 DPI.
const char* const popup_anchor = "<div id=a style='width:50px;height:20px'></div>";

TEST_F(PopupWindows, ClassAndAnimationFollowTheElementsStyle) {
  // Rounded corners, a shadow, a translucent background and a dashed border each call for the
  // transparent class, and those rows expect no window animation. A plain rectangle, even with a
  // solid border, keeps the ordinary class and animates by its type, unless the duration is 0 or
  // -1. The window-system background with opacity 0.5 also keeps the ordinary class, and blends
  // in.
  struct {
    const char* style;
    int32_t type, duration;
    const char16_t* class_name;
    DWORD animation;  // 0: shown at once
  } cases[] = {
      {"background:rgb(255,0,0)", 3, 100, popup_class_name, AW_SLIDE | AW_VER_POSITIVE},
      {"background:rgb(255,0,0)", 4, 100, popup_class_name, AW_VER_POSITIVE},
      {"background:rgb(255,0,0)", 1, 0, popup_class_name, 0},
      {"background:rgb(255,0,0)", 1, -1, popup_class_name, 0},
      {"background:rgb(255,0,0);border-top-left-radius:4px", 1, 100, transparent_popup_class_name, 0},
      {"background:rgb(255,0,0);box-shadow:2px 2px 4px black", 2, 100, transparent_popup_class_name, 0},
      {"background:rgba(255,0,0,0.5)", 2, 100, transparent_popup_class_name, 0},
      {"background:rgb(255,0,0);border:1px solid black", 2, 100, popup_class_name, AW_CENTER},
      {"background:rgb(255,0,0);border:1px dashed black", 2, 100, transparent_popup_class_name, 0},
      {"background:window-system-background;opacity:0.5", 1, 100, popup_class_name, AW_BLEND},
  };
  std::string body = popup_anchor;
  for (size_t i = 0; i < std::size(cases); ++i)
    body += "<div id=p" + std::to_string(i) + " style='position:popup;width:80px;height:30px;" + cases[i].style + "'></div>";
  auto w = showing(body);
  html::element* a = by_id(w.ptr(), u"a");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    // Builds "p0" to "p9" with a single digit, which is enough for the ten rows. An eleventh row
    // would be looked up as "p:" while the markup calls it "p10", so longer tables need another
    // way to form the id.
    std::u16string id = u"p" + std::u16string(1, char16_t(u'0' + i));
    html::element* p = by_id(w.ptr(), id.c_str());
    ASSERT_TRUE(p) << c.style;
    // The recorded calls pile up across rows, so they are cleared before each popup; the count
    // checked below is then this popup's alone.
    winapi_testing::clear_window_animations();
    html::popup_placement r;
    r.code = 2;
    r.animation_type = c.type;
    r.duration = c.duration;
    // Heading and axis start at 0 in each row, so the directions in the expected flags depend only
    // on the animation type.
    r.heading = 0;
    r.axis = 0;
    ASSERT_TRUE(w->show_popup(p, a, r)) << c.style;
    HWND hwnd = popup_window_of(w.ptr(), p);
    ASSERT_TRUE(hwnd) << c.style;
    char16_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    EXPECT_EQ(std::u16string(name), std::u16string(c.class_name)) << c.style;
    LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE) << c.style;
    EXPECT_TRUE(ex & WS_EX_TOPMOST) << c.style;
    // This compares addresses, not text. It works because the table holds the very constant that
    // is named here; a copy of the same string would not match.
    EXPECT_EQ((ex & WS_EX_LAYERED) != 0, c.class_name == transparent_popup_class_name) << c.style;
    EXPECT_TRUE(IsWindowVisible(hwnd)) << c.style;
    auto calls = winapi_testing::window_animations();
    // A row with flags expects exactly one call, carrying the row's duration as its time; a row
    // with 0 expects none, though the window must be visible either way.
    if (c.animation) {
      ASSERT_EQ(calls.size(), 1u) << c.style;
      EXPECT_EQ(calls[0].flags, c.animation) << c.style;
      EXPECT_EQ(calls[0].time, DWORD(c.duration)) << c.style;
    } else {
      EXPECT_TRUE(calls.empty()) << c.style;
    }
    EXPECT_TRUE(w->close_popup(p, false)) << c.style;
    // No messages are pumped in between: closing without delay has to destroy the window before
    // close_popup returns.
    EXPECT_FALSE(IsWindow(hwnd)) << c.style;
  }
}

TEST_F(PopupWindows, APopupPaintsItsElementAndNeverTakesTheActivation) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:30px;background:rgb(255,0,0);"
                   "border:5px solid rgb(0,0,255)'></div>");
  HWND owner = w->get_hwnd();
  // The frame is made the active window first, so that the checks after showing and after clicking
  // can tell whether the popup took the activation away.
  SetForegroundWindow(owner);
  HWND hwnd = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"));
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(GetActiveWindow(), owner);
  RECT r{};
  GetWindowRect(hwnd, &r);
  // The window covers the border box: 80 + 2 * 5 = 90 wide and 30 + 2 * 5 = 40 high.
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(r.bottom - r.top, 40);
  // UpdateWindow sends the paint message at once for the invalidated area, so the image read next
  // holds finished pixels and does not depend on the message queue.
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  winapi_testing::window_pixels image = winapi_testing::backing_image(hwnd);
  ASSERT_EQ(image.width, 90);
  // The centre shows the red background. The points (2, 2) and (87, 37) lie within the 5 pixel
  // border at opposite corners, so a picture that is shifted or cut off would fail one of them.
  EXPECT_EQ(image.at(45, 20), 0xFFFF0000u);
  EXPECT_EQ(image.at(2, 2), 0xFF0000FFu);
  EXPECT_EQ(image.at(87, 37), 0xFF0000FFu);
  winapi_testing::click(inside(hwnd, 45, 20));
  pump();
  EXPECT_EQ(GetActiveWindow(), owner) << "a click on a popup leaves the activation where it was";
  EXPECT_TRUE(IsWindow(hwnd));
}

TEST_F(PopupWindows, AClickInsideClosesOnlyThePopupsAnchoredInsideAndReachesTheOwner) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:60px;background:rgb(255,0,0)'>"
                   "<div id=pa style='width:10px;height:10px'></div></div>"
                   "<div id=q style='position:popup;width:30px;height:20px;background:rgb(0,255,0)'></div>");
  HWND p = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"));
  // q is anchored to pa, an element inside p's popup, which makes it a popup nested in p. Opening
  // it must not close p.
  HWND q = show(w.ptr(), by_id(w.ptr(), u"q"), by_id(w.ptr(), u"pa"));
  ASSERT_TRUE(p && q);
  ASSERT_TRUE(IsWindow(p)) << "the inner popup keeps the one it is anchored in";
  // The point is near the far corner of p's 80 x 60 window, away from pa and the popup anchored to
  // it. The WindowFromPoint check makes sure that q does not cover it, otherwise the click would
  // test the wrong window.
  POINT at = inside(p, 75, 55);
  ASSERT_EQ(WindowFromPoint(at), p);
  winapi_testing::click(at);
  pump();
  EXPECT_FALSE(IsWindow(q));
  EXPECT_TRUE(IsWindow(p));
  EXPECT_EQ(w->last_input.kind, 4);
  // The client area starts at (50, 40) on the screen, so taking that off turns the screen point
  // into the owner's coordinates, although the click landed on another window.
  EXPECT_EQ(w->last_input.at, (gool::point{at.x - 50, at.y - 40})) << "the owner gets the click at the mapped point";
  // Outside every popup, in the owner's client area.
  winapi_testing::click({50 + 290, 40 + 190});
  pump();
  EXPECT_FALSE(IsWindow(p));
  EXPECT_TRUE(w->popups.is_empty());
}

// The disabled state of the element shown in a popup reaches the popup's window, both ways;
// the states of its anchor and of its content do not.
TEST_F(PopupWindows, ThePopupElementsDisabledStateReachesItsWindow) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:60px;background:rgb(255,0,0)'>"
                   "<div id=pa style='width:10px;height:10px'></div></div>");
  HWND popup = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"));
  ASSERT_TRUE(popup);
  // Every disabling step is undone by the next one, so each pair starts with everything enabled.
  // The anchor and the content come first: if either of them reached the window, its own row would
  // fail rather than the popup element's.
  struct {
    const char* name;
    const char16_t* id;
    bool disable;
    bool window_enabled;
  } steps[] = {
      {"anchor disabled", u"a", true, true},         {"anchor enabled", u"a", false, true},
      {"content disabled", u"pa", true, true},       {"content enabled", u"pa", false, true},
      {"popup element disabled", u"p", true, false}, {"popup element enabled", u"p", false, true},
  };
  for (const auto& s : steps) {
    html::element* e = by_id(w.ptr(), s.id);
    if (s.disable)
      e->set_state(w.ptr(), html::state::disabled);
    else
      e->clear_state(w.ptr(), html::state::disabled);
    // The window is checked only after pending messages have run, so a state change passed on by a
    // message counts as well.
    pump();
    ASSERT_TRUE(IsWindow(popup)) << s.name;
    EXPECT_EQ(IsWindowEnabled(popup) != FALSE, s.window_enabled) << s.name;
  }
}

TEST_F(PopupWindows, AnotherWindowInFrontClosesPopupsButNotToolWindows) {
  enum class front { other_application, our_other_window, owner_again };
  // A popup of kind 2 goes at once when another application comes in front, but only after a short
  // timer when it is another window of this program. Kind 3 outlives both, and putting the owner
  // in front again closes nothing.
  struct {
    front change;
    uint8_t kind;
    bool closed_at_once, closed_after_timer;
  } cases[] = {
      {front::other_application, 2, true, true},
      {front::other_application, 3, false, false},
      {front::our_other_window, 2, false, true},
      {front::our_other_window, 3, false, false},
      {front::owner_again, 2, false, false},
  };
  for (const auto& c : cases) {
    auto w = showing(std::string(popup_anchor) + "<div id=p style='position:popup;width:80px;height:30px'></div>");
    SetForegroundWindow(w->get_hwnd());
    HWND hwnd = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"), c.kind);
    ASSERT_TRUE(hwnd);
    HWND other = nullptr;
    switch (c.change) {
      // Here no other window is made; the simulated system only tells this program that it is no
      // longer the active application.
      case front::other_application: winapi_testing::switch_application(false); break;
      case front::our_other_window:
        other = make_plain_window(u"popup-test-other", DefWindowProcW, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetForegroundWindow(other);
        break;
      case front::owner_again: SetForegroundWindow(w->get_hwnd()); break;
    }
    // The first check comes after 5 ms and the second after 25 ms in all. Between them the timer
    // that handles our own other window runs out, which is what tells the two closing paths apart.
    advance(5);
    EXPECT_EQ(!IsWindow(hwnd), c.closed_at_once) << int(c.change) << " kind " << int(c.kind);
    advance(20);
    EXPECT_EQ(!IsWindow(hwnd), c.closed_after_timer) << int(c.change) << " kind " << int(c.kind);
    // The application is made active again and both windows are destroyed, so the next row starts
    // with a fresh frame and no popup left over.
    winapi_testing::switch_application(true);
    if (other) DestroyWindow(other);
    DestroyWindow(w->get_hwnd());
    pump();
  }
}

TEST_F(PopupWindows, AMenuLoopHoldsPopupsOpenUntilItsPopupGoes) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:30px'></div>"
                   "<div id=q style='position:popup;width:80px;height:30px'></div>");
  html::element* q = by_id(w.ptr(), u"q");
  HWND menu = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"));
  // q has no anchor, so it is not nested in the first popup; what keeps it open below is the menu
  // loop and not a tie between the two.
  HWND other = show(w.ptr(), q, nullptr);
  ASSERT_TRUE(menu && other);
  // The message is sent straight to the popup's window, so the mark is set without running a real
  // menu. From then on close_popup refuses and returns false, even for a popup other than the one
  // that ran the loop.
  SendMessageW(menu, WM_ENTERMENULOOP, FALSE, 0);
  EXPECT_FALSE(w->close_popup(q, false));
  EXPECT_TRUE(IsWindow(other));
  // The mark is this thread's: popups of another thread still close.
  bool other_thread_in_loop = true;
  // The flag starts as true so that only a real answer from the new thread can make it false. The
  // join comes before the check, so the value is written by the time it is read.
  std::thread([&] { other_thread_in_loop = in_menu_loop(); }).join();
  EXPECT_FALSE(other_thread_in_loop);
  // The popup that ran the loop goes without WM_EXITMENULOOP: the mark goes with it.
  DestroyWindow(menu);
  EXPECT_TRUE(w->close_popup(q, false));
  EXPECT_FALSE(IsWindow(other));
}

// A click on a popup whose mode is 4 or more raises it over the others and makes it the newest;
// other popups, and tooltips of any mode, stay where they are.
TEST_F(PopupWindows, AClickRaisesPopupsOfModeFourAndAbove) {
  // Rows with modes 3 and 4 stand on either side of the limit. The last row has a mode that would
  // raise a popup of kind 2, but its kind is 1, a tooltip, so it stays below.
  struct {
    uint8_t kind;
    int32_t mode;
    bool raised;
  } cases[] = {{2, 1, false}, {2, 3, false}, {2, 4, true}, {2, 5, true}, {1, 4, false}};
  for (const auto& c : cases) {
    // The second anchor starts 150 pixels to the right, so the two 80 pixel wide popups do not
    // overlap and the click on p cannot land on q, which starts on top.
    auto w = showing("<div id=a style='width:50px;height:20px'></div>"
                     "<div id=b style='margin-left:150px;width:50px;height:20px'></div>"
                     "<div id=p style='position:popup;width:80px;height:30px'></div>"
                     "<div id=q style='position:popup;width:80px;height:30px'></div>");
    html::element* p = by_id(w.ptr(), u"p");
    html::element* q = by_id(w.ptr(), u"q");
    html::popup_placement r;
    r.kind = c.kind;
    r.code = 2;
    r.mode = c.mode;
    ASSERT_TRUE(w->show_popup(p, by_id(w.ptr(), u"a"), r));
    // show_popup writes its result back into the placement, so it is reset before the second
    // popup; otherwise q would start from values left by p.
    r = {};
    r.kind = c.kind;
    r.code = 2;
    r.mode = 2;
    ASSERT_TRUE(w->show_popup(q, by_id(w.ptr(), u"b"), r));
    pump();
    HWND hp = popup_window_of(w.ptr(), p), hq = popup_window_of(w.ptr(), q);
    ASSERT_TRUE(hp && hq);
    ASSERT_TRUE(is_above(hq, hp)) << "the newer popup starts on top";
    winapi_testing::click(inside(hp, 10, 10));
    pump();
    ASSERT_TRUE(IsWindow(hp) && IsWindow(hq)) << int(c.kind) << "/" << c.mode;
    // The order is checked twice, in the windows' Z order and in the view's own list, where the
    // last popup is the newest. Both have to agree for the later closing of popups to follow what
    // is seen.
    EXPECT_EQ(is_above(hp, hq), c.raised) << int(c.kind) << "/" << c.mode;
    EXPECT_EQ(w->popups.last()->get_root_element() == p, c.raised) << int(c.kind) << "/" << c.mode;
    DestroyWindow(w->get_hwnd());
    pump();
  }
}

// Closing the newest view's popups destroys an older view's window while the thread's hook is
// still to offer it the click: the hook holds the views it walks.
TEST_F(PopupWindows, AViewDestroyedWhileTheHookWalksIsSkippedSafely) {
  // Both frames get the same page at the same place, the newer one in front, so one click outside
  // the popups concerns both views.
  const std::string page = std::string(popup_anchor) + "<div id=p style='position:popup;width:80px;height:30px'></div>";
  auto older = showing(page);
  HWND older_popup = show(older.ptr(), by_id(older.ptr(), u"p"), by_id(older.ptr(), u"a"));
  HWND older_window = older->get_hwnd();
  auto newer = showing(page);
  HWND newer_popup = show(newer.ptr(), by_id(newer.ptr(), u"p"), by_id(newer.ptr(), u"a"));
  ASSERT_TRUE(older_popup && newer_popup);
  // The behavior sits on the newer popup's element, so dismissing that popup destroys the older
  // frame's window in the middle of the click's handling. Handles to the older windows were taken
  // before, because the view cannot be asked afterwards.
  by_id(newer.ptr(), u"p")->attach_behavior(newer.ptr(), new destroys_window(older_window));
  // Only the older window keeps its view alive now.
  older = nullptr;
  winapi_testing::click({50 + 290, 40 + 190});
  pump();
  EXPECT_FALSE(IsWindow(newer_popup));
  EXPECT_FALSE(IsWindow(older_window));
  EXPECT_FALSE(IsWindow(older_popup));
  EXPECT_TRUE(newer->popups.is_empty());
}

// A tooltip for clipped text lies over it: in line with the clipped element's content box
// (its start, or its end in rtl), and holding the whole text.
TEST_F(PopupWindows, OverflowTooltipsLieOverTheClippedText) {
  // The 40 pixel width clips each of the texts. "single" and "rtl" may not wrap and so run over
  // sideways, while "multi" wraps and runs over its 14 pixel height; that difference picks the
  // tooltip's role.
  auto w = showing("<style>div{margin-left:100px;width:40px;overflow:hidden;text-overflow:ellipsis}"
                   "#single,#rtl{white-space:nowrap} #multi{height:14px;padding:3px}</style>"
                   "<div id=single>a text much too long to fit</div>"
                   "<div id=multi>a b c d e f g h i j k l m n o p q r s</div>"
                   "<div id=rtl dir=rtl>a text much too long to fit</div>");
  struct {
    const char16_t* id;
    const char16_t* role;
    bool rtl, multi_line;
  } rows[] = {{u"single", u"overflow-tooltip", false, false}, {u"multi", u"overflow-multiline-tooltip", false, true},
              {u"rtl", u"overflow-tooltip", true, false}};
  for (const auto& c : rows) {
    html::element* e = by_id(w.ptr(), c.id);
    const std::string name(c.id, c.id + std::char_traits<char16_t>::length(c.id));
    ASSERT_TRUE(e) << name;
    // The box is on the screen, so the view's client origin is taken off to get a point for
    // show_tooltip_at. The 2 pixels added put that point inside the content rather than on its
    // edge.
    gool::rect under = e->content_box(w.ptr(), 5);
    gool::point client = w->get_client_origin();
    ASSERT_TRUE(w->show_tooltip_at({under.left - client.x + 2, under.top - client.y + 2})) << name;
    pump();
    ASSERT_EQ(w->popups.length(), 1u) << name;
    // The handle holds the tooltip's element while its attributes, text and boxes are read.
    html::element_handle tip(w->popups[0]->get_root_element());
    tool::ustring role;
    tip->attributes.try_get(html::attribute::id_role, role);
    EXPECT_EQ(std::u16string(role.c_str()), c.role);
    EXPECT_EQ(std::u16string(tip->get_text().c_str()), std::u16string(e->get_text().c_str())) << name;
    gool::rect over = tip->content_box(w.ptr(), 5);
    if (c.rtl) EXPECT_EQ(over.right, under.right) << name << ": the ends meet";
    else EXPECT_EQ(over.left, under.left) << name;
    // One line is centred on the clipped line; lines start at the clipped text's top, as wide
    // as the clipped text so that they break as its lines do, and go on below it.
    if (c.multi_line) {
      EXPECT_EQ(over.top, under.top) << name;
      EXPECT_EQ(over.width(), under.width()) << name;
      EXPECT_EQ(over.height(), e->get_min_content_height(w.ptr())) << name << ": the whole text's height";
    } else {
      // Comparing the sums of top and bottom compares the middles without halving them, so no half
      // pixel is lost to rounding.
      EXPECT_EQ(over.top + over.bottom, under.top + under.bottom) << name << ": the same middle";
    }
    RECT shown{};
    GetWindowRect(w->popups[0]->get_hwnd(), &shown);
    // The effects box takes in what is drawn outside the border box, such as a shadow. The window
    // has to match it exactly, or part of the tooltip would be cut off.
    gool::rect outer = tip->effects_box(w.ptr(), 5);
    EXPECT_EQ((gool::rect{shown.left, shown.top, shown.right, shown.bottom}), outer) << name << ": the window shows all of it";
    w->dismiss_popups();
    // The view remembers which element its tooltip belongs to. Clearing that along with the popups
    // lets the next row start as if no tooltip had been shown, and keeps the count of one true.
    w->tooltip_owner.reset();
    pump();
  }
}

TEST_F(PopupWindows, WheelSizeLimitsAndIdentityAnswerThroughTheOwner) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:30px;min-width:60px;max-height:50px;"
                   "padding:4px;border:1px solid black'></div>");
  html::element* p = by_id(w.ptr(), u"p");
  HWND hwnd = show(w.ptr(), p, by_id(w.ptr(), u"a"));
  ASSERT_TRUE(hwnd);
  POINT at = inside(hwnd, 10, 10);
  // The high word holds one wheel notch of 120. The position is in screen coordinates, as the
  // message requires, and reaches the owner less its client origin of (50, 40).
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(at.x, at.y));
  EXPECT_EQ(w->last_input.kind, 6);
  EXPECT_EQ(w->last_input.at, (gool::point{at.x - 50, at.y - 40}));
  MINMAXINFO info{};
  SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  // The element's limits are for its content, while the window's include padding and border: 2 * 4
  // + 2 * 1 = 10 more in each direction.
  EXPECT_EQ(info.ptMinTrackSize.x, p->get_min_width(w.ptr()) + 10);
  EXPECT_EQ(info.ptMaxTrackSize.y, p->get_max_height(w.ptr()) + 10);
  html::element* who = nullptr;
  // The window answers the registered message in two ways: a fixed number as the result, and its
  // element written through the pointer in LPARAM.
  EXPECT_EQ(SendMessageW(hwnd, messages().whois, 0, reinterpret_cast<LPARAM>(&who)), 175);
  EXPECT_EQ(who, p);
  // MA_NOACTIVATE leaves the activation alone but still lets the click through, unlike
  // MA_NOACTIVATEANDEAT, so the popup's content can be clicked.
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEACTIVATE, WPARAM(w->get_hwnd()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
}

TEST_F(PopupWindows, TheThreadsHookStaysUntilAWindowGoesWithNoPopupOpen) {
  auto w = showing(std::string(popup_anchor) + "<div id=p style='position:popup;width:80px;height:30px'></div>");
  html::element* p = by_id(w.ptr(), u"p");
  EXPECT_FALSE(has_popup_hook());
  ASSERT_TRUE(show(w.ptr(), p, by_id(w.ptr(), u"a")));
  EXPECT_TRUE(has_popup_hook());
  EXPECT_TRUE(w->close_popup(p, false));
  // Closing the last popup does not take the hook away; that happens later, when some window is
  // destroyed while no popup is open.
  EXPECT_TRUE(has_popup_hook());
  // A slot that cannot be cleared keeps the hook, which goes on working.
  winapi_testing::fail_tls_set_value(1);
  remove_unused_popup_hook();
  winapi_testing::fail_tls_set_value(0);
  EXPECT_TRUE(has_popup_hook());
  // With the hook kept, a new popup opens and a click far from it closes it, which shows that the
  // failed removal left the hook in working order.
  HWND hwnd = show(w.ptr(), p, by_id(w.ptr(), u"a"));
  winapi_testing::click({50 + 290, 40 + 190});
  pump();
  EXPECT_FALSE(IsWindow(hwnd));
  // Any frame will do: this one never had a popup, and w stays alive. Its destruction is the
  // moment at which the unused hook is removed.
  DestroyWindow(make_frame()->get_hwnd());
  EXPECT_FALSE(has_popup_hook());
}

TEST_F(PopupWindows, AnOwnerDestroyedWithItsPopupOpenTakesItDown) {
  auto w = showing(std::string(popup_anchor) + "<div id=p style='position:popup;width:80px;height:30px'></div>");
  HWND hwnd = show(w.ptr(), by_id(w.ptr(), u"p"), by_id(w.ptr(), u"a"));
  ASSERT_TRUE(hwnd);
  // The popup is left open on purpose, so the owner's destruction alone has to destroy it, empty
  // the view's list and let the hook go, since no popup is then open.
  DestroyWindow(w->get_hwnd());
  pump();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_TRUE(w->popups.is_empty());
  EXPECT_FALSE(has_popup_hook());
}


TEST_F(PopupWindows, TheDocumentAnswersThePopupsHitTestAndHearsOfItsMoveLoop) {
  auto w = showing(std::string(popup_anchor) +
                   "<div id=p style='position:popup;width:80px;height:60px;padding:10px;background:red'></div>");
  html::element* p = by_id(w.ptr(), u"p");
  HWND hwnd = show(w.ptr(), p, by_id(w.ptr(), u"a"));
  ASSERT_TRUE(hwnd);
  // With 10 pixels of padding the window is 100 x 80, so (50, 40) is its centre and the content
  // box runs from 10 to 90 across and 10 to 70 down.
  POINT centre = inside(hwnd, 50, 40);
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCLIENT) << "nobody answers: the default";

  // A border answer is refined by the side of the content box the point lies beyond.
  auto* border = new popup_frame_answer(HTBORDER);
  p->attach_behavior(w.ptr(), border);
  // The points cover the content box and the eight areas around it. At (95, 5) the point is right
  // of 90 and above 10, which gives the top right corner; at (50, 40) it is beyond no side, so
  // even a border answer becomes HTCLIENT.
  struct {
    int dx, dy;
    LRESULT answer;
  } cases[] = {{5, 5, HTTOPLEFT}, {50, 5, HTTOP}, {95, 5, HTTOPRIGHT}, {5, 40, HTLEFT}, {50, 40, HTCLIENT},
               {95, 40, HTRIGHT}, {5, 75, HTBOTTOMLEFT}, {50, 75, HTBOTTOM}, {95, 75, HTBOTTOMRIGHT}};
  for (const auto& c : cases) {
    POINT at = inside(hwnd, c.dx, c.dy);
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), c.answer) << c.dx << "," << c.dy;
  }
  // Taken off so that the caption behavior attached next is the only one answering the hit test.
  p->detach_behavior(w.ptr(), border);

  auto* caption = new popup_frame_answer(HTCAPTION);
  p->attach_behavior(w.ptr(), caption);
  // Unlike the border answer, a caption answer is passed on as it is, even in the middle of the
  // content box.
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)), HTCAPTION);
  html::popup* window_object = w->find_popup(p);
  ASSERT_TRUE(window_object);
  SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  EXPECT_TRUE(window_object->in_size_move);
  SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(window_object->in_size_move);
  // The element's events are posted rather than sent, so time has to pass before the behavior has
  // noted them.
  advance(20);
  std::vector<std::u16string> loop;
  // Other events may reach the behavior too, so only names beginning with "replacement" are kept.
  // The comparison then checks that there is one start and one end, in that order.
  for (const auto& n : caption->names)
    if (n.starts_with(u"replacement")) loop.push_back(n);
  EXPECT_EQ(loop, (std::vector<std::u16string>{u"replacementstart:move", u"replacementend:move"}));
}


TEST_F(PopupWindows, AContextMenuOpensAtTheMouseOrBelowItsElement) {
  // The tabindex makes the element focusable, which the first half needs: a menu asked for by
  // keyboard is opened for the focused element.
  auto w = showing("<div id=a tabindex=0 style='width:50px;height:20px'></div>"
                   "<div id=m style='position:popup;width:60px;height:40px;background:blue'></div>");
  html::element* m = by_id(w.ptr(), u"m");
  html::element* a = by_id(w.ptr(), u"a");
  a->attach_behavior(w.ptr(), new menu_offer(m));
  w->set_focus(a, 0, true);
  pump();
  // Windows reports a context menu asked for by keyboard with the position (-1, -1), so these
  // values stand for no mouse position and the menu goes below the element.
  gool::point by_keyboard{-1, -1};
  ASSERT_TRUE(w->on_context_menu(by_keyboard));
  HWND hwnd = popup_window_of(w.ptr(), m);
  ASSERT_TRUE(hwnd);
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50) << "below the element, left-aligned";
  EXPECT_EQ(r.top, 40 + 20);
  EXPECT_TRUE(w->close_popup(m, false));

  // By the mouse: at the point, in device pixels of the view.
  w->set_focus(nullptr, 0, true);
  winapi_testing::mouse_move({50 + 10, 40 + 5});
  pump();
  gool::point at{10, 5};
  ASSERT_TRUE(w->on_context_menu(at));
  hwnd = popup_window_of(w.ptr(), m);
  ASSERT_TRUE(hwnd);
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 50 + 10);
  EXPECT_EQ(r.top, 40 + 5);
}

// A change of the page lays it out again and re-places its popups: on a scrolled page the
// menu stays where it opened.
TEST_F(PopupWindows, AChangeOfAScrolledPageLeavesTheMenuWhereItOpened) {
  auto w = showing("<div style='height:400px'></div>"
                   "<div id=a style='width:50px;height:20px'></div><p id=t class=one>text</p>"
                   "<div id=m style='position:popup;width:60px;height:40px;background:blue'></div>"
                   "<div style='height:3000px'></div>");
  html::element* m = by_id(w.ptr(), u"m");
  html::element* a = by_id(w.ptr(), u"a");
  a->attach_behavior(w.ptr(), new menu_offer(m));
  // The element lies 400 pixels down the page, so scrolling by 300 puts it 100 below the client
  // area's top. The long block at the end of the page makes room for that scroll.
  w->get_document()->scroll_to_point(w.ptr(), {0, 300});
  pump();
  winapi_testing::mouse_move({50 + 10, 40 + 100 + 5});
  pump();
  // The same point as the mouse's, seen from the view: (60, 145) on the screen less (50, 40). The
  // menu must open there, without the scroll offset being added or taken off.
  gool::point at{10, 105};
  ASSERT_TRUE(w->on_context_menu(at));
  HWND hwnd = popup_window_of(w.ptr(), m);
  ASSERT_TRUE(hwnd);
  RECT opened{};
  GetWindowRect(hwnd, &opened);
  EXPECT_EQ(opened.left, 50 + 10);
  EXPECT_EQ(opened.top, 40 + 105);
  // A new class value is enough to count as a change of the page; no rule uses it, so the layout
  // itself stays the same and any movement of the menu would come from placing it again.
  by_id(w.ptr(), u"t")->set_attribute(html::attribute::id_class, u"two", w.ptr());
  w->update(false);
  pump();
  RECT now{};
  GetWindowRect(hwnd, &now);
  EXPECT_EQ(now.left, opened.left);
  EXPECT_EQ(now.top, opened.top);
}

TEST_F(PopupWindows, ATooltipShowsAfterTheRestBelowThePointerOnEitherMonitor) {
  winapi_testing::reset_monitors();
  // A second monitor lies above and to the left of the first, with 40 pixels at its bottom kept
  // out of the work area. Its 144 DPI makes a DIP 1.5 pixels.
  winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, 144);
  // The waiting time checked below is counted from this value, so a different system setting would
  // make the 501 and 502 ms limits wrong.
  ASSERT_EQ(GetDoubleClickTime(), 500u);
  struct row {
    const char* name;
    gool::point corner;  // the client area's on the screen
    int below;           // 24 DIPs in pixels of the monitor
  };
  const row rows[] = {{"96 DPI", {50, 40}, 24}, {"144 DPI at negative coordinates", {-2000, -1000}, 36}};
  for (const row& c : rows) {
    auto w = showing("<div id=t title='Hello' style='width:100px;height:60px'></div>");
    w->set_window_rect({c.corner.x, c.corner.y, c.corner.x + 300, c.corner.y + 200}, true);
    pump();
    // Lists the view's open popups of kind 1 anew on each call. The pointers are plain ones, valid
    // only while their popups stay open.
    auto tooltips = [&] {
      std::vector<html::popup*> out;
      for (const tool::handle<html::popup>& p : w->popups)
        if (p->window_kind == 1) out.push_back(p.ptr());
      return out;
    };
    POINT pointer{c.corner.x + 10, c.corner.y + 5};
    winapi_testing::mouse_move(pointer);
    pump();
    // One millisecond separates the two checks: nothing may be shown after 501 ms, and the tooltip
    // must be there after 502. The clock is the fixture's, so the limit can be tested this
    // closely.
    advance(501);
    EXPECT_TRUE(tooltips().empty()) << c.name << ": at rest for 501 ms";
    advance(1);
    ASSERT_EQ(tooltips().size(), 1u) << c.name << ": at rest for 502 ms";
    html::popup* tip = tooltips()[0];
    EXPECT_EQ(tip->get_anchor(), by_id(w.ptr(), u"t")) << c.name;
    HWND hwnd = tip->get_hwnd();
    ASSERT_TRUE(IsWindowVisible(hwnd)) << c.name;
    gool::rect box = tip->get_root_element()->border_box(w.ptr(), 5);
    EXPECT_EQ(box.left, pointer.x) << c.name;
    // On the first monitor the pointer is at (60, 45) and the tooltip's top at 45 + 24 = 69; on
    // the second the pointer is at (-1990, -995) and the top at -995 + 36 = -959.
    EXPECT_EQ(box.top, pointer.y + c.below) << c.name;
    // Moving within the element keeps it; moving off it closes the window.
    winapi_testing::mouse_move({pointer.x + 3, pointer.y + 2});
    pump();
    EXPECT_TRUE(IsWindow(hwnd)) << c.name;
    // At 144 DPI the element is 60 * 1.5 = 90 pixels high, so 150 is below it on both monitors yet
    // still inside the 200 pixel high client area.
    winapi_testing::mouse_move({pointer.x, c.corner.y + 150});
    pump();
    EXPECT_FALSE(IsWindow(hwnd)) << c.name;
    EXPECT_TRUE(tooltips().empty()) << c.name;
  }
  winapi_testing::reset_monitors();
}

// On the 144 DPI monitor at negative coordinates CSS pixels are 1.5 device pixels: an anchor of
// 50 x 20 px is 75 x 30 pixels, a popup of 80 x 30 px is 120 x 45; it goes below, above, beside,
// and above when there is no room below in that monitor's work area.
TEST_F(PopupWindows, PlacementOnTheHighResolutionMonitor) {
  winapi_testing::reset_monitors();
  winapi_testing::add_monitor({-2560, -1440, 0, 0}, {-2560, -1440, 0, -40}, 144);
  struct row {
    const char* name;
    gool::point corner;  // the client area's on the screen
    const char16_t* anchor;
    // A code with a high half names two points, numbered as on a numeric keypad: the popup's in
    // the high half, the anchor's in the low. In 0x10009 the popup's bottom left (1) meets the
    // anchor's top right (9) at (-1925, -1000), so its top is -1000 - 45 = -1045.
    int code;
    const char16_t* style;  // the popup's "popup-attachment"
    // With the anchor's top at -80, a popup below would run from -50 to -5, past the work area's
    // end at -40, so it goes above, from -125 to -80. In the flipped row a place on the left would
    // start at -2500 - 120 = -2620, beyond the monitor's edge at -2560.
    gool::rect placed;
    // What the placement is expected to write into the popup element's attributes of these names.
    const char *attachment, *hpos, *vpos;
    int axis, heading;
  };
  // The anchors are 75 x 30 pixels, "a" at the client area's corner and "rtl" below it; the
  // popup is 120 x 45. Centres of negative edges round towards zero.
  const row rows[] = {
      {"below", {-2000, -1000}, u"a", 18, u"", {-2000, -970, -1880, -925}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"above", {-2000, -1000}, u"a", 8, u"", {-2000, -1045, -1880, -1000}, "top-left", "at-left", "at-top", 0, 1},
      {"right, in the middle", {-2000, -1000}, u"a", 6, u"", {-1925, -1007, -1805, -962}, "left-middle", "at-right", "at-center", 1, 1},
      {"no room below: above", {-2000, -80}, u"a", 18, u"", {-2000, -125, -1880, -80}, "top-left", "at-left", "at-top", 0, 1},
      {"rtl anchor below", {-2000, -1000}, u"rtl", 18, u"", {-2045, -940, -1925, -895}, "bottom-right", "at-right", "at-bottom", 0, 0},
      {"rtl anchor above", {-2000, -1000}, u"rtl", 8, u"", {-2045, -1015, -1925, -970}, "top-right", "at-right", "at-top", 0, 1},
      {"rtl anchor, left asked: right", {-2000, -1000}, u"rtl", 4, u"", {-1925, -977, -1805, -932}, "left-middle", "at-right", "at-center", 1, 1},
      {"explicit attachment", {-2000, -1000}, u"a", 18, u"right-top", {-1925, -1000, -1805, -955}, "right-top", "", "", 1, 0},
      {"explicit attachment, no room left: flipped", {-2500, -1000}, u"a", 18, u"left-top", {-2425, -1000, -2305, -955}, "right-top", "", "", 1, 0},
      {"two points off the table", {-2000, -1000}, u"a", 0x10009, u"", {-1925, -1045, -1805, -1000}, "", "", "", 1, 1},
      {"two points 8 at 2", {-2000, -1000}, u"a", 0x80002, u"", {-2022, -970, -1902, -925}, "bottom-center", "", "", 0, 0},
      {"two points 9 at 7", {-2000, -1000}, u"a", 0x90007, u"", {-2120, -1000, -2000, -955}, "left-top", "", "", 1, 1},
      {"overlay", {-2000, -1000}, u"a", 5, u"", {-2022, -1007, -1902, -962}, "", "", "", 1, 1},
  };
  // Reads an attribute by name; one that is not set leaves the text empty, so an empty string in
  // the table also means absent. Copying unit by unit into narrow characters is enough for the
  // plain ASCII values compared here.
  auto attribute = [](html::element* e, const char* name) {
    tool::ustring text;
    e->attributes.try_get(html::attribute_id_of_cstr(name), text);
    return std::string(text.c_str(), text.c_str() + text.length());
  };
  for (const row& c : rows) {
    auto w = showing("<div id=a style='width:50px;height:20px'></div>"
                     "<div id=p style='position:popup;width:80px;height:30px'></div>"
                     "<div id=rtl dir=rtl style='width:50px;height:20px'></div>");
    w->set_window_rect({c.corner.x, c.corner.y, c.corner.x + 300, c.corner.y + 200}, true);
    pump();
    // All the numbers in the table rest on 1.5 device pixels per CSS pixel, so the row stops here
    // if the view has not taken up the monitor's resolution.
    ASSERT_EQ(w->get_resolution().y, 144) << c.name;
    html::element* p = by_id(w.ptr(), u"p");
    // An empty entry sets no property at all, which leaves the side to the placement code; a given
    // one overrides code 18 in the rows that have it.
    if (*c.style) {
      ASSERT_TRUE(p->set_style_property(w.ptr(), "popup-attachment", c.style)) << c.name;
    }
    html::popup_placement r;
    r.code = c.code;
    ASSERT_TRUE(w->show_popup(p, by_id(w.ptr(), c.anchor), r)) << c.name;
    pump();
    // The border box has to match to the pixel, while the window is only required to contain it,
    // since it may be larger to hold the shadow.
    EXPECT_EQ(p->border_box(w.ptr(), 5), c.placed) << c.name;
    EXPECT_EQ(attribute(p, "popup-attachment"), c.attachment) << c.name;
    EXPECT_EQ(attribute(p, "hpos"), c.hpos) << c.name;
    EXPECT_EQ(attribute(p, "vpos"), c.vpos) << c.name;
    // show_popup fills in the axis and heading it settled on, so a popup that changed sides
    // reports the side it got: code 18 gives heading 0 below, but 1 when it had to go above.
    EXPECT_EQ(r.axis, c.axis) << c.name;
    EXPECT_EQ(r.heading, c.heading) << c.name;
    RECT window{};
    GetWindowRect(popup_window_of(w.ptr(), p), &window);
    EXPECT_TRUE(window.left <= c.placed.left && window.top <= c.placed.top && window.right >= c.placed.right &&
                window.bottom >= c.placed.bottom)
        << c.name << ": the window holds the popup and its shadow";
  }
  winapi_testing::reset_monitors();
}

}  // namespace
}  // namespace mswin::testing
