// Popups shown by the view: where they go against the anchor and the work areas of two
// monitors, what they write onto the popup element, the rules that close them, the events in
// order, and a failed show that leaves nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "html/dom/element.h"
#include "html/markup/attribute_names.h"
#include "html/view/input_fixture.h"
#include "html/view/popup.h"
#include "platform/windows/d2d/text_analysis.h"
#include "support/strings.h"
#include "winapi_testing.h"

namespace {

// A popup window without a native one; closing it is recorded.
class test_popup : public html::popup {
public:
  // Counts the call instead of closing anything, so a test that keeps a handle to the popup can
  // still read afterwards how often it was told to close.
  void close() override { ++closes; }
  int closes = 0;
};

// A view whose client area starts at origin; its popups keep the rectangle they were placed in.
// Its text is shaped, as a window's is, so that clipped text can be told.
class popup_view : public html::view {
public:
  // The tooltip tests for overflowing lines depend on this: whether a line is clipped is read from
  // shaped text.
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
  // This is the offset between view and screen coordinates. With the default origin the 50 x 20
  // anchor at the view's (0,0) covers {100, 200, 150, 220} on the screen, and the placed
  // rectangles are in those screen coordinates too.
  gool::point get_client_origin() override { return origin; }
  // The pointer never leaves the window.
  bool is_point_in_window(gool::point) override { return true; }
  tool::handle<html::popup> create_popup_window(html::element* p, html::element* anchor, html::popup_place_function place,
                                                html::popup_placement& r) override {
    // Stands for a window that could not be created. It returns before adopt_popup, so "placed"
    // keeps its former value and the view has to undo whatever it had already done to the element.
    if (refuse) return nullptr;
    tool::handle<html::popup> w(new test_popup());
    // adopt_popup ties the new window to the element and its anchor and returns the screen
    // rectangle, which the tests compare with the expected one.
    placed = adopt_popup(w.ptr(), p, anchor, place, r);
    return w;
  }
  gool::point origin{100, 200};
  gool::rect placed;
  bool refuse = false;
};

// The primary monitor (work area 1920 x 1040) and one of 2560 x 1440 left of it, higher up.
struct two_monitors {
  // The monitor list is shared by all tests of the process, so it is reset before the second
  // monitor is added and again in the destructor; otherwise a later test would place its popups on
  // a monitor it never asked for.
  two_monitors() {
    winapi_testing::reset_monitors();
    // The first rectangle is the whole monitor, the second its work area, which ends 40 pixels
    // higher. A popup at the bottom must stop at 1040, not at 1080.
    winapi_testing::add_monitor({-2560, -360, 0, 1080}, {-2560, -360, 0, 1040});
  }
  ~two_monitors() { winapi_testing::reset_monitors(); }
};

// The popup elements take no room in the flow, so #rtl follows #a directly at y 20 to 40. With the
// origin {100, 200} its right edge is at 150 and its bottom at 240 on the screen, where the
// right-to-left rows expect the popup.
const char* const popup_page =
    "<style>body{margin:0} #a{width:50px;height:20px} .p{position:popup;width:80px;height:30px}</style>"
    "<div id=a></div><div id=p class=p></div><div id=q class=p><div id=qa style='width:10px;height:10px'></div></div>"
    "<div id=r class=p></div><div id=rtl dir=rtl style='width:50px;height:20px'></div>";

// Sets up the monitors, a view, a laid-out page of 400 x 300 and the link from the view to the
// document. Each test, and in the tables each row, builds its own, because a show writes
// attributes and states onto the elements.
struct popup_page_view {
  explicit popup_page_view(gool::point origin = {100, 200}, const char* markup = popup_page) : host(new popup_view()) {
    host->origin = origin;
    page = layout_test::lay_out(markup, 400, 300, host.ptr());
    host->current_document = page.doc;
  }
  // The popups are closed while their elements and the view still exist; only then does the view
  // let go of the document.
  ~popup_page_view() {
    host->close_all_popups();
    host->current_document.reset();
  }
  html::element* at(const char16_t* id) const { return page.by_id(id); }
  // An attribute that is not there reads as an empty string, which is how the placement table
  // expects that nothing was written.
  std::string attribute(const char16_t* id, const char* name) const {
    tool::ustring text;
    at(id)->attributes.try_get(html::attribute_id_of_cstr(name), text);
    return test_support::ascii(text);
  }
  // Declared first on purpose: members are built in this order and destroyed in reverse, so both
  // monitors exist before the view and the page, and go after them.
  two_monitors monitors;
  tool::handle<popup_view> host;
  layout_test::laid_out page;
};

// show_popup writes its result into the record it is given, so the tests make a new one for each
// show instead of using an old one again.
html::popup_placement record(int code, uint8_t kind = 2) {
  html::popup_placement r;
  r.kind = kind;
  r.code = code;
  return r;
}

// Each row shows one popup in a view of its own and checks the rectangle, the three attributes
// written onto the element, and the axis and heading written back into the record.
TEST(ViewPopups, PlacementAgainstTheAnchorAndTheWorkArea) {
  struct row {
    const char* name;
    gool::point origin;
    const char16_t* anchor;
    // A code with a high half names two points: the popup's in the high half, the anchor's in the
    // low one, laid out like a numeric keypad with 7 at the top left and 3 at the bottom right.
    // 0x10009 puts the popup's bottom-left corner on the anchor's top-right corner (150, 200),
    // which gives {150, 170, 230, 200}.
    int code;
    // With code 18 the kind decides whether the fit is tested: kind 2 flips to the other side when
    // there is no room, kind 3 stays below and is pushed back into the work area.
    uint8_t kind;
    // The value for popup-attachment. Where a row names a real attachment it outranks the code:
    // "right-top" with code 18 goes beside the anchor, not below it.
    const char16_t* style;
    gool::rect placed;
    const char *attachment, *hpos, *vpos;
    // In every row these two agree with the first word of the attachment: bottom is 0,0, top is
    // 0,1, right is 1,0 and left is 1,1. Rows that write no attachment have 1,1. A new row should
    // keep to this.
    int axis, heading;
  };
  // To work out a row, take the anchor on the screen, attach the 80 x 30 popup and test it against
  // the work area. With the origin y of 1015 the anchor ends at 1035, so a popup below would end
  // at 1065, past 1040: with the fit test it goes above, to 985 to 1015, without it up to 1010 to
  // 1040. On the left monitor, a popup right of the anchor would cover x -10 to 70 and cross the
  // edge at 0, so it goes left.
  const row rows[] = {
      {"below", {100, 200}, u"a", 18, 2, u"", {100, 220, 180, 250}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"above", {100, 200}, u"a", 8, 2, u"", {100, 170, 180, 200}, "top-left", "at-left", "at-top", 0, 1},
      {"left, named by the popup's point", {100, 200}, u"a", 4, 2, u"", {20, 195, 100, 225}, "right-middle", "at-left", "at-center", 1, 0},
      {"right", {100, 200}, u"a", 6, 2, u"", {150, 195, 230, 225}, "left-middle", "at-right", "at-center", 1, 1},
      {"overlay", {100, 200}, u"a", 5, 2, u"", {85, 195, 165, 225}, "", "", "", 1, 1},
      {"two points off the table", {100, 200}, u"a", 0x10009, 2, u"", {150, 170, 230, 200}, "", "", "", 1, 1},
      {"two points on the table", {100, 200}, u"a", 0x70009, 2, u"", {150, 200, 230, 230}, "right-top", "", "", 1, 0},
      // The other pairs of the attachment table: the value written is the one whose popup and
      // anchor points the pair names.
      {"two points 1 at 7", {100, 200}, u"a", 0x10007, 2, u"", {100, 170, 180, 200}, "top-left", "", "", 0, 1},
      {"two points 2 at 8", {100, 200}, u"a", 0x20008, 2, u"", {85, 170, 165, 200}, "top-center", "", "", 0, 1},
      {"two points 3 at 9", {100, 200}, u"a", 0x30009, 2, u"", {70, 170, 150, 200}, "top-right", "", "", 0, 1},
      {"two points 4 at 6", {100, 200}, u"a", 0x40006, 2, u"", {150, 195, 230, 225}, "right-middle", "", "", 1, 0},
      {"two points 1 at 3", {100, 200}, u"a", 0x10003, 2, u"", {150, 190, 230, 220}, "right-bottom", "", "", 1, 0},
      {"two points 9 at 3", {100, 200}, u"a", 0x90003, 2, u"", {70, 220, 150, 250}, "bottom-right", "", "", 0, 0},
      {"two points 8 at 2", {100, 200}, u"a", 0x80002, 2, u"", {85, 220, 165, 250}, "bottom-center", "", "", 0, 0},
      {"two points 7 at 1", {100, 200}, u"a", 0x70001, 2, u"", {100, 220, 180, 250}, "bottom-left", "", "", 0, 0},
      {"two points 3 at 1", {100, 200}, u"a", 0x30001, 2, u"", {20, 190, 100, 220}, "left-bottom", "", "", 1, 1},
      {"two points 6 at 4", {100, 200}, u"a", 0x60004, 2, u"", {20, 195, 100, 225}, "left-middle", "", "", 1, 1},
      {"two points 9 at 7", {100, 200}, u"a", 0x90007, 2, u"", {20, 200, 100, 230}, "left-top", "", "", 1, 1},
      {"at the point", {100, 200}, u"a", 0xF0007, 3, u"", {105, 207, 185, 237}, "", "", "", 1, 1},
      {"automatic point", {100, 200}, u"a", 32, 1, u"", {105, 207, 185, 237}, "", "", "", 1, 1},
      {"unknown code places below", {100, 200}, u"a", 77, 2, u"", {100, 220, 180, 250}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"no room below: above", {100, 1015}, u"a", 18, 2, u"", {100, 985, 180, 1015}, "top-left", "at-left", "at-top", 0, 1},
      {"no room below, no fit test", {100, 1015}, u"a", 18, 3, u"", {100, 1010, 180, 1040}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"no room left: right", {10, 200}, u"a", 4, 2, u"", {60, 195, 140, 225}, "left-middle", "at-right", "at-center", 1, 1},
      {"rtl anchor below", {100, 200}, u"rtl", 18, 2, u"", {70, 240, 150, 270}, "bottom-right", "at-right", "at-bottom", 0, 0},
      {"other monitor, no room right", {-60, 100}, u"a", 6, 2, u"", {-140, 95, -60, 125}, "right-middle", "at-left", "at-center", 1, 0},
      {"explicit attachment", {100, 200}, u"a", 18, 2, u"right-top", {150, 200, 230, 230}, "right-top", "", "", 1, 0},
      {"explicit attachment flipped", {1850, 200}, u"a", 18, 2, u"right-top", {1770, 200, 1850, 230}, "left-top", "", "", 1, 1},
      {"inherit attachment is none", {100, 200}, u"a", 18, 2, u"inherit", {100, 220, 180, 250}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"below, no fit test", {100, 200}, u"a", 2, 2, u"", {100, 220, 180, 250}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"below without room stays below", {100, 1015}, u"a", 2, 2, u"", {100, 1010, 180, 1040}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"above, named by the popup's point", {100, 200}, u"a", 24, 2, u"", {100, 170, 180, 200}, "bottom-left", "at-left", "at-top", 0, 0},
      {"no room above: below", {100, 10}, u"a", 24, 2, u"", {100, 30, 180, 60}, "bottom-left", "at-left", "at-bottom", 0, 0},
      {"left in the middle", {100, 200}, u"a", 20, 2, u"", {20, 195, 100, 225}, "right-middle", "at-left", "at-middle", 1, 0},
      {"no room left: right in the middle", {10, 200}, u"a", 20, 2, u"", {60, 195, 140, 225}, "left-middle", "at-right", "at-middle", 1, 1},
      {"right in the middle", {100, 200}, u"a", 22, 2, u"", {150, 195, 230, 225}, "left-middle", "at-right", "at-middle", 1, 1},
      {"left at the top", {100, 200}, u"a", 23, 2, u"", {20, 200, 100, 230}, "right-top", "at-left", "at-top", 1, 0},
      {"right at the top", {100, 200}, u"a", 25, 2, u"", {150, 200, 230, 230}, "left-top", "at-right", "at-top", 1, 1},
      {"no room right: left at the top", {1850, 200}, u"a", 25, 2, u"", {1770, 200, 1850, 230}, "right-top", "at-left", "at-top", 1, 0},
      {"overlay at the bottom-left corner", {100, 200}, u"a", 1, 2, u"", {100, 190, 180, 220}, "", "", "", 1, 1},
      {"overlay at the top-right corner", {100, 200}, u"a", 9, 2, u"", {70, 200, 150, 230}, "", "", "", 1, 1},
      {"overlay at the bottom-right corner", {100, 200}, u"a", 3, 2, u"", {70, 190, 150, 220}, "", "", "", 1, 1},
      {"overlay at the top-left corner", {100, 200}, u"a", 7, 2, u"", {100, 200, 180, 230}, "", "", "", 1, 1},
      {"rtl anchor above", {100, 200}, u"rtl", 8, 2, u"", {70, 190, 150, 220}, "top-right", "at-right", "at-top", 0, 1},
  };
  for (const row& c : rows) {
    popup_page_view pv(c.origin);
    html::element* p = pv.at(u"p");
    // The property must be set before the show, which reads it while placing. Rows without one
    // leave the choice to the code alone.
    if (*c.style) {
      ASSERT_TRUE(p->set_style_property(pv.host.ptr(), "popup-attachment", c.style)) << c.name;
    }
    html::popup_placement r = record(c.code, c.kind);
    // The same offset is set for every row, but only the rows placed at a point use it: 100 + 5
    // and 200 + 7 give the corner (105, 207). In the others it must have no effect.
    r.x = 5;
    r.y = 7;
    ASSERT_TRUE(pv.host->show_popup(p, pv.at(c.anchor), r)) << c.name;
    // The rectangle comes from the view, but axis and heading are read from r, which show_popup
    // received by reference.
    EXPECT_EQ(pv.host->placed, c.placed) << c.name;
    EXPECT_EQ(pv.attribute(u"p", "popup-attachment"), c.attachment) << c.name;
    EXPECT_EQ(pv.attribute(u"p", "hpos"), c.hpos) << c.name;
    EXPECT_EQ(pv.attribute(u"p", "vpos"), c.vpos) << c.name;
    EXPECT_EQ(r.axis, c.axis) << c.name;
    EXPECT_EQ(r.heading, c.heading) << c.name;
    // The element sits where its window is.
    gool::rect box = p->border_box(pv.host.ptr(), 5);
    EXPECT_EQ(box, c.placed) << c.name;
  }
}

// The corners of the anchor and the popup are sums of the origin, an offset and a size. At
// INT32_MAX - 10 the anchor's width of 50 alone leaves the 32-bit range, so a plain addition would
// wrap to the far side of the screen.
TEST(ViewPopups, AnchorsNearTheCoordinateLimitsStayInTheWorkArea) {
  const gool::point origins[] = {{INT32_MAX - 10, INT32_MAX - 10}, {INT32_MIN, INT32_MIN}, {INT32_MIN + 5, 0}};
  for (gool::point origin : origins)
    for (int code : {2, 4, 6, 8, 18, 20, 22, 23, 24, 25, 32, 0xF0003}) {
      popup_page_view pv(origin);
      html::popup_placement r = record(code);
      // The point itself is extreme too, with the two coordinates at opposite limits, for the
      // codes that place the popup at a point.
      r.x = INT32_MAX;
      r.y = INT32_MIN;
      ASSERT_TRUE(pv.host->show_popup(pv.at(u"p"), pv.at(u"a"), r)) << code;
      gool::rect out = pv.host->placed;
      // The work area is looked up at the popup's own corner, so either monitor is accepted as
      // long as the whole popup lies inside one of them.
      gool::rect work = pv.host->get_work_area_at({out.left, out.top});
      EXPECT_TRUE(out.left >= work.left && out.right <= work.right && out.top >= work.top && out.bottom <= work.bottom)
          << "code " << code << " origin " << origin.x << "," << origin.y;
    }
}

// #qa lies inside #q, so the popup would hang on a part of itself. The show must refuse before it
// changes anything: no popup state on the element and no entry in the view's list.
TEST(ViewPopups, ShowingRefusesAnAnchorInsideThePopup) {
  popup_page_view pv;
  html::popup_placement r = record(18);
  EXPECT_FALSE(pv.host->show_popup(pv.at(u"q"), pv.at(u"qa"), r));
  EXPECT_FALSE(pv.at(u"q")->has_state(html::state::popup));
  EXPECT_EQ(pv.host->popups.length(), 0u);
}

TEST(ViewPopups, AFailedShowLeavesTheElementAsItWas) {
  popup_page_view pv;
  html::element* p = pv.at(u"p");
  // From here create_popup_window returns null, so the show fails late, after the element may
  // already have been given its states, its owner and its window flag. The checks below go through
  // these one by one.
  pv.host->refuse = true;
  html::popup_placement r = record(18);
  EXPECT_FALSE(pv.host->show_popup(p, pv.at(u"a"), r));
  EXPECT_FALSE(p->has_state(html::state::popup));
  EXPECT_FALSE(p->has_state(html::state::content_non_editable));
  EXPECT_EQ(p->get_owner_element(), nullptr);
  EXPECT_FALSE(p->has_flag(html::flag::window_root));
  // A later show opens a window.
  pv.host->refuse = false;
  // The failed show may have written into the record, so the second attempt starts from a new one.
  // That it succeeds shows that nothing left from the first attempt blocks the element.
  r = record(18);
  EXPECT_TRUE(pv.host->show_popup(p, pv.at(u"a"), r));
  EXPECT_NE(pv.host->find_popup(p), nullptr);
  EXPECT_TRUE(pv.at(u"a")->has_state(html::state::owns_popup));
}

TEST(ViewPopups, AFailedShowOfADetachedElementGivesBackItsParentLink) {
  popup_page_view pv;
  // Never appended to the document, so it has no parent of its own; a parent left after the failed
  // show could only come from the show.
  html::element_handle loose(new html::element(html::tag::id_div));
  pv.host->refuse = true;
  html::popup_placement r = record(18);
  EXPECT_FALSE(pv.host->show_popup(loose.ptr(), pv.at(u"a"), r));
  EXPECT_EQ(loose->parent(), nullptr) << "the anchor lent its place only for the show";
  EXPECT_FALSE(loose->has_state(html::state::popup));
  EXPECT_FALSE(loose->has_flag(html::flag::window_root));
}

TEST(ViewPopups, ClosingGivesTheFocusBackOnlyWhenAsked) {
  for (bool restore : {true, false}) {
    popup_page_view pv({100, 200},
                       "<style>body{margin:0} #a{width:50px;height:20px} .p{position:popup;width:80px;height:30px}</style>"
                       "<div id=a></div><div id=f tabindex=0>f</div><div id=p class=p></div>");
    html::view* v = pv.host.ptr();
    html::popup_placement r = record(18);
    ASSERT_TRUE(v->show_popup(pv.at(u"p"), pv.at(u"a"), r));
    // The element to return to is set by hand on the open popup, so the test does not depend on
    // which element had the focus when it was shown.
    v->find_popup(pv.at(u"p"))->set_focus_return(pv.at(u"f"));
    // Read after the show and before the close, so that without the restore the expected result is
    // that the close itself moves nothing.
    html::element* before = v->focus_element.ptr();
    EXPECT_TRUE(v->close_popup(pv.at(u"p"), restore));
    EXPECT_EQ(v->focus_element.ptr(), restore ? pv.at(u"f") : before) << restore;
  }
}

// Closes another popup while its own popup is being dismissed.
class closes_another : public html::ctl {
public:
  // The behaviors of this group that handle on_event all subscribe with 0x100; without the
  // subscription the handler would not be asked.
  explicit closes_another(html::element* other) : other(other) { subscriptions = 0x100; }
  bool on_event(html::view* v, html::element*, html::event& e) override {
    // The low byte 19 is the dismissal of a popup. Waiting for the bubbling phase makes the
    // handler act once for an event that passes it on the way down and again on the way up.
    if (!e.is_sinking() && (e.get_code() & 0xFF) == 19 && other) {
      html::element* o = other;
      // Cleared before the call, because close_popup raises a dismissal of its own that may come
      // back to this handler while it is still running; with "other" already null the second entry
      // does nothing.
      other = nullptr;
      v->close_popup(o, false);
    }
    return false;
  }
  html::element* other;
};

// Showing #t makes the view close #s, #r and #q from the newest to the oldest. While #s is
// dismissed its behavior closes #q, so the list shrinks under the walk; going on with an old index
// or pointer would reach a popup that is gone.
TEST(ViewPopups, APopupClosedWhileTheListIsWalkedIsSkippedSafely) {
  popup_page_view pv({100, 200},
                     "<style>body{margin:0} #a,#b{width:50px;height:20px} .p{position:popup;width:80px;height:30px}</style>"
                     "<div id=a></div><div id=b></div><div id=q class=p></div><div id=r class=p></div>"
                     "<div id=s class=p></div><div id=t class=p></div>");
  html::view* v = pv.host.ptr();
  for (const char16_t* id : {u"q", u"r", u"s"}) {
    html::popup_placement r = record(18);
    // The three must be open at the same time for the walk to have something to skip, so they are
    // shown with this mode; #t below keeps the default and so closes them.
    r.mode = 2;
    ASSERT_TRUE(v->show_popup(pv.at(id), pv.at(u"a"), r));
  }
  // The newest is closed first; it takes the oldest with it before the walk reaches it.
  pv.at(u"s")->attach_behavior(v, new closes_another(pv.at(u"q")));
  html::popup_placement r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"t"), pv.at(u"b"), r));
  // Only #t remains: #s and #r were closed by the walk and #q by the handler.
  EXPECT_EQ(v->popups.length(), 1u);
  EXPECT_NE(v->find_popup(pv.at(u"t")), nullptr);
  for (const char16_t* id : {u"q", u"r", u"s"}) EXPECT_FALSE(pv.at(id)->has_state(html::state::popup)) << char(id[0]);
}

// Notes the ids of the elements whose "popupdismissing" passes it, once each, while bubbling.
class dismissing_order : public html::ctl {
public:
  dismissing_order() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    // The sinking pass is left out, so that each event adds one id and not two; an event without a
    // target has no id to note.
    if (e.is_sinking() || (e.get_code() & 0xFF) != 19 || !e.target) return false;
    tool::ustring id;
    e.target->attributes.try_get(html::attribute::id_id, id);
    // Every id is followed by a space, also the last, which is why the expected order "m3 m2 m1 "
    // ends in one.
    order += test_support::ascii(id) + " ";
    return false;
  }
  std::string order;
};

TEST(ViewPopups, NestedPopupsCloseInnermostFirst) {
  popup_page_view pv({100, 200},
                     "<style>body{margin:0} #a{width:50px;height:20px} .p{position:popup;width:80px;height:30px}"
                     ".p div{width:10px;height:10px}</style><div id=a></div>"
                     "<div id=m1 class=p><div id=m1a></div></div><div id=m2 class=p><div id=m2a></div></div>"
                     "<div id=m3 class=p></div>");
  html::view* v = pv.host.ptr();
  // The document takes the behavior when it is attached. The bare pointer stays usable for reading
  // the order, since the document outlives the closing.
  auto* log = new dismissing_order();
  pv.page.doc->attach_behavior(v, log);
  // Each menu is anchored inside the one before it. This makes the chain: a popup anchored in an
  // open one leaves that one open, and closing a menu takes down whatever hangs on its content.
  const std::pair<const char16_t*, const char16_t*> menus[] = {{u"m1", u"a"}, {u"m2", u"m1a"}, {u"m3", u"m2a"}};
  for (auto [menu, anchor] : menus) {
    html::popup_placement r = record(6);
    ASSERT_TRUE(v->show_popup(pv.at(menu), pv.at(anchor), r));
  }
  // Only the outermost is asked to close; the two others follow from the anchors, and they must be
  // dismissed first, while the content they are anchored in is still shown.
  EXPECT_TRUE(v->close_popup(pv.at(u"m1"), false));
  EXPECT_EQ(log->order, "m3 m2 m1 ");
  EXPECT_TRUE(v->popups.is_empty());
}

TEST(ViewPopups, ClosingRules) {
  popup_page_view pv;
  html::view* v = pv.host.ptr();
  // Asks the view's list, not the element's state, so that the two can be checked apart.
  auto shown = [&](const char16_t* id) { return v->find_popup(pv.at(id)) != nullptr; };
  // A menu, a sub-menu anchored inside it, and a tooltip.
  html::popup_placement r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"q"), pv.at(u"a"), r));
  // Its anchor #qa lies inside #q, so the menu stays open although both popups are of kind 2.
  r = record(6);
  ASSERT_TRUE(v->show_popup(pv.at(u"p"), pv.at(u"qa"), r));
  r = record(32, 1);
  ASSERT_TRUE(v->show_popup(pv.at(u"r"), pv.at(u"rtl"), r));
  EXPECT_TRUE(shown(u"q") && shown(u"p") && shown(u"r"));
  // Closing the menu closes the sub-menu first; the tooltip stays.
  EXPECT_TRUE(v->close_popup(pv.at(u"q"), false));
  EXPECT_FALSE(shown(u"q") || shown(u"p"));
  EXPECT_TRUE(shown(u"r"));
  EXPECT_FALSE(pv.at(u"p")->has_state(html::state::popup));
  // The tooltips go with dismiss_popups.
  v->dismiss_popups();
  EXPECT_FALSE(shown(u"r"));
  // A second popup of kind 2 closes the unrelated one; a tooltip closes nothing.
  r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"q"), pv.at(u"a"), r));
  r = record(32, 1);
  ASSERT_TRUE(v->show_popup(pv.at(u"r"), pv.at(u"a"), r));
  EXPECT_TRUE(shown(u"q"));
  r = record(18);
  // The anchor #rtl lies outside #q, so this popup is unrelated to the menu and closes it. The
  // tooltip on #r goes as well.
  ASSERT_TRUE(v->show_popup(pv.at(u"p"), pv.at(u"rtl"), r));
  EXPECT_FALSE(shown(u"q") || shown(u"r"));
  EXPECT_TRUE(shown(u"p"));
  // Scrolling-style closing: the popups anchored inside the element.
  EXPECT_TRUE(v->close_popups_anchored_at(pv.at(u"rtl")));
  EXPECT_FALSE(shown(u"p"));
}

TEST(ViewPopups, ScrollingAPopupClosesOnlyThePopupsAnchoredInsideIt) {
  popup_page_view pv;
  html::view* v = pv.host.ptr();
  html::popup_placement r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"q"), pv.at(u"a"), r));
  r = record(6);
  ASSERT_TRUE(v->show_popup(pv.at(u"p"), pv.at(u"qa"), r));
  // #p hangs on #qa, which moves with the scrolled content, so it would be left in the wrong place
  // and is closed. #q hangs on #a, outside the scrolled element, and is not affected.
  v->on_scroll({0, 5}, pv.at(u"q"), html::view::scroll_instant, true, false);
  EXPECT_EQ(v->find_popup(pv.at(u"p")), nullptr);
  EXPECT_NE(v->find_popup(pv.at(u"q")), nullptr) << "the scrolled drop-down itself stays";
}

TEST(ViewPopups, APointInsideAPopupHitsItsContentBeforeTheCapture) {
  popup_page_view pv;
  html::view* v = pv.host.ptr();
  html::popup_placement r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"q"), pv.at(u"a"), r));
  // The position is in view coordinates, and 2 pixels further is well inside the 10 x 10 box. The
  // capture is on #a, outside the popup, so an answer of #qa can only come from looking into the
  // popups first.
  gool::point at = pv.at(u"qa")->get_position_in_view(v);
  v->set_capture(pv.at(u"a"));
  EXPECT_EQ(v->find_element_at({at.x + 2, at.y + 2}, 1), pv.at(u"qa"));
  v->set_capture(nullptr);
  // A popup whose element is gone leaves the list.
  v->popups.last()->set_root_element(nullptr);
  // The result is not used. The hit test walks the popups, and on the way drops the one that no
  // longer has an element.
  v->find_element_at({at.x + 2, at.y + 2}, 1);
  EXPECT_TRUE(v->popups.is_empty());
}

TEST(ViewPopups, EventsInOrder) {
  popup_page_view pv;
  html::view* v = pv.host.ptr();
  input_test::input_log log;
  // The log writes an entry as name, group and code, then "v" on the way down and "^" on the way
  // up, so "a:b7v p:b7v p:b7^ a:b7^" is one event aimed at #p that passed #a both ways.
  log.groups = "b";
  log.codes = {7, 8, 9, 19};
  for (const char16_t* id : {u"a", u"p"})
    pv.at(id)->attach_behavior(v, new input_test::input_logger(log, std::string(1, char(id[0]))));
  html::popup_placement r = record(18);
  ASSERT_TRUE(v->show_popup(pv.at(u"p"), pv.at(u"a"), r));
  // Gives the view an idle turn between the show and the close, so that events of the show still
  // waiting are delivered before the dismissal. The last event, 9, is aimed at the anchor itself,
  // so #p does not see it.
  v->on_idle();
  EXPECT_TRUE(v->close_popup(pv.at(u"p"), false));
  // The popup's events travel through its anchor, its owner.
  EXPECT_EQ(log.take(),
            "a:b7v p:b7v p:b7^ a:b7^ a:b8v p:b8v p:b8^ a:b8^ a:b19v p:b19v p:b19^ a:b19^ a:b9v a:b9^");
}

TEST(ViewPopups, ADestroyedViewTakesItsPopupsDown) {
  popup_page_view pv;
  html::popup_placement r = record(18);
  ASSERT_TRUE(pv.host->show_popup(pv.at(u"p"), pv.at(u"a"), r));
  // Keeps the window alive after the view has dropped it, otherwise the count of closes could not
  // be read.
  tool::handle<html::popup> w(pv.host->popups[0]);
  pv.host->on_destroy();
  EXPECT_EQ(pv.host->popups.length(), 0u);
  // The cast holds because this view makes no other kind of popup window than test_popup.
  EXPECT_EQ(static_cast<test_popup*>(w.ptr())->closes, 1);
}

// Each block is 20 pixels high, so y alone chooses the owner: #t from 0, #markup from 20, #byid
// from 40, #tip from 60, #none from 80. Below 100 there is nothing.
const char* const tooltip_page =
    "<style>body{margin:0} div{height:20px}</style>"
    "<div id=t title='Hello'><span id=child>x</span></div>"
    "<div id=markup title='' tooltip='<b>bold</b>'>m</div>"
    "<div id=byid titleid=tip>i</div><div id=tip>the tip</div>"
    "<div id=none>n</div>";

TEST(ViewTooltips, ShowAfterTheRestBelowThePointerAndCloseWhenItMovesOff) {
  // The clock is stepped by hand, since the test depends on single milliseconds. The inner block
  // ends the view before the real clock returns, so that none of its timers sees the time jump.
  winapi_testing::use_manual_clock(true);
  winapi_testing::advance_clock(10000);
  {
    popup_page_view pv({100, 200}, tooltip_page);
    html::view* v = pv.host.ptr();
    v->on_mouse(2, 0, 0, {10, 5}, 4);
    // One millisecond past the double-click time is still too early, and the step of 1 further on
    // is the first moment that shows it. The two steps together pin the delay exactly.
    winapi_testing::advance_clock(GetDoubleClickTime() + 1);
    v->fire_due_timers();
    EXPECT_EQ(v->popups.length(), 0u) << "at rest for the double-click time plus 1 ms";
    winapi_testing::advance_clock(1);
    v->fire_due_timers();
    ASSERT_EQ(v->popups.length(), 1u) << "at rest for the double-click time plus 2 ms";
    html::popup* w = v->popups[0].ptr();
    EXPECT_EQ(w->window_kind, 1);
    EXPECT_EQ(w->get_anchor(), pv.at(u"t"));
    // The window also holds the built-in popup shadow (0 2px 6px: 6 px to the left, 4 above).
    EXPECT_EQ(pv.host->placed.left, 110 - 6);
    EXPECT_EQ(pv.host->placed.top, 229 - 4) << "the box 24 pixels below the pointer at 96 DPI";
    // This handle keeps the generated element in memory after the popup has closed, so that it can
    // still be asked whether it was disposed of.
    html::element_handle tip(w->get_root_element());
    EXPECT_EQ(test_support::ascii(tip->get_text()), "Hello");
    // Moving within the owner keeps it; moving off closes it and lets the generated element go.
    v->on_mouse(2, 0, 0, {12, 6}, 4);
    EXPECT_EQ(v->popups.length(), 1u);
    // y 130 is below the last block, so no tooltip owner lies there and no new tooltip takes the
    // place of the closed one.
    v->on_mouse(2, 0, 0, {10, 130}, 4);
    EXPECT_EQ(v->popups.length(), 0u);
    EXPECT_TRUE(tip->is_disposed());
  }
  winapi_testing::use_manual_clock(false);
}

// 24 DIPs below the pointer at the view's resolution; one below 1 is unknown: the standard one.
TEST(ViewTooltips, TwentyFourDipsBelowThePointerAtEveryResolution) {
  struct row {
    int dpi, below;
  };
  // The distance is 24 * dpi / 96: 36 at 144 and 30 at 120. 0 and -96 count as 96 and give 24,
  // neither zero nor a place above the pointer.
  const row rows[] = {{96, 24}, {144, 36}, {120, 30}, {0, 24}, {-96, 24}};
  for (const row& c : rows) {
    popup_page_view pv({100, 200}, tooltip_page);
    html::view* v = pv.host.ptr();
    v->set_resolution(c.dpi, c.dpi);
    ASSERT_TRUE(v->show_tooltip_at({10, 5})) << c.dpi;
    ASSERT_EQ(v->popups.length(), 1u) << c.dpi;
    // This is the box of the element and not of its window, so the shadow is not part of it and
    // left is 110, where the window itself would start at 104.
    gool::rect box = v->popups[0]->get_root_element()->border_box(v, 5);
    EXPECT_EQ(box.left, 110) << c.dpi;
    EXPECT_EQ(box.top, 205 + c.below) << c.dpi;
  }
}

TEST(ViewTooltips, SourcesInOrder) {
  popup_page_view pv({100, 200}, tooltip_page);
  html::view* v = pv.host.ptr();
  struct row {
    gool::point at;
    const char16_t* owner;
    const char* role;
    const char* text;
    int code;
  };
  // #markup has an empty title, which counts as none, so its tooltip attribute is used. That one
  // is parsed as markup: the text is "bold" without the tags.
  const row rows[] = {
      {{10, 5}, u"t", "tooltip", "Hello", 32},
      {{1, 25}, u"markup", "tooltip", "bold", 32},
      {{1, 45}, u"byid", "tooltip", "the tip", 32},
  };
  for (const row& c : rows) {
    html::element_handle tip, owner;
    int code = 0;
    // find_tooltip only looks for the tooltip and fills its three results; no popup is opened, so
    // the rows can share one view.
    ASSERT_TRUE(v->find_tooltip(c.at, tip, owner, code)) << c.role << " " << c.text;
    EXPECT_EQ(owner.ptr(), pv.at(c.owner)) << c.text;
    tool::ustring role;
    tip->attributes.try_get(html::attribute::id_role, role);
    EXPECT_EQ(test_support::ascii(role), c.role) << c.text;
    EXPECT_EQ(test_support::ascii(tip->get_text()), c.text) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
  html::element_handle tip, owner;
  int code = 0;
  EXPECT_FALSE(v->find_tooltip({1, 85}, tip, owner, code)) << "no source";
}

// A handler that answers "tooltiprequest" without a text.
class tooltip_refuser : public html::ctl {
public:
  tooltip_refuser() { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (e.get_type() != 0x9F) return false;
    // Some data is set, but a number and not a text, so the request counts as answered while there
    // is nothing to show.
    e.set_data(tool::value::make_int(1));
    return true;
  }
};

TEST(ViewTooltips, AHandlerAnsweringWithoutTextSuppressesTheTooltip) {
  popup_page_view pv({100, 200}, tooltip_page);
  html::view* v = pv.host.ptr();
  // #t has a title that would normally give "Hello". The refusal must stop the search altogether
  // and not merely pass it on to the next source.
  pv.at(u"t")->attach_behavior(v, new tooltip_refuser());
  html::element_handle tip, owner;
  int code = 0;
  EXPECT_FALSE(v->find_tooltip({2, 5}, tip, owner, code));
  EXPECT_FALSE(tip);
}

TEST(ViewTooltips, NoneOverTheAnchorOfAnOpenPopup) {
  popup_page_view pv({100, 200}, tooltip_page);
  html::view* v = pv.host.ptr();
  html::popup_placement r = record(18);
  // The popup is anchored at #t, whose title is found at this same point in the other tests, so
  // only the open popup can be the reason for finding nothing.
  ASSERT_TRUE(v->show_popup(pv.at(u"none"), pv.at(u"t"), r));
  html::element_handle tip, owner;
  int code = 0;
  EXPECT_FALSE(v->find_tooltip({10, 5}, tip, owner, code));
}

// Answers "tooltiprequest" with a text or an element of its own.
class tooltip_answer : public html::ctl {
public:
  // One of the two must be given: the text is measured when there is no element, and that cannot
  // be done with null. The text is kept as a pointer, so it has to outlive the behavior, as a
  // literal does.
  tooltip_answer(const char16_t* text, html::element* given) : text(text), given(given) { subscriptions = 0x100; }
  bool on_event(html::view*, html::element*, html::event& e) override {
    if (e.get_type() != 0x9F) return false;
    // An element takes precedence over a text and is handed over as the source of the event,
    // whereas a text travels as its data.
    if (given)
      e.set_source(given);
    else
      e.set_data(tool::value::make_string(tool::wchars(text, std::char_traits<char16_t>::length(text))));
    return true;
  }
  const char16_t* text;
  html::element* given;
};

// The first three blocks carry fewer and fewer sources, so each shows which one is next in line.
// The clipped ones are 30 pixels wide, too narrow for their text; "clip" keeps it on one line and
// "lines" lets it wrap.
const char* const tooltip_sources_page =
    "<style>body{margin:0} div{height:20px;width:60px}"
    " .clip{width:30px;overflow:hidden;white-space:nowrap;text-overflow:ellipsis}"
    " .lines{width:30px;overflow:hidden;text-overflow:ellipsis}</style>"
    "<div id=all title=T tooltip='<b>M</b>' titleid=tip>a</div>"
    "<div id=mid title='' tooltip='<b>M</b>' titleid=tip>b</div>"
    "<div id=last titleid=tip>c</div>"
    "<div id=tip>the tip</div>"
    "<div id=clipped class=clip title=T>a long long line</div>"
    "<div id=clip class=clip>a long long line</div>"
    "<div id=cliprtl class=clip dir=rtl>a long long line</div>"
    "<div id=lines class=lines>many words in lines</div>"
    "<div id=linesrtl class=lines dir=rtl>many words in lines</div>"
    "<div id=asked title=T>d</div>"
    "<div id=given title=T>e</div>"
    "<div id=plain>f</div>";

TEST(ViewTooltips, EachElementsSourcesInOrder) {
  popup_page_view pv({100, 200}, tooltip_sources_page);
  html::view* v = pv.host.ptr();
  // Both blocks also have a title, so the answers "H" and "the tip" show that a handler is asked
  // before the attributes.
  pv.at(u"asked")->attach_behavior(v, new tooltip_answer(u"H", nullptr));
  pv.at(u"given")->attach_behavior(v, new tooltip_answer(nullptr, pv.at(u"tip")));
  struct row {
    const char16_t* owner;
    bool found;
    const char* role;
    const char* text;
    int code;
  };
  // The order runs from the handler over title, the tooltip attribute and titleid to clipped text,
  // which comes last: #clipped overflows as #clip does, but its title wins. For clipped text the
  // code depends on the lines and the direction: 4 and 6 for one line, 7 and 9 for several, the
  // larger one for right to left.
  const row rows[] = {
      {u"all", true, "tooltip", "T", 32},
      {u"mid", true, "tooltip", "M", 32},
      {u"last", true, "tooltip", "the tip", 32},
      {u"clipped", true, "tooltip", "T", 32},
      {u"clip", true, "overflow-tooltip", "a long long line", 4},
      {u"cliprtl", true, "overflow-tooltip", "a long long line", 6},
      {u"lines", true, "overflow-multiline-tooltip", "many words in lines", 7},
      {u"linesrtl", true, "overflow-multiline-tooltip", "many words in lines", 9},
      {u"asked", true, "tooltip", "H", 32},
      {u"given", true, "tooltip", "the tip", 32},
      {u"plain", false, "", "", 0},
  };
  for (const row& c : rows) {
    std::string name = test_support::ascii(tool::ustring(c.owner));
    html::element* e = pv.at(c.owner);
    ASSERT_TRUE(e) << name;
    // The point is taken from the laid-out element, 1 pixel in and 5 down, so the table holds no
    // coordinates and blocks can be added without working out the others again.
    gool::point at = e->get_position_in_view(v);
    html::element_handle tip, owner;
    int code = 0;
    ASSERT_EQ(v->find_tooltip({at.x + 1, at.y + 5}, tip, owner, code), c.found) << name;
    if (!c.found) continue;
    EXPECT_EQ(owner.ptr(), e) << name;
    tool::ustring role;
    tip->attributes.try_get(html::attribute::id_role, role);
    EXPECT_EQ(test_support::ascii(role), c.role) << name;
    EXPECT_EQ(test_support::ascii(tip->get_text()), c.text) << name;
    EXPECT_EQ(code, c.code) << name;
  }
}

// The owner's lines are clipped inside its padding and border; the tooltip has its own. Its
// copy lies over them at their width, so that its lines break as theirs do.
TEST(ViewTooltips, AMultiLineOverflowTooltipIsAsWideAsTheTextItCopies) {
  popup_page_view pv({100, 200},
                     "<style>body{margin:0} popup{border:2px solid black;padding:3px}"
                     " #lines{margin-left:200px;padding:4px;border:1px solid;overflow:hidden;text-overflow:ellipsis;"
                     "width:80px;height:20px}</style>"
                     "<div id=lines>many words in several lines here</div>");
  html::view* v = pv.host.ptr();
  html::element* owner = pv.at(u"lines");
  // Both boxes are content boxes in the same coordinates, so the differing paddings and borders of
  // owner and tooltip drop out, and equal left, top and width mean that text lies on text.
  gool::rect text = owner->content_box(v, 5);
  gool::point at = owner->get_position_in_view(v);
  ASSERT_TRUE(v->show_tooltip_at({at.x + 10, at.y + 6}));
  ASSERT_EQ(v->popups.length(), 1u);
  gool::rect box = v->popups[0]->get_root_element()->content_box(v, 5);
  EXPECT_EQ(box.left, text.left);
  EXPECT_EQ(box.top, text.top);
  EXPECT_EQ(box.width(), text.width());
  EXPECT_GT(box.height(), text.height()) << "the whole text, in the lines below";
  // The owner shows just 20 pixels of its text. The full height of its content equals the
  // tooltip's height only if both break the lines at the same words.
  EXPECT_EQ(box.height(), owner->get_min_content_height(v)) << "broken as the text's lines are";
}

// An anchor taller or wider than the work area leaves no room beside or below it, never less:
// the popup takes its size on the other axis and none on that one.
TEST(ViewPopups, AnAnchorLargerThanTheWorkAreaLeavesNoRoomNotLess) {
  const char* page = "<style>body{margin:0} #a{width:3000px;height:3000px} .p{position:popup;width:80px;height:30px}</style>"
                     "<div id=a></div><div id=p class=p></div>";
  struct row {
    int code;
    gool::size size;
  };
  // From the origin -500 the anchor reaches to 2500 both ways, beyond both ends of the primary
  // work area of 1920 x 1040. Codes 2 and 8 place below and above, so the height becomes 0 and the
  // width stays 80; the other four place beside it, so the width becomes 0 and the height stays
  // 30.
  const row rows[] = {{2, {80, 0}}, {8, {80, 0}}, {20, {0, 30}}, {22, {0, 30}}, {23, {0, 30}}, {25, {0, 30}}};
  for (const row& c : rows) {
    popup_page_view pv({-500, -500}, page);
    html::popup_placement r = record(c.code);
    ASSERT_TRUE(pv.host->show_popup(pv.at(u"p"), pv.at(u"a"), r)) << c.code;
    gool::rect out = pv.host->placed;
    gool::rect work = pv.host->get_work_area_at({out.left, out.top});
    // The size on the blocked axis must be exactly 0. A plain subtraction of the anchor from the
    // work area would go below zero and turn the rectangle inside out.
    EXPECT_EQ(out.width(), c.size.width) << c.code;
    EXPECT_EQ(out.height(), c.size.height) << c.code;
    EXPECT_TRUE(out.left >= work.left && out.right <= work.right && out.top >= work.top && out.bottom <= work.bottom) << c.code;
  }
}

}  // namespace
