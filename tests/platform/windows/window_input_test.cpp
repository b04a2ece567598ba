// Input injected through the substitute layer reaches a document in a frame window: hover by
// moves and its leave by the pointer poll, the hover colours on siblings that share a style,
// idle after a rest, focus by click and by Tab, and the keyboard context-menu request of a
// window placed at negative screen coordinates.
#include "html/behaviors/ctl.h"
#include "html/dom/document.h"
#include "html/markup/attribute_names.h"
#include "html/markup/istream.h"
#include "html/markup/tags.h"
#include "html/markup/tree_builder.h"
#include "html/view/event.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

const char* input_page_markup =
    "<html><head><style>body { margin: 0 } div { display: block; height: 20px }</style></head><body>"
    "<div id=one tabindex=0></div><div id=two tabindex=0></div></body></html>";

// Mouse idle records and context-menu requests seen by the window.
class input_watch : public html::ctl {
public:
  input_watch() { subscriptions = 0x1 | 0x100; }
  bool on_mouse(html::view*, html::element*, html::event& e) override {
    if (e.get_type() == 8) ++idles;
    return false;
  }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (e.get_type() == 16 && !e.is_sinking()) menu_reasons.push_back(e.get_reason());
    return false;
  }
  int idles = 0;
  std::vector<int> menu_reasons;
};

class WindowInput : public WindowFixture {
protected:
  void open(int x = 50, int y = 40, const char* markup = input_page_markup) {
    winapi_testing::reset_input();
    w = make_frame(200, 100);
    if (x != 50 || y != 40) w->set_window_rect({x, y, x + 200, y + 100}, true);
    ShowWindow(w->get_hwnd(), SW_SHOW);
    SetForegroundWindow(w->get_hwnd());
    doc = show_markup(*w, markup, u"file:///input.htm");
    watch = new input_watch();
    w->window_behaviors = watch.ptr();
    pump();
    ASSERT_NE(at(u"one"), nullptr);
  }
  void TearDown() override {
    if (w) {
      w->window_behaviors.reset();
      w->unload_document(true);
    }
    w.reset();
    doc.reset();
    winapi_testing::reset_input();
    WindowFixture::TearDown();
  }
  POINT screen(int x, int y) {
    POINT p{x, y};
    ClientToScreen(w->get_hwnd(), &p);
    return p;
  }
  html::element* at(const char16_t* id) { return doc->find_by_id(tool::wchars(id)); }
  tool::handle<d2d::frame_window> w;
  tool::handle<html::document> doc;
  tool::handle<input_watch> watch;
};

TEST_F(WindowInput, MovesHoverAndThePollEndsIt) {
  open();
  winapi_testing::mouse_move(screen(10, 5));
  pump();
  EXPECT_TRUE(at(u"one")->has_state(html::state::hover));
  winapi_testing::mouse_move(screen(10, 25));
  pump();
  EXPECT_FALSE(at(u"one")->has_state(html::state::hover));
  EXPECT_TRUE(at(u"two")->has_state(html::state::hover));
  // Resting for the double-click time and 2 ms gives one idle record.
  advance(GetDoubleClickTime() + 2);
  advance(600);
  EXPECT_EQ(watch->idles, 1);
  // Off the window: no message comes, the 40 ms poll finds the pointer gone.
  winapi_testing::mouse_move(POINT{1000, 900});
  pump();
  advance(40);
  advance(10);
  EXPECT_FALSE(at(u"two")->has_state(html::state::hover));
  EXPECT_EQ(w->hover_element.ptr(), nullptr);
}

TEST_F(WindowInput, HoverRecoloursEverySiblingOfASharedStyleAndItsText) {
  // Identical siblings share the first one's style; each must still restyle when hovered, and
  // its text take the new colours though nothing moved.
  open(50, 40,
       "<html><head><style>body { margin: 0 } div { height: 20px; background: white; color: black;"
       " font: 16px 'DejaVu Sans' } div:hover { background: blue; color: red }</style></head><body>"
       "<div id=one>mmm</div><div>mmm</div><div>mmm</div><div>mmm</div></body></html>");
  for (int item = 0; item < 4; ++item) {
    winapi_testing::mouse_move(screen(150, item * 20 + 10));
    pump();
    UpdateWindow(w->get_hwnd());
    winapi_testing::window_pixels shown = winapi_testing::backing_image(w->get_hwnd());
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(shown.at(150, other * 20 + 10), other == item ? 0xFF0000FFu : 0xFFFFFFFFu)
          << "pointer on " << item << ", item " << other;
    int red = 0, old_colours = 0;
    for (int y = item * 20; y < item * 20 + 20; ++y)
      for (int x = 0; x < 60; ++x) {
        uint32_t c = shown.at(x, y);
        red += c == 0xFFFF0000u;
        old_colours += c == 0xFFFFFFFFu || c == 0xFF000000u;
      }
    EXPECT_GT(red, 0) << "the hovered text is red, item " << item;
    EXPECT_EQ(old_colours, 0) << "no black text or white run background left, item " << item;
  }
}

TEST_F(WindowInput, ClicksAndTabMoveTheFocus) {
  open();
  winapi_testing::click(screen(10, 25));
  pump();
  EXPECT_EQ(w->focus_element.ptr(), at(u"two"));
  EXPECT_EQ(GetFocus(), w->get_hwnd());
  winapi_testing::press_key(VK_TAB);
  pump();
  EXPECT_EQ(w->focus_element.ptr(), at(u"one")) << "Tab wraps to the first";
  EXPECT_TRUE(at(u"one")->has_state(html::state::tab_focus));
}

TEST_F(WindowInput, KeyboardContextMenuStaysAKeyboardRequestAtNegativeCoordinates) {
  open(-500, -400);
  SendMessageW(w->get_hwnd(), WM_CONTEXTMENU, WPARAM(w->get_hwnd()), LPARAM(-1));
  POINT p = screen(10, 5);
  SendMessageW(w->get_hwnd(), WM_CONTEXTMENU, WPARAM(w->get_hwnd()), MAKELPARAM(p.x, p.y));
  ASSERT_EQ(watch->menu_reasons.size(), 2u);
  EXPECT_EQ(watch->menu_reasons[0], 0) << "keyboard";
  EXPECT_EQ(watch->menu_reasons[1], 1) << "mouse";
}

}  // namespace
}  // namespace mswin::testing
