// What a laid-out element repaints when its style changes only in paint: the view receives the
// element's own area in view coordinates (a box), its paragraph's (an inline element), or that
// of the box around it (a box without content of its own). Its behaviors that take
// notifications are told how far each change reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/behaviors/ctl.h"
#include "html/dom/element.h"
#include "html/layout/layout_fixture.h"
#include "platform/windows/d2d/text_analysis.h"

namespace {

// Shapes its paragraphs as a window does, so that inline elements have boxes.
class repaint_recording_view : public html::view {
public:
  bool analyze_text_flow(html::element* block, html::tflow::text_flow& flow, tool::slice<html::node_handle> nodes) override {
    return d2d::analyze_text_flow(this, block, flow, nodes);
  }
  // Each area is kept separately and in order, so a test can ask whether a single one of them
  // covers the element.
  void update_rect(const gool::rect& r) override { repainted.push_back(r); }
  std::vector<gool::rect> repainted;
};

// Shared edges count as covered, so an exact match passes, and so does any larger area.
bool covers(const gool::rect& outer, const gool::rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
}

std::string rect_text(const gool::rect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// The 50px spacer and the 30px margin put the box at x 30, y 50. An area reported in the element's
// own coordinates would start at 0, 0 and end above the box, so it would fail to cover it. The
// last element has zero height and shows nothing but its 4px border.
TEST(ElementStyleChanges, APaintOnlyChangeRepaintsWhereTheElementIs) {
  struct row {
    const char* name;
    const char16_t* id;
    const char* property;
    const char16_t* value;
  } rows[] = {
      {"a block's background", u"box", "background-color", u"red"},
      {"a block's text colour", u"box", "color", u"blue"},
      {"an inline element's colour", u"word", "color", u"blue"},
      {"the border of a box without content, repainted by the box around it", u"rule", "border-top-color", u"blue"},
  };
  for (const row& r : rows) {
    tool::handle<repaint_recording_view> v(new repaint_recording_view());
    layout_test::laid_out page = layout_test::lay_out(
        "<body style='margin:0'><div style='height:50px'></div>"
        "<div id=box style='margin-left:30px;width:100px;height:40px'>x <span id=word>y</span></div>"
        "<div id=rule style='margin-left:30px;height:0;border-top:4px solid red'></div></body>",
        400, 300, v.ptr());
    v->current_document = page.doc;
    // Finishes the work left from loading; the list is then cleared before the change, so that a
    // repaint of the fresh page cannot pass for the one under test.
    v->on_idle();
    html::element* e = page.by_id(r.id);
    // Measured before the change, which is valid afterwards too because a colour does not move or
    // resize anything.
    gool::rect shown = e->border_box(v.ptr(), 4);
    ASSERT_FALSE(shown.is_empty()) << r.name;
    v->repainted.clear();
    ASSERT_TRUE(e->set_style_property(v.ptr(), tool::chars(r.property), tool::wchars(r.value))) << r.name;
    v->on_idle();
    std::string seen;
    bool covered = false;
    for (const gool::rect& area : v->repainted) {
      seen += rect_text(area) + " ";
      covered |= covers(area, shown);
    }
    EXPECT_TRUE(covered) << r.name << ": the element shows at " << rect_text(shown) << ", repainted " << seen;
    // Makes the view let go of the document while the page, which is destroyed before the view,
    // still exists.
    v->current_document.reset();
  }
}

// Notes the notification codes it is sent.
class notified_ctl : public html::ctl {
public:
  // A list rather than the last code, so that a repeated or additional notification makes the
  // comparison fail.
  void on_notification_0800(html::view*, html::element*, uint32_t code) override { codes.push_back(code); }
  std::vector<uint32_t> codes;
};

// The codes grow with the reach of the change: 2 for a repaint, 3 for a move, 4 for a new
// measurement, 5 for a rebuild. Each row expects exactly one code, or none when the property
// already has the value.
TEST(ElementStyleChanges, BehaviorsThatTakeNotificationsLearnTheUpdateAChangeAsks) {
  struct row {
    const char* name;
    const char* property;
    const char16_t* value;
    std::vector<uint32_t> told;
  } rows[] = {
      {"a colour repaints", "color", u"blue", {2}},
      {"an offset of a positioned box moves it", "left", u"7px", {3}},
      {"a width measures again", "width", u"120px", {4}},
      {"a display builds anew", "display", u"inline-block", {5}},
      {"the value it has changes nothing", "height", u"40px", {}},
  };
  for (const row& r : rows) {
    tool::handle<html::view> v(new html::view());
    layout_test::laid_out page = layout_test::lay_out(
        "<body style='margin:0'><div id=box style='position:relative;width:100px;height:40px'>x</div>"
        "<div id=quiet style='width:100px'>y</div></body>",
        400, 300, v.ptr());
    v->current_document = page.doc;
    v->on_idle();
    // These handles keep both behaviors alive on the test's side, so their codes can be read
    // whatever the element does with them.
    tool::handle<notified_ctl> told(new notified_ctl()), quiet(new notified_ctl());
    // Clears this one bit and keeps the other subscriptions. The first behavior stays as
    // constructed, so the two differ only in this.
    quiet->subscriptions &= ~html::ctl::subscription_notification;
    page.by_id(u"box")->attach_behavior(v.ptr(), told.ptr());
    page.by_id(u"box")->attach_behavior(v.ptr(), quiet.ptr());
    page.by_id(u"box")->set_style_property(v.ptr(), tool::chars(r.property), tool::wchars(r.value));
    // The codes are compared only after the idle pass, so the row does not depend on whether the
    // setter or the pass sends them.
    v->on_idle();
    EXPECT_EQ(told->codes, r.told) << r.name;
    EXPECT_TRUE(quiet->codes.empty()) << r.name << ": one that does not take notifications is not told";
    v->current_document.reset();
  }
}

}  // namespace
