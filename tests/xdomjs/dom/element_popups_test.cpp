// Popups and take-off from script in a frame window of the null display: the request each
// member hands the view, read back as the view got it, and what the view made of it: popups
// shown, elements floating or in windows of their own on the 96 DPI and the 144 DPI monitor,
// and landed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/dom/airborn_ctx.h"
#include "html/markup/attribute_names.h"
#include "html/view/popup.h"
#include "tool/text/text_ops.h"
#include "xdomjs/script_window_fixture.h"

namespace {

// A frame window that notes the popup and take-off requests it gets, then serves them.
class requests_frame : public d2d::frame_window {
public:
  using d2d::frame_window::frame_window;
  // The note is made before the base class runs, because r is a reference the base may change: the
  // text must show what script asked for, not the placement the view settled on.
  bool show_popup(html::element* p, html::element* anchor, html::popup_placement& r) override {
    // The view's own popups for taken-off elements are its business.
    if (taking_off) return d2d::frame_window::show_popup(p, anchor, r);
    char text[160];
    snprintf(text, sizeof text, "%s for %s: %08X (%d, %d) %d, %X %X %X %d", id_of(p).c_str(), id_of(anchor).c_str(),
             uint32_t(r.code), r.x, r.y, r.mode, uint32_t(r.animation_type), uint32_t(r.heading), uint32_t(r.axis),
             r.duration);
    requests.push_back(text);
    return d2d::frame_window::show_popup(p, anchor, r);
  }
  // Notes the request while at still holds the caller's point, then raises taking_off around the
  // base call. A take-off into a window of its own goes through show_popup as well, and that
  // nested call must not add a second entry.
  bool take_off_element(html::element* e, gool::point& at, const gool::size* size, int mode, int ref) override {
    std::string text = id_of(e) + " off at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")";
    if (size) text += " size " + std::to_string(size->width) + " x " + std::to_string(size->height);
    requests.push_back(text + " mode " + std::to_string(mode) + " ref " + std::to_string(ref));
    taking_off = true;
    bool done = d2d::frame_window::take_off_element(e, at, size, mode, ref);
    taking_off = false;
    return done;
  }
  // A landing is noted whether or not the element is off, so pop.takeOff() on a page at rest still
  // reads "pop lands".
  void land_element(html::element* e) override {
    requests.push_back(id_of(e) + " lands");
    d2d::frame_window::land_element(e);
  }
  // "none" is a null pointer, as for a popup without an anchor, and "?" an element without an id.
  // The converted text is copied into the returned string before the temporary that owns it dies.
  static std::string id_of(html::element* e) {
    if (!e) return "none";
    tool::ustring id = e->attributes.get(html::attribute::id_id);
    return id.is_empty() ? "?" : tool::to_utf8_bom(id.to_slice(), false).c_str();
  }
  // Joins the notes and empties the list, so a call reports what came in since the last one. Two
  // requests where a case expects one give "first; second" and fail the comparison.
  std::string take() {
    std::string out;
    for (const std::string& r : requests) out += (out.empty() ? "" : "; ") + r;
    requests.clear();
    return out;
  }
  std::vector<std::string> requests;
  bool taking_off = false;
};

// With the margins at 0 the body padding puts the parent div at (30, 12), which the relativeTo:
// 'parent' case relies on: (5, 6) becomes (35, 18). The test scripts use the constants a and pop
// by name.
const char* const popup_page =
    "<html style='margin:0'><body style='margin:0;padding:12px 0 0 30px'>"
    "<div id=parent><button id=a>anchor</button>"
    "<div id=pop style='width:40px;height:20px;background:red'>popup</div></div>"
    "<script>var log = []; const a = document.getElementById('a'), pop = document.getElementById('pop');</script>"
    "</body></html>";

class ElementPopups : public ScriptWindowFixture {
protected:
  // The reset clears monitors an earlier test may have added. The page must open in a
  // requests_frame, because the static_cast in frame() does not check the type.
  void SetUp() override {
    ScriptWindowFixture::SetUp();
    winapi_testing::reset_monitors();
    dense = mswin::testing::add_dense_monitor();
    open_page<requests_frame>(popup_page, 400, 300);
  }
  void TearDown() override {
    ScriptWindowFixture::TearDown();
    winapi_testing::reset_monitors();
  }
  requests_frame& frame() { return static_cast<requests_frame&>(*w); }
  html::element* by_id(const char16_t* id) {
    return w->get_document()->find_by_id(tool::wchars(id, std::char_traits<char16_t>::length(id)));
  }
  // Closes every popup and lands every element, forgetting the requests that made them.
  void reset() {
    // This call is itself noted as a landing, which is why the list is emptied last. Emptied
    // earlier, it would leave a stray "pop lands" for the next case.
    eval("pop.takeOff()");
    w->dismiss_popups();
    for (html::element* e : {by_id(u"pop"), by_id(u"a")})
      if (e && e->has_state(html::state::popup)) w->close_popup(e, false);
    pump();
    frame().take();
  }
  // One script, the text of its value, and the notes it must leave as take() joins them; an empty
  // requests string means the view must not be asked.
  struct request_case {
    const char* script;
    const char* answer;
    const char* requests;
  };
  // Pumps before it reads the notes, so a request served from the message loop counts too, and
  // resets after each case, so that the cases do not depend on their order.
  void expect_requests(std::initializer_list<request_case> cases) {
    for (const request_case& c : cases) {
      EXPECT_EQ(eval(c.script), c.answer) << c.script;
      pump();
      EXPECT_EQ(frame().take(), c.requests) << c.script;
      reset();
    }
  }
  HMONITOR dense = nullptr;
};

TEST_F(ElementPopups, PopupRequests) {
  // In the code the low half is the anchor's alignment and the high half the popup's: popupFor(a,
  // 2, 8) gives 00080002. With a point the high half is FFFF and the low half is the popup's
  // alignment. popupFor(a) fills in 1 and 7, yet giving just the 2 leaves the other at 0. A point
  // needs both x and y; x alone falls back to the alignments. A type, heading or axis left out
  // reads 80000000, as does the unknown heading 'sideways'. Durations of 0.3 and 300 both read
  // 300, and 1e300 stops at 2147483647.
  expect_requests({
      {"pop.popupAt(10, 20)", "true", "pop for none: FFFF0007 (10, 20) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupAt(10.9, -20, 3)", "true", "pop for none: FFFF0003 (10, -20) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupAt(NaN, Infinity, undefined)", "true", "pop for none: FFFF0007 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupFor(a)", "true", "pop for a: 00070001 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupFor(a, 2, 8)", "true", "pop for a: 00080002 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupFor(a, 2)", "true", "pop for a: 00000002 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"a.popup(pop) === pop", "true", "pop for a: 00000000 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"a.popup(pop, {x: 10, y: 20}) === pop", "true", "pop for a: FFFF0007 (10, 20) 1, 80000000 80000000 80000000 -1"},
      {"a.popup(pop, {x: 10, y: 20, popupAt: 5}) === pop", "true",
       "pop for a: FFFF0005 (10, 20) 1, 80000000 80000000 80000000 -1"},
      {"a.popup(pop, {x: 10, anchorAt: 2, popupAt: 8}) === pop", "true",
       "pop for a: 00080002 (0, 0) 1, 80000000 80000000 80000000 -1"},
      {"a.popup(pop, {animationType: 'slide', animationHeading: 'end-to-start', animationAxis: 'horizontal',"
       " animationDuration: 300}) === pop",
       "true", "pop for a: 00000000 (0, 0) 1, 3 1 1 300"},
      {"a.popup(pop, {animationType: 'inherit', animationHeading: 'sideways', animationDuration: 0.3}) === pop", "true",
       "pop for a: 00000000 (0, 0) 1, 80000001 80000000 80000000 300"},
      {"a.popup(pop, {animationType: 'roll', animationDuration: 'fast'}) === pop", "true",
       "pop for a: 00000000 (0, 0) 1, 4 80000000 80000000 0"},
      {"a.popup(pop, {animationDuration: 1e300}) === pop", "true",
       "pop for a: 00000000 (0, 0) 1, 80000000 80000000 80000000 2147483647"},
      {"a.popup(pop, {animationDuration: NaN}) === pop", "true",
       "pop for a: 00000000 (0, 0) 1, 80000000 80000000 80000000 0"},
  });
}

TEST_F(ElementPopups, VirtualNodePopupsBelongToTheirElement) {
  // The attributes arrive as the strings "10" and "20" and must come out as the numbers of the
  // point.
  EXPECT_EQ(eval("const made = a.popup(<div id=\"made\" x=\"10\" y=\"20\">jsx</div>); made.tag + ' ' + (made.parentElement === a)"),
            "div true") << "owned by the element it pops up for";
  pump();
  EXPECT_EQ(frame().take(), "made for a: FFFF0007 (10, 20) 1, 80000000 80000000 80000000 -1")
      << "the node's attributes serve as options";
  reset();
  EXPECT_EQ(eval("a.popup(<div id=\"made2\">jsx</div>, {x: 1, y: 2, popupAt: 3}).tag"), "div");
  pump();
  EXPECT_EQ(frame().take(), "made2 for a: FFFF0003 (1, 2) 1, 80000000 80000000 80000000 -1");
  reset();
}

TEST_F(ElementPopups, ShownAtThePointAndOnItsOwnerChain) {
  EXPECT_EQ(eval("pop.popupAt(100, 50)"), "true");
  pump();
  html::element* pop = by_id(u"pop");
  ASSERT_TRUE(pop->has_state(html::state::popup));
  html::popup* p = w->find_popup(pop);
  ASSERT_TRUE(p && p->get_hwnd());
  RECT r{};
  GetWindowRect(p->get_hwnd(), &r);
  // The point is in client coordinates and GetWindowRect answers in screen coordinates, so it is
  // converted first. The default alignment 7 puts the popup's top left corner there.
  POINT corner = screen(100, 50);
  EXPECT_EQ(r.left, corner.x);
  EXPECT_EQ(r.top, corner.y);
  reset();
  EXPECT_FALSE(pop->has_state(html::state::popup));
}

TEST_F(ElementPopups, BadInput) {
  // The empty requests of the throwing cases show that arguments are checked before the view is
  // asked. An error from an option's getter reaches the script unchanged. The last case does not
  // throw: as options 1e300 and -Infinity become -2147483648, while popupAt() turns NaN and
  // Infinity into 0.
  expect_requests({
      {"try { a.popup(5) } catch (e) { e.constructor.name + ' ' + e.message }", "TypeError expecting element to popup", ""},
      {"try { a.popup({}) } catch (e) { e.message }", "expecting element to popup", ""},
      {"try { a.popup(document.createTextNode('t')) } catch (e) { e.message }", "expecting element to popup", ""},
      {"try { Element.prototype.popupAt.call(null, 1, 2) } catch (e) { e.message }", "Element expected", ""},
      {"try { pop.popupAt(Symbol(), 2) } catch (e) { e.message }", "int expected", ""},
      {"try { pop.popupFor(5) } catch (e) { e.message }", "Element expected", ""},
      {"try { a.popup(pop, {x: Symbol(), y: 1}) } catch (e) { e.message }", "number expected", ""},
      {"try { a.popup(pop, {anchorAt: Symbol()}) } catch (e) { e.message }", "int expected", ""},
      {"try { a.popup(pop, {get animationType() { throw new Error('no') }}) } catch (e) { e.message }", "no", ""},
      {"try { Element.prototype.takeOff.call(null, {}) } catch (e) { e.message }", "Element expected", ""},
      {"a.popup(pop, {x: 1e300, y: -Infinity}) === pop", "true",
       "pop for a: FFFF0007 (-2147483648, -2147483648) 1, 80000000 80000000 80000000 -1"},
  });
}

TEST_F(ElementPopups, TakeOffRequests) {
  POINT origin = screen(0, 0);
  // The view gets its own coordinates, so the expected point is the screen point less the client
  // origin: with an origin of (40, 60), (100, 100) would become (60, 40).
  std::string screen_at = "(" + std::to_string(100 - origin.x) + ", " + std::to_string(100 - origin.y) + ")";
  // The mode follows from window and the point: 1 for floating or no window option, 2 for
  // 'attached' with a point and 3 without, 4 for 'detached', 5 for 'popup'. ref is the alignment,
  // 7 unless given. Half a point reads (0, 0) and half a size is dropped. Fractions are cut, 10.7
  // to 10, and values an int cannot hold, NaN among them, read -2147483648. No argument, null or a
  // string lands the element, and so does the call on a div outside the document.
  expect_requests({
      {"pop.takeOff({x: 10.7, y: 20})", "true", "pop off at (10, 20) mode 1 ref 7"},
      {"pop.takeOff({x: 10})", "true", "pop off at (0, 0) mode 1 ref 7"},
      {"pop.takeOff({x: 10, y: 20, relativeTo: 'window', window: 'attached'})", "true", "pop off at (10, 20) mode 2 ref 7"},
      {"pop.takeOff({window: 'attached'})", "true", "pop off at (0, 0) mode 3 ref 7"},
      {"pop.takeOff({x: 10, y: 20, window: 'detached'})", "true", "pop off at (10, 20) mode 4 ref 7"},
      {"pop.takeOff({x: 10, y: 20, window: 'popup', alignment: 5})", "true", "pop off at (10, 20) mode 5 ref 5"},
      {"pop.takeOff({window: 'floating'})", "true", "pop off at (0, 0) mode 1 ref 7"},
      {"pop.takeOff({x: 5, y: 6, width: 50, height: 40, relativeTo: 'window'})", "true",
       "pop off at (5, 6) size 50 x 40 mode 1 ref 7"},
      {"pop.takeOff({width: 50})", "true", "pop off at (0, 0) mode 1 ref 7"},
      {"pop.takeOff({x: 5, y: 6, relativeTo: 'parent'})", "true", "pop off at (35, 18) mode 1 ref 7"},
      {"pop.takeOff({x: 5, y: 6, relativeTo: 'document'})", "true", "pop off at (5, 6) mode 1 ref 7"},
      {"pop.takeOff()", "true", "pop lands"},
      {"pop.takeOff(null)", "true", "pop lands"},
      {"pop.takeOff('detached')", "true", "pop lands"},
      {"document.createElement('div').takeOff({x: 1, y: 1})", "true", "? lands"},
      {"pop.takeOff({x: NaN, y: 1e300, width: -Infinity, height: 1e10, relativeTo: 'window'})", "true",
       "pop off at (-2147483648, -2147483648) size -2147483648 x -2147483648 mode 1 ref 7"},
  });
  // The string that c_str() points into is a temporary. It lasts until the end of this full
  // expression, so it outlives the comparison inside the call.
  expect_requests({{"pop.takeOff({x: 100, y: 100, relativeTo: 'screen'})", "true",
                    ("pop off at " + screen_at + " mode 1 ref 7").c_str()}});
}

// The modes as the view realises them, on the primary monitor and on the dense one.
TEST_F(ElementPopups, TakeOffModesAndLanding) {
  struct row {
    const char* options;
    int32_t record_mode;
    bool own_window;
    HMONITOR* monitor;  // of the own window
  };
  HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
  const row rows[] = {
      {"{x: 10, y: 20}", html::airborn_ctx::in_view, false, nullptr},
      {"{x: 10, y: 20, relativeTo: 'window', window: 'attached'}", html::airborn_ctx::windowed, true, &primary},
      {"{window: 'attached'}", html::airborn_ctx::in_flow, true, &primary},
      {"{x: 10, y: 20, relativeTo: 'window', window: 'detached'}", html::airborn_ctx::on_screen, true, &primary},
      {"{x: 10, y: 20, relativeTo: 'window', window: 'popup'}", html::airborn_ctx::on_screen, true, &primary},
      {"{x: -1500, y: -800, relativeTo: 'screen', window: 'detached'}", html::airborn_ctx::on_screen, true, &dense},
      {"{x: -1500, y: -800, relativeTo: 'screen', window: 'popup'}", html::airborn_ctx::on_screen, true, &dense},
  };
  html::element* pop = by_id(u"pop");
  for (const row& r : rows) {
    EXPECT_EQ(eval((std::string("pop.takeOff(") + r.options + ")").c_str()), "true") << r.options;
    pump();
    ASSERT_TRUE(pop->airborn()) << r.options;
    EXPECT_EQ(pop->airborn()->mode, r.record_mode) << r.options;
    html::popup* p = w->find_popup(pop);
    EXPECT_EQ(p && p->get_hwnd(), r.own_window) << r.options;
    // MONITOR_DEFAULTTONULL gives null for a window on no monitor, so a misplaced window fails
    // here instead of being matched to the nearest one.
    if (p && p->get_hwnd() && r.monitor)
      EXPECT_EQ(MonitorFromWindow(p->get_hwnd(), MONITOR_DEFAULTTONULL), *r.monitor) << r.options;
    EXPECT_EQ(eval("pop.takeOff()"), "true");
    pump();
    EXPECT_FALSE(pop->airborn()) << r.options << ": landed";
    EXPECT_FALSE(w->find_popup(pop) && w->find_popup(pop)->get_hwnd()) << r.options << ": its window closed";
    frame().take();
  }
}

// DIPs are device pixels times 96 over the monitor's resolution: 10 DIPs are 15 pixels at 144 DPI.
TEST_F(ElementPopups, DipsOnTheDenseMonitor) {
  w->set_window_rect({-2000, -1000, -1600, -700}, true);
  pump();
  settle();
  // At 96 DPI the scaled and the unscaled cases below could not be told apart.
  ASSERT_EQ(w->get_resolution_provider().get_resolution().x, 144);
  // Options of a.popup() and of a takeOff() relative to the window are scaled by 144 / 96: 10 to
  // 15, 20 to 30, 40 to 60. popupAt() and a takeOff() without relativeTo pass their numbers on
  // unscaled, so (10, 20) stays.
  expect_requests({
      {"a.popup(pop, {x: 10, y: 20}) === pop", "true", "pop for a: FFFF0007 (15, 30) 1, 80000000 80000000 80000000 -1"},
      {"pop.popupAt(10, 20)", "true", "pop for none: FFFF0007 (10, 20) 1, 80000000 80000000 80000000 -1"},
      {"pop.takeOff({x: 10, y: 20, width: 40, height: 30, relativeTo: 'window'})", "true",
       "pop off at (15, 30) size 60 x 45 mode 1 ref 7"},
      {"pop.takeOff({x: 10, y: 20})", "true", "pop off at (10, 20) mode 1 ref 7"},
  });
}

}  // namespace
