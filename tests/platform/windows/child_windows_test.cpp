// The windows of windowed elements following their elements on the null display: a child
// window on its element's content box, shown and hidden with it, and a taken-off element's
// tool window at its record, through frame moves, new take-offs and restyles of the element.
#include <string>

#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "platform/windows/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Places native windows over elements of a page and checks their screen rectangles after the
// frame, the elements or their styles change. One window is a plain child listed for the host
// element through adopt_popup(), the other is the tool window that take_off_element() makes. The
// tests change something, let the pending messages run with pump(), and then compare what
// GetWindowRect() reports. The page uses fixed margins, padding and sizes, so each expected
// rectangle can be worked out by hand.
const char* const child_windows_page =
    "data:text/html,<html style='margin:0'><head><style>"
    "#host{margin:10px 0 0 30px;width:80px;height:40px;padding:5px} #host.hidden{display:none}"
    " #host.moved{margin-left:60px}</style></head><body style='margin:0'>"
    "<div id=host></div><div id=a style='width:40px;height:20px;background:rgb(255,0,0)'></div></body></html>";

// Leaves every message to the system, so the child never moves or hides itself and each change
// seen by the tests comes from outside it.
LRESULT CALLBACK plain_child_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

class ChildWindows : public WindowFixture {
protected:
  static html::element* by_id(html::view* v, const char16_t* id) {
    return v->get_document()->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  }
  // A native child window of the frame listed as the element's child window, as a windowed
  // element lists its own.
  static HWND add_child_window(mswin::window& w, html::element* e, HWND parent) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = plain_child_proc;
    wc.lpszClassName = u"velko-test-child";
    // The result is not looked at: a second call in the same process fails because the class
    // exists already, and CreateWindowExW then uses the class registered before.
    RegisterClassExW(&wc);
    // Starts at 0, 0 with a size of 10 x 10 and visible, which matches none of the expected
    // rectangles, so a child that is never placed fails the checks.
    HWND native = CreateWindowExW(0, wc.lpszClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                  nullptr, nullptr);
    tool::handle<popup> listed(new popup());
    listed->set_owner(&w);
    listed->set_hwnd(native);
    html::popup_placement r;
    r.kind = 4;
    html::popup_place_function none;
    w.adopt_popup(listed.ptr(), e, nullptr, none, r);
    return native;
  }
};

TEST_F(ChildWindows, FollowTheirElements) {
  auto w = make_frame(400, 300);
  ASSERT_TRUE(w->get_hwnd());
  // Puts the client area's corner at 50, 40 with a size of 400 x 300. The screen coordinates in
  // the rows are counted from that corner.
  w->set_window_rect({50, 40, 450, 340}, true);
  ShowWindow(w->get_hwnd(), SW_SHOW);
  ASSERT_TRUE(w->load_url(child_windows_page));
  pump();
  html::element* host = by_id(w.ptr(), u"host");
  html::element* a = by_id(w.ptr(), u"a");
  ASSERT_TRUE(host && a);
  HWND child = add_child_window(*w, host, w->get_hwnd());
  ASSERT_TRUE(child);
  gool::point at{200, 150};
  ASSERT_TRUE(w->take_off_element(a, at, nullptr, 2, 0));
  pump();
  HWND tool_window = w->find_popup(a) ? w->find_popup(a)->get_hwnd() : nullptr;
  // The handle is kept to check in each row that the element still has this same window.
  ASSERT_TRUE(tool_window);

  struct row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing and get the window
    // and both elements as arguments.
    void (*act)(mswin::window& w, html::element* host, html::element* a);
    // Screen rectangles; the child window's is the one it keeps while hidden.
    RECT child;
    bool child_visible;
    RECT tool_window;
  };
  // The rows build on each other and must run in this order. In the first, the child's left edge
  // is 50 + 30 margin + 5 padding = 85 and its top 40 + 10 + 5 = 55; with 80 x 40 of content it
  // ends at 165, 95. The tool window stands at 50 + 200, 40 + 150.
  const row rows[] = {
      {"laid out: the content box and the record's point", [](mswin::window& w, html::element*, html::element*) { w.update(false); },
       {85, 55, 165, 95}, true, {250, 190, 290, 210}},
      {"the frame moves: both follow",
       [](mswin::window& w, html::element*, html::element*) { w.set_window_rect({150, 140, 550, 440}, true); },
       {185, 155, 265, 195}, true, {350, 290, 390, 310}},
      {"taken off again elsewhere: its window moves",
       [](mswin::window& w, html::element*, html::element* a) {
         // Counted from the client corner, now at 150, 140, the point gives 170, 340. Without a
         // size the window keeps the element's 40 x 20 and ends at 210, 360.
         gool::point p{20, 200};
         w.take_off_element(a, p, nullptr, 2, 0);
       },
       {185, 155, 265, 195}, true, {170, 340, 210, 360}},
      {"taken off again with a size: its window is sized",
       [](mswin::window& w, html::element*, html::element* a) {
         gool::point p{20, 200};
         // The given size replaces the element's own, so the window grows from 40 x 20 to 60 x 30
         // at the same point.
         gool::size s{60, 30};
         w.take_off_element(a, p, &s, 2, 0);
       },
       {185, 155, 265, 195}, true, {170, 340, 230, 370}},
      {"the host is hidden: its window hides and stays",
       [](mswin::window& w, html::element* host, html::element*) {
         host->set_attribute(html::attribute::id_class, u"hidden", &w);
         // Lays the page out again, so that the new class reaches the window before the rectangles
         // are read.
         w.update(false);
       },
       {185, 155, 265, 195}, false, {170, 340, 230, 370}},
      {"the host shows again, moved",
       [](mswin::window& w, html::element* host, html::element*) {
         // Replaces the class hidden, so the host is displayed again, now with a left margin of
         // 60: 150 + 60 + 5 = 215.
         host->set_attribute(html::attribute::id_class, u"moved", &w);
         w.update(false);
       },
       {215, 155, 295, 195}, true, {170, 340, 230, 370}},
      {"detached: screen coordinates",
       [](mswin::window& w, html::element*, html::element* a) {
         // The point 0, 0 still lands on the client corner at 150, 140. No size is passed, and the
         // 60 x 30 of the earlier take-off stays.
         gool::point p{0, 0};
         w.take_off_element(a, p, nullptr, 4, 0);
       },
       {215, 155, 295, 195}, true, {150, 140, 210, 170}},
      {"the frame moves back: the detached window stays",
       [](mswin::window& w, html::element*, html::element*) { w.set_window_rect({50, 40, 450, 340}, true); },
       {115, 55, 195, 95}, true, {150, 140, 210, 170}},
  };
  for (const row& c : rows) {
    c.act(*w, host, a);
    pump();
    RECT r{};
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, c.child.left) << c.name;
    EXPECT_EQ(r.top, c.child.top) << c.name;
    EXPECT_EQ(r.right, c.child.right) << c.name;
    EXPECT_EQ(r.bottom, c.child.bottom) << c.name;
    EXPECT_EQ(IsWindowVisible(child) != FALSE, c.child_visible) << c.name;
    // Taking the element off again must reuse its window. The test stops here otherwise, as the
    // checks below would measure a window that is no longer the element's.
    ASSERT_EQ(w->find_popup(a) ? w->find_popup(a)->get_hwnd() : nullptr, tool_window) << c.name;
    GetWindowRect(tool_window, &r);
    EXPECT_EQ(r.left, c.tool_window.left) << c.name;
    EXPECT_EQ(r.top, c.tool_window.top) << c.name;
    EXPECT_EQ(r.right, c.tool_window.right) << c.name;
    EXPECT_EQ(r.bottom, c.tool_window.bottom) << c.name;
  }
}

TEST_F(ChildWindows, InsideAPopupSitInThePopupsWindow) {
  auto w = make_frame(400, 300);
  html::element* p = show_document_popup(
      *w, "data:text/html,<body><div id=a>anchor</div><div id=p style='border:2px solid black;padding:3px'>"
          "<div id=inner style='margin:4px;width:20px;height:10px'></div></div></body>");
  ASSERT_TRUE(p);
  HWND shown = w->find_popup(p) ? w->find_popup(p)->get_hwnd() : nullptr;
  ASSERT_TRUE(shown);
  // The native parent is the popup's window, not the frame, because the inner element is shown
  // there.
  HWND child = add_child_window(*w, by_id(w.ptr(), u"inner"), shown);
  w->update(false);
  pump();
  // The popup's client area starts at its border box: border, padding and margin inside it.
  RECT outer{}, r{};
  GetWindowRect(shown, &outer);
  GetWindowRect(child, &r);
  // 2 of border, 3 of padding and 4 of margin make the 9 pixels on both axes.
  EXPECT_EQ(r.left, outer.left + 9);
  EXPECT_EQ(r.top, outer.top + 9);
  EXPECT_EQ(r.right - r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 10);
}

}  // namespace
}  // namespace mswin::testing
