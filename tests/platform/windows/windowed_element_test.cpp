// Elements in windows of their own ("windowed"), and behavior methods called by name through
// the view: a control's answer first, then the inspection methods every element has.
#include "html/behaviors/ctl_factory.h"
#include "html/behaviors/windowed_element.h"
#include "html/markup/attribute_names.h"
#include "html/view/popup.h"
#include "window_fixture.h"

namespace mswin::testing {
namespace {

// Answers one method name with a text of its own.
class named_answer : public html::ctl {
public:
  // Only the pointer is kept, so the name must outlive the control; a string literal does.
  explicit named_answer(const char* name) : name(name) {}
  // Returning false for another name leaves the result untouched and the call open to whoever is
  // asked next.
  bool call_method_by_name(html::view*, html::element*, tool::chars called, const tool::value*, size_t,
                           tool::value& result) override {
    if (called != tool::chars(name)) return false;
    result = tool::value::make_string(tool::wchars(u"control"));
    return true;
  }
  const char* name;
};

class WindowedElements : public WindowFixture {
protected:
  static html::element* by_id(html::view* v, const char16_t* id) {
    return v->get_document()->find_by_id(tool::wchars(id));
  }
  // The control comes from the registry, as it would for a style that names it, so the
  // registration is tested too. The checks here cannot be ASSERT macros, which need a function
  // returning void; a missing factory therefore yields a null handle, and the caller has to test
  // it. The cast relies on the "windowed" factory creating exactly this type.
  static tool::handle<html::behavior::windowed_element> windowed() {
    tool::handle<html::ctl_factory> f = html::find_ctl_factory(tool::chars("windowed"));
    EXPECT_TRUE(f) << "the application registers \"windowed\"";
    tool::handle<html::ctl> c = f ? f->create(nullptr) : nullptr;
    return tool::handle<html::behavior::windowed_element>(static_cast<html::behavior::windowed_element*>(c.ptr()));
  }
};

TEST_F(WindowedElements, AWindowOverTheBoxFromAttachOrFirstSize) {
  // The boxes differ in one point that matters: the first has a size when its behavior is
  // attached, the second has zero width and must get its window later.
  auto w = frame_with_body("<div id=a style='margin-left:20px;width:100px;height:50px'></div><div id=b style='width:0'></div>");
  html::element* a = by_id(w.ptr(), u"a");
  auto ctl = windowed();
  ASSERT_TRUE(ctl);
  EXPECT_EQ(ctl->get_name(), tool::string("windowed"));
  EXPECT_EQ(ctl->get_type(), 37);
  a->attach_behavior(w.ptr(), ctl.ptr());
  pump();
  ASSERT_TRUE(ctl->get_window());
  // The native handle is saved now because the last check needs it after the behavior has been
  // detached.
  HWND native = ctl->get_window()->get_hwnd();
  ASSERT_TRUE(IsWindow(native));
  EXPECT_EQ(w->find_popup(a), ctl->get_window());
  RECT r;
  GetWindowRect(native, &r);
  POINT origin{0, 0};
  // GetWindowRect answers in screen coordinates, so the frame's client origin is converted to the
  // screen as well. The difference of the left edges is then the margin of 20, wherever the frame
  // stands on the desktop.
  ClientToScreen(w->get_hwnd(), &origin);
  EXPECT_EQ(r.left - origin.x, 20);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 50);

  html::element* b = by_id(w.ptr(), u"b");
  auto later = windowed();
  b->attach_behavior(w.ptr(), later.ptr());
  pump();
  EXPECT_FALSE(later->get_window()) << "an empty box waits";
  // Passing the view with the attribute lets the change reach layout; the box grows from zero
  // width to 40 by 30, and the window is looked for only after time has advanced.
  b->set_attribute(html::attribute::id_style, tool::ustring(tool::wchars(u"width:40px;height:30px")), w.ptr());
  advance(50);
  ASSERT_TRUE(later->get_window()) << "the first size made it";

  a->detach_behavior(w.ptr(), ctl.ptr());
  pump();
  EXPECT_FALSE(IsWindow(native)) << "detaching closed the window";
}

TEST_F(WindowedElements, MethodsByNameAndTheInspectionMethods) {
  auto w = frame_with_body("<style>.x { color: red }</style><div id=x class=x></div><div id=y></div>");
  html::element* x = by_id(w.ptr(), u"x");
  html::element* y = by_id(w.ptr(), u"y");
  // This control claims the same name as an inspection method, which makes the order of the two
  // visible: its text comes back and no event is raised.
  y->attach_behavior(w.ptr(), new named_answer("_notifyWinEvent"));
  tool::value one[] = {tool::value::make_int(0x8005)};
  tool::value text[] = {tool::value::make_string(tool::wchars(u"1"))};
  tool::value two[] = {tool::value::make_int(1), tool::value::make_int(2)};
  // The method takes exactly one integer. The text "1" is not converted, and two arguments or none
  // are refused, each time without an event.
  struct {
    html::element* e;
    const char* name;
    tool::slice<tool::value> args;
    bool handled;
    size_t events;
  } cases[] = {
      {x, "_notifyWinEvent", {one, 1}, true, 1},  {x, "_notifyWinEvent", {text, 1}, false, 0},
      {x, "_notifyWinEvent", {two, 2}, false, 0}, {x, "_notifyWinEvent", {}, false, 0},
      {nullptr, "_notifyWinEvent", {one, 1}, false, 0},  // no element, no inspection
      {y, "_notifyWinEvent", {one, 1}, true, 0},  // its control answered first
      {x, "_unknown_", {}, false, 0},           {x, "plain", {}, false, 0},
  };
  for (const auto& c : cases) {
    // Events gather across calls, so they are cleared each round; otherwise the one raised by the
    // first case would be counted in the later ones.
    winapi_testing::clear_win_events();
    tool::value result;
    EXPECT_EQ(w->call_behavior_method_by_name(c.e, tool::chars(c.name), c.args, result), c.handled) << c.name;
    auto events = winapi_testing::win_events();
    // This has to stop the test on a mismatch, since events[0] is read next and would not exist in
    // an empty list.
    ASSERT_EQ(events.size(), c.events) << c.name;
    if (c.events) {
      EXPECT_EQ(events[0].event, DWORD(0x8005));
      EXPECT_EQ(events[0].hwnd, w->get_hwnd());
      // Comparing with x is enough, because the only case that expects an event is called on x.
      EXPECT_EQ(events[0].object_id, LONG(x->uid()));
      EXPECT_EQ(events[0].child_id, 0);
      EXPECT_EQ(result, tool::value::make_bool(true));
    }
    // An inspection method would have answered true; the text proves that the control did.
    if (c.e == y) EXPECT_EQ(result, tool::value::make_string(tool::wchars(u"control")));
  }

  tool::value used;
  ASSERT_TRUE(w->call_behavior_method_by_name(x, tool::chars("_used_style_properties_"), {}, used));
  ASSERT_TRUE(used.is_map());
  EXPECT_FALSE(used.get_item_by_name("color").is_undefined());
  tool::value rules;
  ASSERT_TRUE(w->call_behavior_method_by_name(x, tool::chars("_applied_style_rules_"), {}, rules));
  ASSERT_TRUE(rules.is_array());
  // The array is turned into text so that the selector ".x" can be found without relying on how
  // each rule is laid out.
  std::string listed(tool::value::to_utf8(rules).c_str());
  EXPECT_NE(listed.find(".x"), std::string::npos) << listed;
}

}  // namespace
}  // namespace mswin::testing
