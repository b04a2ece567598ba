// Native child windows hosted by elements (element_host_child_window): they sit on their
// element's content box and follow it through relayout and scrolling, hide and show with it,
// are retargeted and detached, and an element keeps a single windowed behavior.
#include <gtest/gtest.h>

#include "api_fixture.h"
#include "html/behaviors/windowed.h"

namespace api_test {
namespace {

// With no body margin, the absolute offsets are also client coordinates. The box spans 30..130 by
// 20..70. The scroller starts at y 100 and its 60px filler puts inner at 160..190. The last filler
// brings the content to 60 + 30 + 300 = 390px in a 100px container, so there is room to scroll.
constexpr const char* hosting_page =
    "<html><body style='margin:0'>"
    "<div id=box style='position:absolute; left:30px; top:20px; width:100px; height:50px'></div>"
    "<div id=scroller style='position:absolute; left:0; top:100px; width:200px; height:100px; overflow:auto'>"
    "<div style='height:60px'></div><div id=inner style='height:30px; width:80px'></div>"
    "<div style='height:300px'></div></div></body></html>";

// Where the window is in its parent's client area.
RECT place_of(HWND w) {
  // GetWindowRect answers in screen coordinates, while elements are laid out in client ones. The
  // rectangle is mapped as two points, its top left and bottom right corners, hence the count of
  // 2.
  RECT r{};
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Edges are compared one by one with EXPECT, so a failure shows which edges are off and the test
// goes on.
void expect_place(HWND w, RECT expected) {
  RECT r = place_of(w);
  EXPECT_EQ(r.left, expected.left);
  EXPECT_EQ(r.top, expected.top);
  EXPECT_EQ(r.right, expected.right);
  EXPECT_EQ(r.bottom, expected.bottom);
}

class ChildWindows : public ApiFixture {
protected:
  // A fatal failure here keeps the test body from running, so the tests may use box without
  // checking it.
  void SetUp() override {
    ApiFixture::SetUp();
    show(hosting_page);
    box = by_id("box");
    ASSERT_NE(box, 0u);
  }
  // A visible child window of the view's window, where the host put it.
  HWND host_window() {
    // The window starts 5 by 5 at (1, 2), which is no place a test expects, so a matching place
    // shows that the engine moved it. As a child window it is destroyed with its parent, so the
    // tests need not clean it up.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"HostedChild";
    RegisterClassExW(&wc);  // fails harmlessly once registered
    HWND w = CreateWindowExW(0, u"HostedChild", u"", WS_CHILD | WS_VISIBLE, 1, 2, 5, 5, window->get_hwnd(), nullptr,
                             nullptr, nullptr);
    EXPECT_NE(w, nullptr);
    return w;
  }
  // Sets or changes one runtime property, then forces style and layout and pumps, so callers can
  // look at the native window right after. A failed ASSERT leaves this helper but not the test
  // that called it.
  void relayout(trovex_handle e, const char* property, const char16_t* value) {
    ASSERT_EQ(api->element_put_runtime_style(e, property, value), TROVEX_OK);
    ASSERT_EQ(api->element_restyle_relayout(e, 1), TROVEX_OK);
    pump();
  }
  // The visitor answers false so that the visit goes on to the last behavior and the count is
  // complete. The id must name an element of the current page.
  size_t windowed_behaviors(const char* id) {
    html::element* e = window->get_document()->find_by_id(
        tool::ustring::construct_utf8(tool::bytes(reinterpret_cast<const uint8_t*>(id), strlen(id))));
    size_t n = 0;
    html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
      n += dynamic_cast<html::behavior::windowed*>(c) != nullptr;
      return false;
    });
    return n;
  }
  trovex_handle box = 0;
};

TEST_F(ChildWindows, AWindowFollowsItsElementThroughRelayoutAndStyle) {
  HWND w = host_window();
  ASSERT_EQ(api->element_host_child_window(box, w), TROVEX_OK);
  pump();
  // 30 + 100 = 130 and 20 + 50 = 70: the box's own rectangle.
  expect_place(w, {30, 20, 130, 70});
  EXPECT_TRUE(IsWindowVisible(w));
  trovex_handle hit = 0;
  ASSERT_EQ(api->element_at_point(window->get_hwnd(), {35, 25}, &hit), TROVEX_OK);
  EXPECT_EQ(hit, box) << "the element is hit where the document shows it, not taken for a popup";
  trovex_window host = nullptr;
  ASSERT_EQ(api->element_host_window(box, &host, 0), TROVEX_OK);
  EXPECT_EQ(host, window->get_hwnd()) << "the view shows the element";
  // The behavior's window interface answers for the host's window.
  html::element* e = window->get_document()->find_by_id(u"box");
  html::iwindow* face = nullptr;
  // Answering true ends the visit at the first windowed behavior. The w inside the lambda is that
  // behavior and hides the HWND of the same name.
  html::visit_behaviors(e->behaviors, [&](html::ctl* c) {
    if (auto* w = dynamic_cast<html::behavior::windowed*>(c)) face = w->get_windowed();
    return face != nullptr;
  });
  ASSERT_NE(face, nullptr);
  RECT screen{};
  // The interface reports screen coordinates, so it is compared with the raw window rectangle and
  // not with place_of.
  GetWindowRect(w, &screen);
  EXPECT_TRUE(face->is_child_window());
  EXPECT_FALSE(face->is_popup_window() || face->is_tool_window());
  EXPECT_EQ(face->get_hwnd(), w);
  EXPECT_EQ(face->get_window_rect(), (gool::rect{screen.left, screen.top, screen.right, screen.bottom}));
  EXPECT_EQ(face->get_client_size(), (gool::size{100, 50}));

  relayout(box, "left", u"60px");
  expect_place(w, {60, 20, 160, 70});
  relayout(box, "display", u"none");
  EXPECT_FALSE(IsWindowVisible(w)) << "hidden with its element";
  // Hiding changes visibility alone: the window keeps its last place.
  expect_place(w, {60, 20, 160, 70});
  relayout(box, "display", u"block");
  EXPECT_TRUE(IsWindowVisible(w));
  // The host destroys its window: the element's moves pass it by, its sizes read zero.
  DestroyWindow(w);
  // The behavior is still attached to the box, so face can be asked although w no longer names a
  // window.
  relayout(box, "left", u"70px");
  EXPECT_EQ(face->get_client_size(), (gool::size{0, 0}));
}

TEST_F(ChildWindows, AWindowInAScrolledContainerMovesWithTheScroll) {
  HWND w = host_window();
  trovex_handle inner = by_id("inner"), scroller = by_id("scroller");
  ASSERT_EQ(api->element_host_child_window(inner, w), TROVEX_OK);
  pump();
  expect_place(w, {0, 160, 80, 190});
  // Scrolling by 40 takes inner from 160..190 to 120..150, without a relayout being asked for.
  ASSERT_EQ(api->element_scroll_to(scroller, {0, 40}, 0), TROVEX_OK);
  pump();
  expect_place(w, {0, 120, 80, 150});
}

TEST_F(ChildWindows, AnElementKeepsOneWindowedBehaviorAndDetachingLeavesTheWindow) {
  HWND first = host_window(), second = host_window();
  ASSERT_EQ(api->element_host_child_window(box, first), TROVEX_OK);
  pump();
  // Hosting again swaps the window under the element, and the count of 1 shows that no second
  // behavior was stacked on the first.
  ASSERT_EQ(api->element_host_child_window(box, second), TROVEX_OK);
  EXPECT_EQ(windowed_behaviors("box"), 1u);
  relayout(box, "top", u"30px");
  expect_place(second, {30, 30, 130, 80});
  {
    SCOPED_TRACE("the previous window is left where it was");
    expect_place(first, {30, 20, 130, 70});
  }

  // A null child detaches.
  ASSERT_EQ(api->element_host_child_window(box, nullptr), TROVEX_OK);
  EXPECT_EQ(windowed_behaviors("box"), 0u);
  relayout(box, "top", u"40px");
  // The box is now at 40..90, so a window still followed would have moved from 30..80.
  expect_place(second, {30, 30, 130, 80});
  EXPECT_TRUE(IsWindowVisible(second)) << "the engine no longer moves it";
  EXPECT_TRUE(IsWindow(second));
  EXPECT_EQ(api->element_host_child_window(box, nullptr), TROVEX_OK) << "nothing to detach";
  EXPECT_EQ(windowed_behaviors("box"), 0u);
}

TEST_F(ChildWindows, ElementsWithoutAViewAndBadHandles) {
  trovex_handle loose = 0;
  ASSERT_EQ(api->new_element("div", nullptr, &loose), TROVEX_OK);
  HWND w = host_window();
  // The handle is checked before the child: zero fails even with no window to host. Without a view
  // only attaching is refused, since detaching has nothing to do there.
  struct {
    const char* name;
    trovex_handle element;
    HWND child;
    int32_t answer;
  } cases[] = {
      {"no view, a window", loose, w, TROVEX_NOT_SHOWN},
      {"no view, none", loose, nullptr, TROVEX_OK},
      {"forged", 0x8000000000004001ull, w, TROVEX_INVALID_HANDLE},
      {"zero", 0, nullptr, TROVEX_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(api->element_host_child_window(c.element, c.child), c.answer);
  }
  api->element_release(loose);
}

}  // namespace
}  // namespace api_test
