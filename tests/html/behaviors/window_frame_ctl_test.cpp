// The window frame on a view without a window: enable_window_frame adds and removes the
// "window-frame" control, whose hit test answers borders only for a resizable view and the
// roles up to the first element whose control takes the mouse.
#include <windows.h>

#include "controls_page.h"
#include "html/behaviors/window_frame_ctl.h"

namespace {

using html::behavior::window_frame_ctl;

TEST(WindowFrameCtl, EnableAddsOneFrameAndZeroTakesItAway) {
  controls_test::controls_page p("<div></div>", 300, 200);
  html::view* v = p.v();
  for (int kind : {1, 2}) ASSERT_TRUE(v->enable_window_frame(kind));
  ASSERT_TRUE(v->window_behaviors);
  EXPECT_EQ(v->window_behaviors->get_name(), tool::string("window-frame"));
  EXPECT_EQ(v->window_behaviors->get_type(), 1);
  EXPECT_FALSE(v->window_behaviors->next) << "switching on again replaces the frame";
  ASSERT_TRUE(v->enable_window_frame(0));
  EXPECT_FALSE(v->window_behaviors);
}

TEST(WindowFrameCtl, HitTestsOfAViewWithoutAWindow) {
  controls_test::controls_page p(
      "<div id=cap role=window-caption style='height:40px'><button id=ok>ok</button></div>"
      "<div id=body style='height:100px' window-resizable=12px></div>",
      300, 200);
  html::view* v = p.v();
  ASSERT_TRUE(v->enable_window_frame(1));
  auto* frame = static_cast<window_frame_ctl*>(v->window_behaviors.ptr());
  html::element* root = v->get_root_element();
  int sized = v->get_metric(SM_CXSIZEFRAME);
  EXPECT_EQ(frame->border_thickness(v, root), (gool::size{sized, v->get_metric(SM_CYSIZEFRAME)}));
  EXPECT_EQ(frame->border_thickness(v, p.at(u"body")), (gool::size{12, 12})) << "a length of its own";

  struct {
    bool resizable;
    gool::point at;
    int code;
  } cases[] = {
      {false, {1, 1}, HTCLIENT},  {false, {200, 20}, HTCAPTION},  // no borders without resizing
      {true, {1, 1}, HTTOPLEFT},     {true, {150, 1}, HTTOP},   {true, {299, 199}, HTBOTTOMRIGHT},
      {true, {150, 20}, HTCAPTION},  {true, {150, 100}, HTCLIENT},
      {true, p.middle(u"ok"), HTCLIENT},  // the button's control stops the role search
  };
  for (const auto& c : cases) {
    v->set_resizable(c.resizable);
    EXPECT_EQ(frame->hit_test(v, root, c.at, nullptr), c.code) << c.at.x << "," << c.at.y << " " << c.resizable;
  }
  EXPECT_TRUE(window_frame_ctl::has_role(v, p.at(u"cap"), tool::wchars(u"window-caption")));
  EXPECT_FALSE(window_frame_ctl::has_role(v, p.at(u"ok"), tool::wchars(u"window-caption")));
}

}  // namespace
