// Requests to scroll an element to a point: offered to its behaviors before the view scrolls it,
// and held back while the view has layout pending, so that they reach the new scroll range.
#include <gtest/gtest.h>

#include <string>

#include "geometry_fixture.h"
#include "html/behaviors/ctl.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace {

// Notes the request it was offered and answers with a fixed verdict; true claims the request, and
// the view then leaves the element where it is.
class scroll_request_taker : public html::ctl {
public:
  explicit scroll_request_taker(bool takes) : takes(takes) {}
  bool on_scroll_request(html::view*, html::element*, gool::pointf to, uint32_t flags) override {
    // Coordinates are cut to whole numbers, so a request for {0, 120} in the instant mode reads
    // "0,120 flags 1".
    seen = std::to_string(int(to.x)) + "," + std::to_string(int(to.y)) + " flags " + std::to_string(flags);
    return takes;
  }
  bool takes;
  std::string seen;
};

// Content of 500 in a pane of 100 gives a vertical range of 400, the limit the later cases rely
// on.
const char* const pane_page =
    "<div id=pane style='width:100px;height:100px;overflow:auto'><div id=tall style='height:500px'></div></div>";

// The idle pass clears what the first layout left pending; without it a request could be held back
// before a test has changed anything.
layout_test::laid_out settled_pane() {
  layout_test::laid_out r = layout_test::lay_out(pane_page, 800, 600);
  r.view->on_idle();
  return r;
}

TEST(ElementScrollRequests, BehaviorsAreAskedBeforeTheViewScrolls) {
  struct {
    const char* name;
    bool takes;
    int mode;
    const char* seen;
    // Where the pane ends up: 0 when the behavior took the request, 120 when the view carried it
    // out.
    int y;
  } cases[] = {
      {"taken by the behavior", true, html::view::scroll_instant, "0,120 flags 1", 0},
      {"left to the view", false, html::view::scroll_instant, "0,120 flags 1", 120},
      {"the style's mode, taken", true, html::view::scroll_from_style, "0,120 flags 0", 0},
  };
  for (auto& c : cases) {
    // Each case gets a page of its own, so an earlier scroll or behavior cannot affect it.
    layout_test::laid_out r = settled_pane();
    html::element* pane = r.by_id(u"pane");
    tool::handle<scroll_request_taker> taker(new scroll_request_taker(c.takes));
    pane->attach_behavior(r.view.ptr(), taker.ptr());
    pane->request_scroll_to(r.view.ptr(), {0, 120}, c.mode, false);
    EXPECT_EQ(taker->seen, c.seen) << c.name;
    EXPECT_EQ(pane->get_scroll_position(r.view.ptr()).y, c.y) << c.name;
  }
}

TEST(ElementScrollRequests, PendingLayoutHoldsTheRequestBack) {
  struct {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the page as their argument.
    void (*change)(layout_test::laid_out&);
    bool waits;
  } cases[] = {
      {"nothing pending", [](layout_test::laid_out&) {}, false},
      {"a child grew",
       [](layout_test::laid_out& r) { r.by_id(u"tall")->set_attribute(html::attribute::id_style, u"height:900px", r.view.ptr()); },
       true},
      {"content appended",
       [](layout_test::laid_out& r) {
         html::element_handle more(new html::element(html::tag::id_div));
         more->set_attribute(html::attribute::id_style, u"height:400px", nullptr);
         // Adds 400 below the existing 500, so the content is 900 high, as in the case of the
         // grown child, and the range becomes 800.
         r.by_id(u"pane")->append_child(html::node_handle(more.ptr()), r.view.ptr());
       },
       true},
  };
  for (auto& c : cases) {
    layout_test::laid_out r = settled_pane();
    html::element* pane = r.by_id(u"pane");
    c.change(r);
    // Past the end of the first layout's range (400), inside the grown one.
    pane->request_scroll_to(r.view.ptr(), {0, 700}, html::view::scroll_instant, false);
    // With nothing pending, 700 is clamped to the old range at once and stays 400. Otherwise the
    // pane has not moved yet, and the idle pass below takes it to 700, inside the new range of
    // 800.
    EXPECT_EQ(pane->get_scroll_position(r.view.ptr()).y, c.waits ? 0 : 400) << c.name;
    r.view->on_idle();
    EXPECT_EQ(pane->get_scroll_position(r.view.ptr()).y, c.waits ? 700 : 400) << c.name;
    // Holds for the case that never waited as well: no request may stay queued to scroll the pane
    // again later.
    EXPECT_TRUE(r.view->updates.scroll_requests.is_empty()) << c.name;
  }
}

TEST(ElementScrollRequests, WithoutAViewTheElementScrollsAtOnce) {
  tool::handle<geometry_fixture::geo_element> e(new geometry_fixture::geo_element());
  tool::handle<html::style> s = geometry_fixture::block_style();
  s->overflow_y = html::style::overflow_auto;
  html::layout_data& d = geometry_fixture::give_layout(e.ptr(), s, 400, 400);
  d.min_content_width = d.min_content_height = 0;
  d.extent_width = d.extent_height = 1000;
  // Without a view even the animated mode takes effect immediately, and the target is clamped to
  // 1000 - 400 + 1 = 601.
  e->request_scroll_to(nullptr, {0, 5000}, html::view::scroll_animated, false);
  EXPECT_EQ(e->get_scroll_position(nullptr).y, 601);
}

}  // namespace
