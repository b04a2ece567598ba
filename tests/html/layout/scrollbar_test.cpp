// Scrollbars: the slider's length and place for a range and page, positions (reversed bars
// count from the far end), the parts under points, part styles from the master style set,
// mouse records turned into the bar's scroll events and its cursor, the scroll record's bar
// setup (a row group's bar in a table scrolling sideways, the strip a horizontal bar adds to a box
// as high as its content), the rubber band and the indicator's fade.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "gool/cursor.h"
#include "html/layout/layout_data.h"
#include "html/layout/scrollbar_indicator.h"
#include "html/view/event_mouse.h"
#include "html/view/event_scroll.h"
#include "layout_fixture.h"

namespace {

using html::scrollbar;

// Records the scroll events the bars send: (command, position, part).
class scroll_recording_view : public html::view {
public:
  std::vector<std::tuple<int, int, int>> sent;
  bool send_event(html::event& e) override {
    if (auto* s = dynamic_cast<html::event_scroll*>(&e))
      sent.emplace_back(s->scroll_command, s->position, s->data.is_undefined() ? 0 : int(s->data.get_int()));
    return true;
  }
};

// A bare vertical bar of the given length and thickness laid out without styles: the arrows
// are as long as the bar is thick.
scrollbar bar_of(int along, int thick, int lo, int hi, int page, int position) {
  scrollbar b(true);
  b.set_rect({0, 0, thick, along});
  b.set_range(nullptr, nullptr, lo, hi, page, 1);
  b.set_position(nullptr, nullptr, position, false);
  b.layout(nullptr, nullptr);
  return b;
}

TEST(Scrollbars, SliderLengthAndPlaceFollowRangeAndPage) {
  struct geometry_case {
    int along, thick, lo, hi, page, position;
    int prev, next, slider, start;
  } cases[] = {
      {200, 16, 0, 1000, 100, 0, 16, 16, 16, 16},      // 168 x 100 / 1000, at least 8
      {200, 16, 0, 1000, 100, 900, 16, 16, 16, 168},   // at the end the slider touches "next"
      {200, 16, 0, 1000, 990, 0, 16, 16, 166, 16},     // a big page, a long slider
      {200, 16, 0, 100, 100, 0, 16, 16, 0, 16},        // everything fits: no slider
      {20, 16, 0, 1000, 100, 0, 10, 10, 0, 0},         // shorter than its arrows: split, no slider
      {200, 16, 0, 0, 100, 0, 16, 16, 0, 0},           // an empty range: no slider
      {50000, 16, 0, 100000, 50000, 0, 16, 16, 24984, 16},  // products past 32 bits
      {60000, 16, 0, 2000000000, 50000, 1999950000, 16, 16, 8, 59976},
  };
  for (const geometry_case& c : cases) {
    scrollbar b = bar_of(c.along, c.thick, c.lo, c.hi, c.page, c.position);
    EXPECT_EQ(b.prev_length, c.prev) << c.along << " " << c.page;
    EXPECT_EQ(b.next_length, c.next) << c.along << " " << c.page;
    EXPECT_EQ(b.slider_length, c.slider) << c.along << " " << c.page;
    EXPECT_EQ(b.slider_start, c.start) << c.along << " " << c.page;
  }
}

TEST(Scrollbars, PositionsPartsAndOffsets) {
  scrollbar b = bar_of(200, 16, 0, 1000, 100, 0);
  EXPECT_EQ(b.set_position(nullptr, nullptr, 5000, false), 0);
  EXPECT_EQ(b.get_position(), 900) << "past the end stores the last page";
  b.set_position(nullptr, nullptr, 5000, true);
  EXPECT_EQ(b.get_position(), 5000) << "unclamped";
  b.set_range(nullptr, nullptr, 0, 500, 100, 10);
  EXPECT_EQ(b.get_position(), 401) << "a narrower range pulls the position in";

  scrollbar r = bar_of(200, 16, 0, 1000, 100, 0);
  r.reversed = true;
  r.set_position(nullptr, nullptr, 300, false);
  EXPECT_EQ(r.get_position(), 301);

  scrollbar h = bar_of(200, 16, 0, 1000, 100, 450);
  struct part_case {
    int y, part;
  } parts[] = {{0, scrollbar::part_prev}, {15, scrollbar::part_prev}, {16, scrollbar::part_prev_page},
               {h.slider_start, scrollbar::part_slider}, {h.slider_start + h.slider_length, scrollbar::part_next_page},
               {184, scrollbar::part_next}, {199, scrollbar::part_next}};
  for (const part_case& c : parts) EXPECT_EQ(h.hit_test_part({5, c.y}), c.part) << c.y;
  // Offsets and positions map onto each other.
  EXPECT_EQ(h.offset_to_position(16, 200), 0);
  EXPECT_EQ(h.offset_to_position(168, 200), 901) << "the slider at the end: the last page and one";
  // The track maps one more position than the range less a page holds.
  EXPECT_NEAR(h.offset_to_position(h.position_to_offset(450), 200), 450, 1);
  // Part states: the hot part hovers, pressed it is active; a bar that fits is disabled.
  h.hot_part = scrollbar::part_slider;
  EXPECT_EQ(h.part_state_bits(scrollbar::part_slider), 2u);
  h.pressed = true;
  EXPECT_EQ(h.part_state_bits(scrollbar::part_slider), 6u);
  EXPECT_EQ(h.part_state_code(scrollbar::part_slider), 3);
  EXPECT_EQ(h.part_state_code(scrollbar::part_next), 1);
  scrollbar fits = bar_of(200, 16, 0, 50, 100, 0);
  EXPECT_EQ(fits.part_state_bits(scrollbar::part_next), 128u);
  EXPECT_EQ(fits.part_state_code(scrollbar::part_corner), 1);
}

TEST(Scrollbars, RubberBandBoundsTheOverscroll) {
  struct band_case {
    int a, lo, hi, d, low, high;
  } cases[] = {
      {-1000, 0, 5000, 800, -100, -1},  // approaches at most an eighth before the start
      {9000, 0, 5000, 800, 4201, 4300},  // and after the last page
      {300, 0, 5000, 800, 300, 300},     // inside: unchanged
      {-50, 0, 5000, 7, 0, 0},           // no room to overshoot below 8 pixels: clamped
      {5100, 0, 5000, 7, 4993, 4993},
      {400, 0, 500, 800, 0, 0},          // content shorter than the view: the start
  };
  for (const band_case& c : cases) {
    int r = html::rubber_band(c.a, c.lo, c.hi, c.d);
    EXPECT_GE(r, c.low) << c.a << " " << c.d;
    EXPECT_LE(r, c.high) << c.a << " " << c.d;
  }
}

// A pane of 100 x 200 with a bar over its right edge, its range 0..1000 with a page of 100.
struct bar_page {
  tool::handle<scroll_recording_view> v{new scroll_recording_view()};
  layout_test::laid_out r = layout_test::lay_out("<div id=pane style='width:100px;height:200px'></div>", 800, 600, v.ptr());
  html::element* pane = r.by_id(u"pane");
  scrollbar bar{true};
  bar_page() {
    bar.set_rect({84, 0, 100, 200});
    bar.set_range(v.ptr(), pane, 0, 1000, 100, 10);
    bar.layout(v.ptr(), pane);
  }
  bool mouse(int code, gool::point at, uint32_t buttons, int flags = 0) {
    html::event_mouse e(pane, code | html::event::sinking);
    e.position = at;
    e.buttons = buttons;
    e.flags = flags;
    return bar.on_mouse(v.ptr(), pane, e);
  }
};

TEST(Scrollbars, PartStylesComeFromTheMasterSet) {
  bar_page p;
  // "std-v-scrollbar": the whole bar 12 pixels thick, its parts styled, the arrows 12 long.
  EXPECT_EQ(p.bar.get_vertical_thickness(p.v.ptr(), p.pane), 12);
  for (int part : {scrollbar::part_back, scrollbar::part_base, scrollbar::part_slider, scrollbar::part_next,
                   scrollbar::part_prev, scrollbar::part_corner})
    EXPECT_TRUE(p.bar.part_styles[part]) << part;
  EXPECT_EQ(p.bar.prev_length, 12);
  EXPECT_EQ(p.bar.slider_length, 17) << "(200 - 24) x 100 / 1000";
}

TEST(Scrollbars, PartLengthsComeFromTheOwnersSet) {
  layout_test::laid_out r = layout_test::lay_out(
      "<style>@set my-bar { :root { width: 10px } slider { min-height: 30px } slider:hover { min-height: 40px }"
      " prev { height: 5px } next { display: none } }"
      "#pane { vertical-scrollbar: my-bar }</style><div id=pane style='width:100px;height:200px'></div>",
      800, 600);
  html::element* pane = r.by_id(u"pane");
  scrollbar bar(true);
  bar.set_rect({90, 0, 100, 200});
  bar.set_range(r.view.ptr(), pane, 0, 10000, 100, 10);
  bar.layout(r.view.ptr(), pane);
  EXPECT_EQ(bar.get_vertical_thickness(r.view.ptr(), pane), 10);
  EXPECT_EQ(bar.prev_length, 5);
  EXPECT_EQ(bar.next_length, 0) << "a part not displayed takes no length";
  EXPECT_EQ(bar.slider_length, 30) << "the minimum slider length";
  bar.hot_part = scrollbar::part_slider;
  bar.layout(r.view.ptr(), pane);
  EXPECT_EQ(bar.slider_length, 40) << "slider:hover applies to the hot slider";
}

TEST(Scrollbars, MouseRecordsBecomeScrollEvents) {
  constexpr int down = 4, up = 3, move = 2, tick = 7;
  bar_page p;
  const int slider_middle = p.bar.slider_start + p.bar.slider_length / 2;
  // A press on "next-page" pages forward; ticks repeat it while the pointer stays on it.
  EXPECT_TRUE(p.mouse(down, {90, 190 - 16}, 1));
  EXPECT_TRUE(p.mouse(tick, {90, 190 - 16}, 1));
  EXPECT_TRUE(p.mouse(tick, {90, 5}, 1));
  EXPECT_TRUE(p.mouse(up, {90, 5}, 0));
  // Arrows step; "prev" at the start stays at the start.
  EXPECT_TRUE(p.mouse(down, {90, 195}, 1));
  EXPECT_TRUE(p.mouse(up, {90, 195}, 1));
  EXPECT_TRUE(p.mouse(down, {90, 2}, 1));
  EXPECT_TRUE(p.mouse(up, {90, 2}, 1));
  using sent = std::tuple<int, int, int>;
  EXPECT_EQ(p.v->sent, (std::vector<sent>{{4, 100, 5}, {4, 100, 5}, {2, 10, 1}, {3, 0, 2}}));
  p.v->sent.clear();
  // The slider: grabbed, dragged 76 pixels (about half the free track of 159), released.
  EXPECT_TRUE(p.mouse(down, {90, slider_middle}, 1));
  EXPECT_TRUE(p.mouse(move, {90, slider_middle + 76}, 1));
  EXPECT_TRUE(p.mouse(up, {90, slider_middle + 76}, 1));
  EXPECT_EQ(p.v->sent, (std::vector<sent>{{10, 0, 3}, {6, 431, 3}, {7, 0, 3}}));
  EXPECT_FALSE(p.bar.pressed);
  // Outside the bar nothing is handled and nothing is hot.
  EXPECT_FALSE(p.mouse(move, {10, 10}, 0));
  EXPECT_EQ(p.bar.hot_part, 0);
  // Shift-press: the slider's middle jumps under the pointer.
  p.v->sent.clear();
  EXPECT_TRUE(p.mouse(down, {90, 100}, 1, 0x2));
  ASSERT_EQ(p.v->sent.size(), 1u);
  EXPECT_EQ(std::get<0>(p.v->sent[0]), 6);
  EXPECT_NEAR(std::get<1>(p.v->sent[0]), 450, 8);
  EXPECT_TRUE(p.mouse(up, {90, 100}, 1));
  // Over the bar the pointer is the arrow, whatever the owner's cursor; elsewhere the bar leaves
  // it alone.
  for (gool::point at : {gool::point{90, 100}, gool::point{10, 10}}) {
    html::event_mouse e(p.pane, move | html::event::sinking);
    e.position = at;
    p.bar.on_mouse(p.v.ptr(), p.pane, e);
    EXPECT_EQ(e.mouse_object.ptr(), at.x == 90 ? gool::cursor::stock(0) : nullptr) << at.x;
  }
}

TEST(Scrollbars, RowGroupBarStaysAtTheVisibleEdgeOfATableScrollingSideways) {
  for (bool sideways : {true, false}) {
    std::string markup = std::string("<table id=t style='width:200px;border-spacing:0;") +
                         (sideways ? "overflow-x:scroll" : "overflow-x:hidden") +
                         "'><tbody id=b style='overflow-y:scroll;height:50px'><tr><td></td></tr></tbody></table>";
    layout_test::laid_out r = layout_test::lay_out(markup, 800, 600);
    html::view* v = r.view.ptr();
    html::element* t = r.by_id(u"t");
    html::element* b = r.by_id(u"b");
    ASSERT_TRUE(t && b);
    // A row group 300 wide at x 2 in the 200 wide table, its rows taller than it.
    b->morph_to_table_body(v);
    b->layout->content_width = 300;
    b->layout->content_height = 50;
    b->set_position({2, 0});
    html::scroll_ctx& s = b->layout->scroll;
    s.set_vertical_range(v, b, {0, 100}, 50, html::scroll_ctx::mode_always);
    ASSERT_TRUE(s.vertical);
    s.place_bars(v, b);
    EXPECT_EQ(s.vertical->get_rect().right, sideways ? t->get_viewport_rect(v).right - 2 : 300) << sideways;
  }
}

TEST(Scrollbars, ScrollRecordCreatesAndDropsBars) {
  layout_test::laid_out r = layout_test::lay_out(
      "<div id=auto style='width:100px;height:100px;overflow:auto'></div>"
      "<div id=always style='width:100px;height:100px;overflow:scroll'></div>"
      "<div id=indicator style='width:100px;height:100px;overflow:scroll-indicator'></div>",
      800, 600);
  html::view* v = r.view.ptr();
  struct record_case {
    const char16_t* id;
    int hi;             // content extent, page 100
    bool created;       // a bar taking space appeared
    bool has_bar;
  } cases[] = {
      {u"auto", 50, false, false},       // fits: no bar
      {u"auto", 500, true, true},        // overflows: a bar
      {u"always", 50, true, true},       // "scroll" keeps a bar however little content
      {u"indicator", 500, false, true},  // an overlay takes no space
  };
  for (const record_case& c : cases) {
    html::element* e = r.by_id(c.id);
    html::scroll_ctx& s = e->layout->scroll;
    s.remove_bar(1);  // the layout's own set-up may have made one already
    EXPECT_EQ(s.set_vertical_range(v, e, {0, c.hi}, 100, html::scroll_ctx::mode_from_style), c.created) << c.hi;
    EXPECT_EQ(bool(s.vertical), c.has_bar) << c.hi;
  }
  html::element* a = r.by_id(u"auto");
  html::scroll_ctx& s = a->layout->scroll;
  EXPECT_FALSE(s.set_vertical_range(v, a, {0, 600}, 100, html::scroll_ctx::mode_from_style)) << "updated, not created";
  EXPECT_EQ(s.vertical->maximum, 600);
  EXPECT_TRUE(s.set_vertical_range(v, a, {0, 80}, 100, html::scroll_ctx::mode_from_style)) << "removed";
  EXPECT_FALSE(s.vertical);
  EXPECT_TRUE(dynamic_cast<html::scrollbar_indicator*>(r.by_id(u"indicator")->layout->scroll.vertical.ptr()));
  // A horizontal bar that is always shown keeps a page larger than its range.
  html::element* always = r.by_id(u"always");
  always->layout->scroll.set_horizontal_range(v, always, {0, 50}, 100, html::scroll_ctx::mode_always);
  EXPECT_EQ(always->layout->scroll.horizontal->page, 100);
  // Placed in the padding box at the right edge, the horizontal bar below it.
  always->layout->scroll.place_bars(v, always);
  EXPECT_EQ(always->layout->scroll.vertical->get_rect(), (gool::rect{88, 0, 100, 88}));
  EXPECT_EQ(always->layout->scroll.horizontal->get_rect(), (gool::rect{0, 88, 88, 100}));
}

// A bar that comes with the overflow leaves its strip to the children laid out again: the
// page's body fills what the bar leaves, both fresh and after the window shrinks.
TEST(Scrollbars, ABarThatComesLeavesTheRestOfTheWidthToTheContent) {
  const std::string page =
      "<body id=body style='margin:24px'><div style='width:420px;height:90px'></div>"
      "<div style='height:900px'></div></body>";
  layout_test::laid_out fresh = layout_test::lay_out(page, 800, 600);
  html::element* body = fresh.by_id(u"body");
  const int bar = 800 - fresh.doc->get_viewport_rect(fresh.view.ptr()).width();
  EXPECT_GT(bar, 0) << "the page overflows, so the root has a bar";
  EXPECT_EQ(body->get_size().width, 800 - bar - 48);
  layout_test::laid_out resized = layout_test::lay_out(page, 1024, 768);
  resized.doc->layout_as_root(resized.view.ptr(), {800, 600});
  EXPECT_EQ(resized.by_id(u"body")->get_size().width, 800 - bar - 48);
}

// The root's first layout is made beside an assumed bar, kept only for content more than twice
// the view's height: every page ends with the bar and widths it has without the guess, the
// floats that stack only beside a bar among them (they fit the view without one).
TEST(Scrollbars, TheRootsFirstLayoutEndsAsWithoutTheAssumedBar) {
  const std::string floats = "<div style='float:left;width:395px;height:20px'></div>";
  struct root_case {
    const char* name;
    std::string content;
    bool bar;
  } cases[] = {
      {"far taller than the view", "<div style='height:3000px'></div>", true},
      {"between one and two views", "<div style='height:900px'></div>", true},
      {"short", "<div style='height:100px'></div>", false},
      {"fits only without a bar", "<div style='height:580px'></div><div style='overflow:hidden'>" + floats + floats + "</div>",
       false},
  };
  for (const root_case& c : cases) {
    layout_test::laid_out r = layout_test::lay_out("<body id=body style='margin:0'>" + c.content + "</body>", 800, 600);
    const int width = r.doc->get_viewport_rect(r.view.ptr()).width();
    EXPECT_EQ(bool(r.doc->layout->scroll.vertical), c.bar) << c.name;
    EXPECT_EQ(width < 800, c.bar) << c.name;
    EXPECT_EQ(r.by_id(u"body")->get_size().width, width) << c.name;
  }
}

// A code block as high as its lines whose longest line scrolls sideways grows by the bar's strip:
// every line stays in sight, no vertical bar comes, and what follows moves down. A box of a
// declared height keeps it.
TEST(Scrollbars, AHorizontalBarAddsItsStripToABoxAsHighAsItsContent) {
  const std::string line = "<br>a line far longer than the box is wide, which must scroll";
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0;font:16px DejaVu Sans'><div id=code style='overflow:auto;width:200px;white-space:nowrap'>one" + line +
          "<br>three</div><p id=after style='margin:0'>after</p>"
          "<div id=fixed style='overflow:auto;width:200px;height:40px;white-space:nowrap'>one" + line + "</div></body>",
      600, 400);
  r.view->update(false);
  html::element* code = r.by_id(u"code");
  html::element* fixed = r.by_id(u"fixed");
  ASSERT_TRUE(code->layout->scroll.horizontal);
  const int strip = code->layout->scroll.horizontal_strip(r.view.ptr(), code);
  EXPECT_GT(strip, 0);
  EXPECT_FALSE(code->layout->scroll.vertical) << "all three lines fit above the bar";
  EXPECT_EQ(code->get_viewport_rect(r.view.ptr()).height(), 3 * 19);
  EXPECT_EQ(code->get_size().height, 3 * 19 + strip);
  EXPECT_EQ(r.by_id(u"after")->get_offset_position(r.view.ptr()).y, 3 * 19 + strip);
  EXPECT_EQ(fixed->get_size().height, 40);
  EXPECT_TRUE(fixed->layout->scroll.vertical) << "a declared height keeps the bar inside it";
}

TEST(Scrollbars, IndicatorFadesInAndOut) {
  layout_test::laid_out r = layout_test::lay_out("<div id=pane style='width:100px;height:200px'></div>", 800, 600);
  html::view* v = r.view.ptr();
  html::element* pane = r.by_id(u"pane");
  html::scrollbar_indicator ind(true);
  ind.set_rect({88, 0, 100, 200});
  ind.set_range(v, pane, 0, 1000, 100, 10);
  ind.layout(v, pane);
  EXPECT_EQ(ind.prev_length, 0);
  EXPECT_EQ(ind.slider_length, 20);
  // No hot part: the show timer does nothing.
  EXPECT_FALSE(ind.on_timer(v, pane, html::scrollbar_indicator::show_timer));
  EXPECT_EQ(ind.fade_level, 0);
  ind.hot_part = scrollbar::part_slider;
  ind.on_timer(v, pane, html::scrollbar_indicator::show_timer);
  EXPECT_EQ(ind.fade_level, 1);
  EXPECT_FALSE(v->element_timers.is_empty()) << "the fade steps run on the owner's timer";
  int steps = 0;
  while (ind.on_timer(v, pane, html::scrollbar_indicator::step_timer)) ++steps;
  EXPECT_EQ(ind.fade_level, 9);
  EXPECT_EQ(steps, 7);
  ind.on_timer(v, pane, html::scrollbar_indicator::hide_timer);
  while (ind.on_timer(v, pane, html::scrollbar_indicator::step_timer)) {
  }
  EXPECT_EQ(ind.fade_level, 0);
  EXPECT_EQ(ind.fade_step, 0);
  // Leaving while shown arms the hide timer.
  ind.fade_level = 9;
  size_t armed = v->element_timers.length();
  ind.on_mouse_leave(v, pane);
  EXPECT_FALSE(ind.hovered);
  EXPECT_GE(v->element_timers.length(), armed);
}

}  // namespace
