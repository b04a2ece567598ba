// The frame set: "cols" and "rows" texts as pane sizes, "state" read and set, a hidden pane,
// and the splitter dragged by injected mouse input (left to right, right to left, top to
// bottom) within the frame set's and the panes' minimum sizes, normalised at mouse up.
#include <gtest/gtest.h>

#include <string>

#include "controls_page.h"
#include "gool/cursor.h"
#include "html/behaviors/frame_set_ctl.h"
#include "html/markup/css_property_names.h"
#include "html/style/style.h"

namespace {

using controls_test::controls_page;

// Frame sets of 600 by 300 pixels are laid out in a page, and the border-box sizes of their panes
// "a", "b" and "c" are read back as text such as "200,400,0". The page struct does the lookups,
// the measuring and the mouse input, and finds everything by fixed ids: "fs" for the frame set,
// "s" for a splitter. The tests change the sizes by attribute text, by state arrays, by hiding a
// pane and by dragging, then check the laid-out sizes and often the declared ones too, where "1*"
// marks the pane that takes the remaining space.
struct frame_set_page {
  explicit frame_set_page(const std::string& markup) : view(new controls_test::cursor_view()), page(markup, 700, 400, view.ptr()) {}
  html::behavior::frame_set_ctl* set() { return controls_test::control_of<html::behavior::frame_set_ctl>(page.at(u"fs")); }
  int size(const char16_t* id, bool horizontal = true) {
    gool::rect r = page.at(id)->border_box(page.v(), 0);
    return horizontal ? r.width() : r.height();
  }
  // The pane sizes as "a,b,c".
  std::string sizes(bool horizontal = true) {
    std::string out;
    // Panes that are absent or hidden are left out, not listed as 0. A frame set of two panes
    // gives "200,300", and "600" once the second is hidden.
    for (const char16_t* id : {u"a", u"b", u"c"})
      if (page.at(id) && page.at(id)->is_visible(page.v()))
        out += (out.empty() ? "" : ",") + std::to_string(size(id, horizontal));
    return out;
  }
  // The pane's declared size along the axis as CSS text.
  std::string declared(const char16_t* id, bool horizontal = true) {
    // Reads the style and not the layout, so a flexible pane shows as "1*" whatever its width in
    // pixels.
    const html::style* s = page.at(id)->get_style(page.v());
    return test_support::ascii((horizontal ? s->width : s->height).to_string().to_slice());
  }
  gool::point middle_of(const char16_t* id) { return page.middle(id); }
  // With release false the button stays down, so that the caller can read the sizes in mid-drag;
  // the caller then has to send the mouse up itself.
  void drag(gool::point from, int dx, int dy, bool release = true) {
    page.move(from);
    page.down(from);
    // The pointer stops half way first. A travel of 100 arrives as 50 and then 100, so a control
    // that added up the distances from the start would end at 150.
    page.move({from.x + dx / 2, from.y + dy / 2}, 1);
    page.move({from.x + dx, from.y + dy}, 1);
    if (release) page.up({from.x + dx, from.y + dy});
    page.settle();
  }
  // Must stay declared before page: members are initialised in this order, and page takes the
  // view's pointer in its constructor.
  tool::handle<controls_test::cursor_view> view;
  controls_page page;
};

// Only "a" has a minimum size, so without a usable share it shows as 40 where "b" and "c" shrink
// to 0. Padding and margin are zero to leave the full 600 by 300 to the panes.
std::string three_panes(const std::string& attributes, const char* flow = "horizontal") {
  return "<frameset id=fs " + attributes + " style='flow:" + flow +
         "; width:600px; height:300px; padding:0; margin:0'>"
         "<div id=a style='min-width:40px; min-height:40px'></div><div id=b></div><div id=c></div></frameset>";
}

TEST(FrameSet, ColsAndRowsTexts) {
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "50,";
  // Fixed sizes and percentages are taken first and the stars share the rest. "12.5%,12%,76%" of
  // 600 gives 72, 72 and 456, where a true 12.5 percent would be 75. For the rows "50,*,2*" the
  // rest is 300 - 50 = 250, split one to two into 84 and 166 whole pixels. With "-10%,1*,1*" the
  // first pane keeps its 40 and the others get 560 / 2 = 280 each.
  struct text_case {
    const char* name;
    std::string markup;
    bool horizontal;
    std::string sizes;
  } cases[] = {
      {"pixels and a star; the last pane keeps its own size", three_panes("cols='200,*'"), true, "200,400,0"},
      {"percentages share what there is", three_panes("cols='25%,50%,25%'"), true, "150,300,150"},
      {"12.5 percent counts as 12", three_panes("cols='12.5%,12%,76%'"), true, "72,72,456"},
      {"a negative percentage is no share, the pane its minimum", three_panes("cols='-10%,1*,1*'"), true, "40,280,280"},
      {"an empty item leaves its pane unsized", three_panes("cols='100,,*'"), true, "100,0,500"},
      {"a trailing comma adds nothing", three_panes("cols='100,200,'"), true, "100,200,0"},
      {"more items than panes", three_panes("cols='100,100,100,100,100'"), true, "100,100,100"},
      {"10,000 items", three_panes("cols='" + many + "'"), true, "50,50,50"},
      {"unreadable items", three_panes("cols='x%,*q,\x01'"), true, "40,0,0"},
      {"rows stack", three_panes("rows='50,*,2*'", "vertical"), false, "50,84,166"},
      {"cols before rows", three_panes("cols='100,*,*' rows='10,10,10'"), true, "100,250,250"},
  };
  for (const text_case& c : cases) {
    frame_set_page p(c.markup);
    ASSERT_TRUE(p.set()) << c.name;
    EXPECT_EQ(p.sizes(c.horizontal), c.sizes) << c.name;
  }
}

TEST(FrameSet, StateReadsAndSetsOneLengthPerPane) {
  frame_set_page p(three_panes("cols='200,*'"));
  html::view* v = p.page.v();
  html::behavior::frame_set_ctl* f = p.set();
  tool::value state = f->read_state(v);
  ASSERT_TRUE(state.is_array());
  ASSERT_EQ(state.array_items().length, 3u);
  // Turns a state item back into CSS text, so that the unit is compared along with the number.
  auto text_of = [](const tool::value& item) {
    html::length l;
    l.from_value(item, html::length::mode_pixels);
    return test_support::ascii(l.to_string().to_slice());
  };
  EXPECT_EQ(text_of(state.array_items()[1]), "1*");
  // A pane with no declared width reads as its current width in physical pixels.
  EXPECT_EQ(text_of(state.array_items()[2]), "0ppx");

  tool::value shorter = tool::value::make_array(0);
  shorter.push(tool::value::make_string(tool::wchars(u"1*")));
  shorter.push(tool::value::make_string(tool::wchars(u"1*")));
  // Two items for three panes are refused as a whole: the sizes read next are still those of the
  // cols text.
  EXPECT_FALSE(f->apply_state(v, shorter, true));
  p.page.settle();
  EXPECT_EQ(p.sizes(), "200,400,0");

  shorter.push(tool::value::make_string(tool::wchars(u"100px")));
  EXPECT_TRUE(f->apply_state(v, shorter, true));
  p.page.settle();
  // The fixed 100 goes to the third pane, and the two stars share 600 - 100 = 500.
  EXPECT_EQ(p.sizes(), "250,250,100");
  // By name, text is not parsed: only lengths count.
  tool::value out;
  EXPECT_TRUE(f->call_method_by_name(v, p.page.at(u"fs"), tool::chars("framesetState"), &shorter, 1, out));
  EXPECT_TRUE(out.get_bool());
  // The name is one letter short, so a lookup that accepted a prefix would wrongly succeed.
  EXPECT_FALSE(f->call_method_by_name(v, p.page.at(u"fs"), tool::chars("framesetStat"), nullptr, 0, out));
}

TEST(FrameSet, AHiddenPaneLeavesTheOtherAllTheSpace) {
  frame_set_page p("<frameset id=fs cols='200,300' style='flow:horizontal; width:600px; height:300px'>"
                   "<div id=a></div><div id=b></div></frameset>");
  EXPECT_EQ(p.sizes(), "200,300");
  p.page.at(u"b")->set_style_property(p.page.v(), tool::chars("display"), tool::wchars(u"none"));
  p.page.settle();
  // The test sends the visual state event for "b" itself, after the style change has settled. It
  // is sent from the hidden pane, and the frame set answers by making "a" flexible on both axes.
  html::event_behavior shown(p.page.at(u"b"), html::event_behavior::type_visual_state_change);
  p.page.v()->send_event(shown);
  p.page.settle();
  EXPECT_EQ(p.declared(u"a"), "1*");
  EXPECT_EQ(p.declared(u"a", false), "1*");
  EXPECT_EQ(p.sizes(), "600");
}

// The travel is in pixels along the frame set's axis, positive to the right or down. The sizes
// during and after are equal in every row, because mouse up changes the units the panes are
// declared in and not their sizes.
struct drag_case {
  const char* name;
  std::string markup;
  bool horizontal;
  int travel;
  std::string during, after;  // sizes while the button is down, and after mouse up
  std::string flex_after;     // the pane that is 1* after mouse up
};

TEST(FrameSet, SplittersDragWithinTheMinimumSizes) {
  // The splitter takes 10 of the 600 pixels, so the panes share 590, and their minimums of 40 and
  // 60 keep "a" between 40 and 530. From 200, a travel of 100 gives 300 and 290, while -400 stops
  // at 40 and 550. The cols text counts panes only, so two items are enough for three children.
  auto two = [](const char* cols, const char* more = "") {
    return std::string("<frameset id=fs cols='") + cols + "' style='flow:horizontal; width:600px; height:300px; " + more +
           "'><div id=a style='min-width:40px'></div><splitter id=s style='width:10px; height:*'></splitter>"
           "<div id=b style='min-width:60px'></div></frameset>";
  };
  std::string stacked = "<frameset id=fs rows='100,*' style='flow:vertical; width:600px; height:300px'>"
                        "<div id=a style='min-height:30px'></div><splitter id=s style='height:10px; width:*'></splitter>"
                        "<div id=b></div></frameset>";
  // The pane that ends flexible is the larger one in every row: "a" at 300 against 290, "b" at 550
  // against 40. It does not depend on which one had the star before.
  drag_case cases[] = {
      {"a fixed pane before the splitter follows it", two("200,*"), true, 100, "300,290", "300,290", "a"},
      {"a fixed pane after a flex one moves against the pointer", two("*,200"), true, 100, "490,100", "490,100", "a"},
      {"no pane below its minimum", two("200,*"), true, -400, "40,550", "40,550", "b"},
      {"the frame set keeps its minimum content", two("200,*"), true, 1000, "530,60", "530,60", "a"},
      {"top to bottom", stacked, false, 50, "150,140", "150,140", "a"},
      {"top to bottom, no pane below its minimum", stacked, false, -500, "30,260", "30,260", "b"},
      {"right to left: the pane under the pointer follows it", two("200,*", "direction:rtl"), true, -100, "300,290",
       "300,290", "a"},
  };
  for (const drag_case& c : cases) {
    frame_set_page p(c.markup);
    // The grip is taken once, before the drag, because the splitter moves with the pointer and its
    // middle would be elsewhere afterwards.
    gool::point grip = p.middle_of(u"s");
    p.drag(grip, c.horizontal ? c.travel : 0, c.horizontal ? 0 : c.travel, false);
    EXPECT_EQ(p.sizes(c.horizontal), c.during) << c.name;
    gool::point end{grip.x + (c.horizontal ? c.travel : 0), grip.y + (c.horizontal ? 0 : c.travel)};
    p.page.up(end);
    p.page.settle();
    EXPECT_EQ(p.sizes(c.horizontal), c.after) << c.name;
    const char16_t* flex = c.flex_after == "a" ? u"a" : u"b";
    const char16_t* fixed = c.flex_after == "a" ? u"b" : u"a";
    EXPECT_EQ(p.declared(flex, c.horizontal), "1*") << c.name;
    // The other pane is fixed at exactly the size it was dragged to, "290px" in the first row.
    EXPECT_EQ(p.declared(fixed, c.horizontal), std::to_string(p.size(fixed, c.horizontal)) + "px") << c.name;
    // The capture has to end with the drag, or later mouse input would still go to the frame set.
    EXPECT_EQ(p.page.v()->get_capture(), nullptr) << c.name;
  }
}

TEST(FrameSet, CursorAndWhatIsNotADrag) {
  frame_set_page p("<frameset id=fs cols='200,*' style='flow:horizontal; width:600px; height:300px'>"
                   "<div id=a></div><splitter id=s style='width:10px; height:*'></splitter><div id=b></div></frameset>");
  // A move over a pane is not the frame set's.
  p.view->last = nullptr;
  p.drag(p.middle_of(u"a"), 100, 0);
  // Nothing moved: 600 less the splitter's 10 and the 200 of "a" leaves 390.
  EXPECT_EQ(p.sizes(), "200,390");
  EXPECT_NE(p.view->last, gool::cursor::stock(7));
  // A gap between panes is a splitter too, with the resize cursor; stacked panes show the
  // vertical one.
  for (const char* flow : {"horizontal", "vertical"}) {
    bool across = std::string(flow) == "horizontal";
    frame_set_page gap(std::string("<frameset id=fs ") + (across ? "cols='200,*'" : "rows='100,*'") + " style='flow:" + flow +
                       "; width:600px; height:300px'><div id=a style='margin-right:10px; margin-bottom:10px'></div>"
                       "<div id=b></div></frameset>");
    // The middle of "a" is 100 from its left edge, so adding 105 gives 205, the centre of the
    // margin between 200 and 210. In the stacked case 50 + 55 = 105 lies in the gap from 100 to
    // 110.
    gool::point at = gap.middle_of(u"a");
    (across ? at.x : at.y) += (across ? 105 : 55);
    gap.page.move(at);
    EXPECT_EQ(gap.view->last, gool::cursor::stock(across ? 7 : 8)) << flow;
    gap.drag(at, across ? 50 : 0, across ? 0 : 20);
    // Across, 200 + 50 = 250 leaves 600 - 10 - 250 = 340. Stacked, 100 + 20 = 120 leaves 300 - 10
    // - 120 = 170.
    EXPECT_EQ(gap.sizes(across), across ? "250,340" : "120,170") << flow;
  }
  // One visible pane never drags and takes all the space.
  frame_set_page one("<frameset id=fs style='flow:horizontal; width:600px; height:300px'>"
                     "<div id=a style='width:100px'></div><splitter id=s style='width:10px; height:*'></splitter></frameset>");
  // The splitter has a pane on one side only, so there is nothing to trade space with, and the
  // declared 100px gives way to "1*" on both axes.
  one.drag(one.middle_of(u"s"), 50, 0);
  EXPECT_EQ(one.declared(u"a"), "1*");
  EXPECT_EQ(one.declared(u"a", false), "1*");
}

}  // namespace
