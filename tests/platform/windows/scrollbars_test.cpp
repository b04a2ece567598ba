// The frame's scroll bars of a window: ranges from layout, positions and the re-layout they
// cause, and the bars' requests as scroll records for the document root.
#include "html/dom/element.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Runs a small frame window with a document 3000px tall and compares what the window answers with
// what its native bars hold. make_page shows the window and pumps its messages; each test then
// sets the ranges it needs before it moves or queries anything. Requests to on_scroll_message end
// up in the root element, whose position moves by animation, so those tests call settle before
// they read it.
class FrameScrollBars : public WindowFixture {
protected:
  tool::handle<d2d::frame_window> make_page() {
    auto w = make_frame(300, 200);
    w->load_url(
        "data:text/html,<html style='overflow:auto'><body style='margin:0'><div style='height:3000px'>tall</div>"
        "</body></html>");
    ShowWindow(w->get_hwnd(), SW_SHOW);
    pump();
    return w;
  }
  // Lets a scroll animation run to its end.
  static void settle() {
    // Advances 2000 in all, in steps of 10; a position read without this could come from the
    // middle of the animation.
    for (int i = 0; i < 200; ++i) advance(10);
  }
};

TEST_F(FrameScrollBars, RangesShowBarsAndReportTheOtherDimension) {
  auto w = make_page();
  HWND hwnd = w->get_hwnd();
  struct {
    const char* name;
    int32_t min, max;
    bool always_show;
    bool shown, changed;
  } cases[] = {
      {"range beyond the client", 0, 2999, false, true, true},
      {"the same again", 0, 2999, false, true, false},
      {"range that fits", 0, 99, false, false, true},
      {"fits, kept shown", 0, 99, true, true, true},
      {"extreme range", INT32_MIN, INT32_MAX, false, true, false},
  };
  // The rows build on each other: "changed" is relative to the row before. Row two repeats a range
  // and reports no change, row four brings the bar back for a range that fits, and the last keeps
  // it shown, so nothing changes. That last range has max - min + 1 values, more than 32 bits
  // hold.
  for (auto& c : cases) {
    gool::size client{};
    EXPECT_EQ(w->set_vscrollbar(c.min, c.max, c.always_show, client), c.changed) << c.name;
    EXPECT_EQ((GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0, c.shown) << c.name;
    // A bar takes room from the client area, so the size handed back must be the one after the bar
    // came or went.
    EXPECT_EQ(client, w->get_client_size()) << c.name;
    EXPECT_EQ(w->scrollbar_updating, 0) << c.name;
  }
  bool scrollable = false;
  EXPECT_TRUE(w->get_vscroll_info(scrollable));
  EXPECT_TRUE(scrollable);
  EXPECT_FALSE(w->get_hscroll_info(scrollable)) << "never set";
}

TEST_F(FrameScrollBars, AMinimisedWindowGetsEmptyRanges) {
  auto w = make_page();
  gool::size client{};
  // Real ranges come first, so the zeros found below come from the calls made while minimised and
  // not from bars that never had a range.
  w->set_vscrollbar(0, 2999, false, client);
  w->set_hscrollbar(0, 1999, false, client);
  ShowWindow(w->get_hwnd(), SW_MINIMIZE);
  w->set_vscrollbar(0, 2999, false, client);
  w->set_hscrollbar(0, 1999, false, client);
  for (int bar : {SB_VERT, SB_HORZ}) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(w->get_hwnd(), bar, &si));
    EXPECT_EQ(si.nMax, 0) << bar;
    EXPECT_EQ(si.nPage, 0u) << bar;
  }
}

TEST_F(FrameScrollBars, EveryPositionChangeLaysTheRootOutAgain) {
  auto w = make_page();
  gool::size client{};
  w->set_vscrollbar(0, 2999, false, client);
  w->set_hscrollbar(0, 999, false, client);
  struct {
    gool::point to;
    bool relaid;
  } steps[] = {
      {{0, 0}, false},  // already there
      {{0, 500}, true},
      {{0, 0}, true},  // back to the start
      {{40, 0}, true},
      {{40, 0}, false},
  };
  // Each step is judged against the position the last one left: moving to {40, 0} changes only the
  // horizontal bar and still counts, while repeating it does not.
  for (auto& s : steps) {
    EXPECT_EQ(w->set_scroll_pos(s.to), s.relaid) << s.to.x << "," << s.to.y;
    gool::point now{};
    w->get_scroll_pos(now);
    EXPECT_EQ(now, s.to);
    EXPECT_EQ(w->scroll_pos_updating, 0);
  }
}

TEST_F(FrameScrollBars, RequestsBecomeScrollRecordsOfTheRoot) {
  auto w = make_page();
  gool::size client{};
  w->set_vscrollbar(0, 2999, false, client);
  html::element* root = w->get_root_element();
  ASSERT_NE(root, nullptr);
  // The end of a scroll, the thumb's final position and an unknown code are all declined with
  // false; of the thumb's messages, the tracking one is taken.
  EXPECT_FALSE(w->on_scroll_message(true, MAKEWPARAM(SB_ENDSCROLL, 0)));
  EXPECT_FALSE(w->on_scroll_message(true, MAKEWPARAM(SB_THUMBPOSITION, 10)));
  EXPECT_FALSE(w->on_scroll_message(true, MAKEWPARAM(99, 0)));
  EXPECT_TRUE(w->on_scroll_message(true, MAKEWPARAM(SB_BOTTOM, 0)));
  settle();
  int at_bottom = root->get_scroll_position(w.ptr()).y;
  // A 3000px document in a view of about 200 ends near 2800; the looser bound leaves room for the
  // frame and bars.
  EXPECT_GT(at_bottom, 2000);
  EXPECT_TRUE(w->on_scroll_message(true, MAKEWPARAM(SB_TOP, 0)));
  settle();
  EXPECT_EQ(root->get_scroll_position(w.ptr()).y, 0);
}

// Dragging the thumb moves the document to the thumb's live place from the bar, whatever the
// message's high word says (16 bits, truncated for long documents).
TEST_F(FrameScrollBars, TheThumbMovesTheDocumentToItsLivePosition) {
  auto w = make_page();
  gool::size client{};
  w->set_vscrollbar(0, 2999, false, client);
  html::element* root = w->get_root_element();
  ASSERT_NE(root, nullptr);
  // SIF_POS changes the position alone and leaves the range. The message below carries 5, so
  // ending at 700 shows that the bar was asked.
  SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 700, 0};
  SetScrollInfo(w->get_hwnd(), SB_VERT, &si, FALSE);
  EXPECT_TRUE(w->on_scroll_message(true, MAKEWPARAM(SB_THUMBTRACK, 5)));
  settle();
  EXPECT_EQ(root->get_scroll_position(w.ptr()).y, 700);
}

}  // namespace
}  // namespace mswin::testing
