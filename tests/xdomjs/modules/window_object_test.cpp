// The Window object of a view: one per view, kept by the view, knowing its view only weakly.
#include "xdomjs/modules/window_object.h"

#include "xdomjs/dom_script_fixture.h"
#include "html/dom/dom_fixture.h"

namespace {

class WindowObject : public DomScript {};

TEST_F(WindowObject, OneObjectPerViewThatOutlivesItsViewEmpty) {
  tool::handle<dom_test::recording_view> v(new dom_test::recording_view);
  publish("w1", qjs::window_to_js(ctx, v.ptr()));
  publish("w2", qjs::window_to_js(ctx, v.ptr()));
  EXPECT_EQ(run("w1 === w2"), "true");
  EXPECT_EQ(qjs::view_of_window(eval("w1").get()), v.ptr());
  EXPECT_EQ(qjs::view_of_window(eval("({})").get()), nullptr);
  v = nullptr;
  EXPECT_EQ(qjs::view_of_window(eval("w1").get()), nullptr);
}

}  // namespace
