// Elements taken off the flow of a frame's document on the null display: where each take-off
// puts the element (floating in the view or in a tool window) on the 96 DPI primary monitor and
// on a 144 DPI monitor at negative coordinates, absurd points and sizes kept in range, the
// events in order, the floating element's pixels in its place and not in the flow, hit tests,
// landing, and the tool window's record following the user's moves.
#include <algorithm>
#include <string>
#include <vector>

#include "html/dom/document.h"
#include "html/view/event.h"
#include "platform/windows/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Notes the names of the behavior events that bubble through its element.
class take_off_events : public html::ctl {
public:
  take_off_events() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (!e.is_sinking()) names.push_back(std::u16string(e.get_event_name().c_str()));
    return false;
  }
  std::vector<std::u16string> names;
};

constexpr uint32_t take_off_red = 0xFFFF0000u, take_off_lime = 0xFF00FF00u, take_off_white = 0xFFFFFFFFu;

const char* const take_off_page =
    "<div id=a style='width:40px;height:20px;background:rgb(255,0,0)'></div>"
    "<div id=b style='width:40px;height:20px;background:rgb(0,255,0)'></div>";

class TakeOff : public DenseMonitorFixture {
protected:
  // A shown frame of 400 x 300 whose client area starts at the corner, with the page loaded.
  tool::handle<d2d::frame_window> showing(gool::point corner = {50, 40}, const char* body = take_off_page) {
    auto w = make_frame(400, 300);
    if (!w->get_hwnd()) return w;
    w->set_window_rect({corner.x, corner.y, corner.x + 400, corner.y + 300}, true);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    std::string url = std::string("data:text/html,<html style='margin:0;background:white'><body style='margin:0'>") +
                      body + "</body></html>";
    EXPECT_TRUE(w->load_url(url.c_str()));
    pump();
    return w;
  }
  static html::element* by_id(html::view* v, const char16_t* id) {
    return v->get_document()->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  }
  static HWND window_of(html::view* v, html::element* e) {
    html::popup* p = v->find_popup(e);
    return p ? p->get_hwnd() : nullptr;
  }
  static winapi_testing::window_pixels painted(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return winapi_testing::backing_image(hwnd);
  }
};

TEST_F(TakeOff, PlacementOnBothMonitors) {
  constexpr int unset = html::airborn_ctx::unset;
  struct row {
    const char* name;
    gool::point corner;  // the client area's on the screen
    int mode, ref;
    gool::point at;
    bool sized;
    gool::size size;
    // The point used, the record, and the window's rectangle on the screen (empty: floating).
    gool::point used;
    int record_mode, x, y, width, height;
    RECT window;
    bool topmost;
  };
  const row rows[] = {
      {"floats where it fits", {50, 40}, 1, 0, {10, 20}, false, {}, {10, 20}, 0, 10, 20, unset, unset, {}, false},
      {"size 0 x 0 is 300 x 150", {50, 40}, 1, 0, {10, 20}, true, {0, 0}, {10, 20}, 0, 10, 20, 300, 150, {}, false},
      {"a negative width extends to the left", {50, 40}, 1, 0, {250, 20}, true, {-200, 30}, {51, 20}, 0, 51, 20, 200, 30, {}, false},
      {"centred on the point", {50, 40}, 1, 5, {100, 100}, false, {}, {80, 90}, 0, 80, 90, unset, unset, {}, false},
      {"bottom-right on the point", {50, 40}, 1, 3, {100, 100}, false, {}, {60, 80}, 0, 60, 80, unset, unset, {}, false},
      {"reference point 10 is none", {50, 40}, 1, 10, {100, 100}, false, {}, {100, 100}, 0, 100, 100, unset, unset, {}, false},
      {"reference point -1 is none", {50, 40}, 1, -1, {100, 100}, false, {}, {100, 100}, 0, 100, 100, unset, unset, {}, false},
      {"past the view's edge: a tool window", {50, 40}, 1, 0, {380, 10}, false, {}, {380, 10}, 0, 380, 10, unset, unset,
       {430, 50, 470, 70}, false},
      {"attached at the point", {50, 40}, 2, 0, {10, 20}, false, {}, {10, 20}, 1, 10, 20, unset, unset, {60, 60, 100, 80}, false},
      {"attached in its place", {50, 40}, 3, 0, {10, 20}, false, {}, {10, 20}, 3, 10, 20, unset, unset, {60, 60, 100, 80}, false},
      {"detached: screen coordinates", {50, 40}, 4, 0, {10, 20}, false, {}, {10, 20}, 2, 60, 60, unset, unset, {60, 60, 100, 80}, false},
      {"popup window: topmost", {50, 40}, 5, 0, {10, 20}, true, {60, 30}, {10, 20}, 2, 60, 60, 60, 30, {60, 60, 120, 90}, true},
      {"144 DPI, negative coordinates, floating", {-2000, -1000}, 1, 0, {10, 20}, false, {}, {10, 20}, 0, 10, 20, unset, unset, {},
       false},
      // 40 x 20 px are 60 x 30 pixels there.
      {"144 DPI, negative coordinates, detached", {-2000, -1000}, 4, 0, {10, 20}, false, {}, {10, 20}, 2, -1990, -980, unset, unset,
       {-1990, -980, -1930, -950}, false},
      {"144 DPI, negative coordinates, attached and centred", {-2000, -1000}, 2, 5, {100, 100}, false, {}, {70, 85}, 1, 70, 85,
       unset, unset, {-1930, -915, -1870, -885}, false},
  };
  for (const row& c : rows) {
    auto w = showing(c.corner);
    html::element* a = by_id(w.ptr(), u"a");
    gool::point at = c.at;
    ASSERT_TRUE(w->take_off_element(a, at, c.sized ? &c.size : nullptr, c.mode, c.ref)) << c.name;
    pump();
    EXPECT_EQ(at, c.used) << c.name;
    ASSERT_TRUE(a->airborn()) << c.name;
    EXPECT_EQ(a->airborn()->mode, c.record_mode) << c.name;
    EXPECT_EQ(a->airborn()->x, c.x) << c.name;
    EXPECT_EQ(a->airborn()->y, c.y) << c.name;
    EXPECT_EQ(a->airborn()->width, c.width) << c.name;
    EXPECT_EQ(a->airborn()->height, c.height) << c.name;
    ASSERT_EQ(w->inline_popups.length(), 1u) << c.name;
    HWND hwnd = window_of(w.ptr(), a);
    if (c.window.right == 0) {
      EXPECT_EQ(hwnd, nullptr) << c.name;
      EXPECT_FALSE(a->has_state(html::state::popup)) << c.name;
      continue;
    }
    ASSERT_TRUE(hwnd) << c.name;
    RECT r{};
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, c.window.left) << c.name;
    EXPECT_EQ(r.top, c.window.top) << c.name;
    EXPECT_EQ(r.right, c.window.right) << c.name;
    EXPECT_EQ(r.bottom, c.window.bottom) << c.name;
    EXPECT_EQ((GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, c.topmost) << c.name;
    EXPECT_TRUE(w->find_popup(a)->is_tool_window()) << c.name;
  }
}

TEST_F(TakeOff, AbsurdPointsAndSizesAreKeptInRange) {
  struct row {
    gool::point at;
    gool::size size;
    int mode;
    int x, y, width, height;
  };
  const row rows[] = {
      {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}, 1, 0, INT32_MIN, 0x7FFF, 0x7FFF},
      {{INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MIN}, 1, INT32_MIN, 0, 0x7FFF, 0x7FFF},
      {{INT32_MAX, INT32_MAX}, {INT32_MAX, -1}, 4, INT32_MAX, INT32_MAX, 0x7FFF, 1},
      {{INT32_MIN, INT32_MIN}, {1, 1}, 5, INT32_MIN + 50, INT32_MIN + 40, 1, 1},
  };
  for (const row& c : rows) {
    auto w = showing();
    html::element* a = by_id(w.ptr(), u"a");
    gool::point at = c.at;
    ASSERT_TRUE(w->take_off_element(a, at, &c.size, c.mode, 0));
    pump();
    EXPECT_EQ(a->airborn()->x, c.x) << c.at.x << "," << c.at.y;
    EXPECT_EQ(a->airborn()->y, c.y) << c.at.x << "," << c.at.y;
    EXPECT_EQ(a->airborn()->width, c.width) << c.at.x << "," << c.at.y;
    EXPECT_EQ(a->airborn()->height, c.height) << c.at.x << "," << c.at.y;
    // None of them fits the view: each stands in a window.
    HWND hwnd = window_of(w.ptr(), a);
    ASSERT_TRUE(hwnd);
    RECT r{};
    GetWindowRect(hwnd, &r);
    // At most as large as a window can be, from a corner on a monitor.
    EXPECT_TRUE(r.left >= -2560 && r.left < 1920 && r.top >= -1440 && r.top < 1080)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_TRUE(r.right - r.left <= 0x7FFF && r.bottom - r.top <= 0x7FFF);
    // Every reference point near the limits.
    for (int ref = 1; ref <= 9; ++ref) {
      gool::point far = c.at;
      EXPECT_TRUE(w->take_off_element(a, far, &c.size, 1, ref));
    }
    w->land_element(a);
    pump();
  }
}

TEST_F(TakeOff, AFloatingElementIsDrawnInItsPlaceAndNotInTheFlow) {
  auto w = showing();
  html::element* a = by_id(w.ptr(), u"a");
  gool::point at{100, 100};
  gool::size size{60, 30};
  ASSERT_TRUE(w->take_off_element(a, at, &size, 1, 0));
  pump();
  winapi_testing::window_pixels image = painted(w->get_hwnd());
  ASSERT_EQ(image.width, 400);
  EXPECT_EQ(image.at(101, 101), take_off_red);
  EXPECT_EQ(image.at(158, 128), take_off_red) << "laid out at the size asked for";
  EXPECT_EQ(image.at(162, 132), take_off_white);
  EXPECT_EQ(image.at(5, 5), take_off_lime) << "the next element takes its place in the flow";
  EXPECT_EQ(image.at(5, 25), take_off_white);
  // Hit tests find it over the document.
  EXPECT_EQ(w->find_element_at({130, 115}, 1), a);
  EXPECT_EQ(w->find_element_at({5, 5}, 1), by_id(w.ptr(), u"b"));
  // Landing puts it back.
  w->land_element(a);
  pump();
  EXPECT_FALSE(a->airborn());
  EXPECT_EQ(w->inline_popups.length(), 0u);
  image = painted(w->get_hwnd());
  EXPECT_EQ(image.at(5, 5), take_off_red);
  EXPECT_EQ(image.at(5, 25), take_off_lime);
  EXPECT_EQ(image.at(101, 101), take_off_white);
}

TEST_F(TakeOff, WindowsComeAndGoByFitAndEventsArriveInOrder) {
  auto w = showing(gool::point{50, 40},
                   "<div id=anchor style='width:40px;height:20px'></div>"
                   "<div id=menu style='position:popup;width:100px;height:100px;background:rgb(0,0,255)'></div>"
                   "<div id=a style='width:40px;height:20px;background:rgb(255,0,0)'><div id=inner "
                   "style='width:10px;height:10px'></div></div>");
  html::element* a = by_id(w.ptr(), u"a");
  auto* names = new take_off_events();
  w->get_root_element()->attach_behavior(w.ptr(), names);
  html::popup_placement r;
  r.code = 2;
  ASSERT_TRUE(w->show_popup(by_id(w.ptr(), u"menu"), by_id(w.ptr(), u"anchor"), r));
  advance(20);
  names->names.clear();
  // Over the open menu: a window of its own.
  gool::point at{10, 30};
  ASSERT_TRUE(w->take_off_element(a, at, nullptr, 1, 0));
  advance(20);
  EXPECT_TRUE(window_of(w.ptr(), a));
  // Again where it fits: the window closes and the element floats.
  at = {250, 200};
  ASSERT_TRUE(w->take_off_element(a, at, nullptr, 1, 0));
  advance(20);
  EXPECT_FALSE(window_of(w.ptr(), a));
  EXPECT_FALSE(a->has_state(html::state::popup));
  EXPECT_EQ(a->airborn()->mode, 0);
  // Repeated take-offs keep one entry, the newest last.
  gool::point b_at{300, 250};
  ASSERT_TRUE(w->take_off_element(by_id(w.ptr(), u"anchor"), b_at, nullptr, 1, 0));
  ASSERT_TRUE(w->take_off_element(a, at, nullptr, 1, 0));
  ASSERT_EQ(w->inline_popups.length(), 2u);
  EXPECT_EQ(w->inline_popups[1].ptr(), a);
  // A point on none of its children answers null, not the document below.
  EXPECT_EQ(w->find_element_at({255, 205}, 1), by_id(w.ptr(), u"inner"));
  // In a window again, then landed: the window closes first.
  at = {10, 20};
  ASSERT_TRUE(w->take_off_element(a, at, nullptr, 2, 0));
  advance(20);
  HWND hwnd = window_of(w.ptr(), a);
  ASSERT_TRUE(hwnd);
  w->land_element(a);
  advance(20);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(a->has_state(html::state::popup));
  // Showing a window for a mode below 2 closes the unrelated menu first; "popupready" is posted
  // and comes once per window, whenever the queue is served.
  const std::vector<std::u16string> expected = {u"popupdismissing", u"popupdismissed", u"popuprequest",
                                                u"popupdismissing", u"popupdismissed", u"popuprequest",
                                                u"popupdismissing", u"popupdismissed"};
  std::vector<std::u16string> popup_events;
  for (const std::u16string& n : names->names)
    if (n.starts_with(u"popup") && n != u"popupready") popup_events.push_back(n);
  EXPECT_EQ(std::count(names->names.begin(), names->names.end(), u"popupready"), 2);
  EXPECT_EQ(popup_events, expected);
}

TEST_F(TakeOff, TheRecordFollowsTheUsersMovesAndSizes) {
  auto w = showing();
  html::element* a = by_id(w.ptr(), u"a");
  auto* names = new take_off_events();
  a->attach_behavior(w.ptr(), names);
  for (int mode : {2, 4}) {
    gool::point at{10, 20};
    ASSERT_TRUE(w->take_off_element(a, at, nullptr, mode, 0));
    pump();
    HWND hwnd = window_of(w.ptr(), a);
    ASSERT_TRUE(hwnd);
    // Outside the user's move loop a move changes nothing.
    SetWindowPos(hwnd, nullptr, 70, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(a->airborn()->x, mode == 2 ? 10 : 60);
    names->names.clear();
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(hwnd, nullptr, 90, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(a->airborn()->x, mode == 2 ? 40 : 90) << mode;
    EXPECT_EQ(a->airborn()->y, mode == 2 ? 60 : 100) << mode;
    EXPECT_EQ(a->get_position_in_view(w.ptr()), (gool::point{40, 60})) << mode;
    EXPECT_NE(std::find(names->names.begin(), names->names.end(), u"move"), names->names.end()) << mode;
    // A size it has not had yet.
    const gool::size size{60 + 5 * mode, 40 + mode};
    SetWindowPos(hwnd, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(a->airborn()->width, size.width) << mode;
    EXPECT_EQ(a->airborn()->height, size.height) << mode;
    SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
    pump();
    EXPECT_EQ(a->get_size(), size) << mode;
    w->land_element(a);
    pump();
  }
}

}  // namespace
}  // namespace mswin::testing
