// The hover follows the pointer out of a block as well as into it: each move of a table leaves
// :hover on exactly the elements under the pointer, whatever lies there (a parent, nothing, a
// scrolled box, an overlay, content that overflows a box) and after the pointer leaves the
// window.
#include <initializer_list>

#include "html/dom/element.h"
#include "html/dom/element_walker.h"
#include "html/markup/attribute_names.h"
#include "input_fixture.h"
#include "support/thread_cpu_time.h"

namespace {

using input_test::input_page;

// outer (0..200 tall, 300 wide) holds box (100 x 60) holding child (50 x 20); the scroller below
// it (y 200..250) holds a tall block; the overlay is absolutely placed at x 320..380, y 0..100.
const char* hover_moves_markup =
    "<html><head><style>html, body { margin: 0 } div { display: block }"
    "#outer { width: 300px; height: 200px } #box { width: 100px; height: 60px }"
    "#child { width: 50px; height: 20px }"
    "#scroller { width: 100px; height: 50px; overflow: auto } #long { height: 300px }"
    "#overlay { position: absolute; left: 320px; top: 0; width: 60px; height: 100px }</style></head>"
    "<body><div id=outer><div id=box><div id=child></div></div></div>"
    "<div id=scroller><div id=long></div></div><div id=overlay></div></body></html>";

// The ids of the elements with :hover, in document order.
std::string hover_moves_hovered(const input_page& p) {
  std::string out;
  html::element_walker walk(nullptr, p.page.doc.ptr());
  html::element* e = nullptr;
  while (walk.next(e) && e) {
    tool::ustring id;
    if (!e->has_state(html::state::hover) || !e->attributes.try_get(html::attribute::id_id, id)) continue;
    if (!out.empty()) out += ' ';
    for (char16_t c : id.to_slice()) out += char(c);
  }
  return out;
}

// A pointer move and the elements it leaves with :hover.
struct hover_step {
  const char* name;
  int x, y;
  const char* hovered;
};

void expect_hover_steps(input_page& p, std::initializer_list<hover_step> steps) {
  p.log.groups = "";
  for (const hover_step& s : steps) {
    p.move(s.x, s.y);
    EXPECT_EQ(hover_moves_hovered(p), s.hovered) << s.name;
  }
}

TEST(ViewHoverMoves, HoverLeavesTheBlocksThePointerLeaves) {
  input_page p(hover_moves_markup);
  expect_hover_steps(p, {
      {"into a child", 10, 10, "outer box child"},
      {"right of the child, inside its parent", 70, 10, "outer box"},
      {"back into the child", 10, 10, "outer box child"},
      {"right of the block, over its parent", 150, 30, "outer"},
      {"below the block, over its parent", 10, 100, "outer"},
      {"into the block again", 20, 40, "outer box"},
      {"out to nothing", 200, 280, ""},
      {"into the child again", 10, 10, "outer box child"},
      {"into a scrolled box", 10, 220, "scroller long"},
      {"into the overlay", 340, 20, "overlay"},
      {"right of the overlay", 390, 20, ""},
  });
}

TEST(ViewHoverMoves, HoverLeavesWithThePointer) {
  input_page p(hover_moves_markup);
  p.log.groups = "";
  p.move(10, 10);
  ASSERT_EQ(hover_moves_hovered(p), "outer box child");
  // Out of the window: the leave poll finds the pointer elsewhere.
  p.v()->on_view_timer(html::view::mouse_leave_timer, 1);
  EXPECT_EQ(hover_moves_hovered(p), "");
  // Scrolled content under a resting pointer: the re-check after the scroll moves the hover.
  p.move(10, 205);
  EXPECT_EQ(hover_moves_hovered(p), "scroller long");
  html::element* scroller = p.at(u"scroller");
  p.v()->on_scroll({0, 40}, scroller, html::view::scroll_instant, false, false);
  p.v()->recheck_hover(true);
  EXPECT_EQ(hover_moves_hovered(p), "scroller long");
  p.move(150, 205);
  EXPECT_EQ(hover_moves_hovered(p), "") << "right of the scrolled box";
}

// Boxes whose children overflow them: #wide past the right edge of #short, #hidden past the
// right edge of #clip (which clips it), #deep below #last and below the body.
const char* overflow_markup =
    "<html><head><style>html, body { margin: 0 } div { display: block }"
    "#short, #clip, #last { width: 100px; height: 20px } #clip { overflow: hidden }"
    "#wide, #hidden { width: 250px; height: 10px } #deep { width: 50px; height: 80px }</style></head>"
    "<body><div id=short><div id=wide></div></div><div id=clip><div id=hidden></div></div>"
    "<div id=last><div id=deep></div></div></body></html>";

TEST(ViewHoverMoves, VisibleOverflowIsHoveredAndClicked) {
  input_page p(overflow_markup);
  expect_hover_steps(p, {
      {"over the overflow of a child to the right", 200, 5, "short wide"},
      {"past the overflow", 300, 5, ""},
      {"over clipped overflow", 200, 25, ""},
      {"inside the clipping box", 50, 25, "clip hidden"},
      {"over the overflow below the last box and the body", 10, 100, "last deep"},
      {"beside that overflow", 80, 100, ""},
      {"below it", 10, 130, ""},
  });
  EXPECT_EQ(p.v()->find_element_at({10, 100}, 0), p.at(u"deep")) << "a click there reaches the overflowing box";
}

// A chain of spans whose every level has a hover style: moving onto the text at its foot
// hovers and restyles every level.
struct hover_chain {
  explicit hover_chain(int depth) : depth(depth), p(markup(depth)) { p.log.groups = ""; }
  static std::string markup(int depth) {
    std::string markup = "<html><head><style>html, body { margin: 0 } span:hover { color: blue }</style></head><body>";
    for (int i = 0; i < depth; ++i) markup += "<span>";
    markup += "x";
    for (int i = 0; i < depth; ++i) markup += "</span>";
    return markup + "</body></html>";
  }
  // The CPU time of a move from outside onto the text at the chain's foot.
  double move_down_seconds() {
    p.move(300, 200);
    double start = test_support::thread_cpu_seconds();
    p.move(2, 6);
    double seconds = test_support::thread_cpu_seconds() - start;
    int hovered = 0;
    for (html::element* e = p.v()->hover_element.ptr(); e; e = e->parent()) hovered += e->has_state(html::state::hover);
    EXPECT_GE(hovered, depth + 1) << "every span of " << depth << " and the body are hovered";
    return seconds;
  }
  int depth;
  input_page p;
};

TEST(ViewHoverMoves, HoverDownADeepInlineChainGrowsWithItsDepth) {
  hover_chain shallow(150), deep(600);
  // Four times the depth: about four times the time, sixteen when each level restyles or
  // climbs the whole chain again.
  auto linear = [](double shallow, double deep) { return deep < shallow * 8 + 0.05; };
  test_support::run_times t = test_support::least_until_held([&] { return shallow.move_down_seconds(); },
                                                             [&] { return deep.move_down_seconds(); }, linear);
  EXPECT_TRUE(linear(t.small, t.large)) << t.small << " s for 150 deep, " << t.large << " s for 600";
}

}  // namespace
