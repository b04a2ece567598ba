// The element geometry entries on a window of the null display: boxes in every origin against
// the box-tree dump of the same document, scrolling, capture, the host window, repainting,
// intrinsic sizes, visibility, URL resolution and the debugging highlight.
#include <gtest/gtest.h>

#include "api/entry_frame.h"
#include "api_fixture.h"
#include "box_tree_lines.h"
#include "box_tree_text.h"

namespace {

using api_test::ApiFixture;
using api_test::received;

// Adds no state or set-up to ApiFixture: each test shows its own markup first and then looks up
// handles by id, so an id needs to be unique just within its own test.
class ElementGeometryEntries : public ApiFixture {};

TEST_F(ElementGeometryEntries, BoxesInEveryOriginAgreeWithTheBoxTree) {
  ASSERT_TRUE(show("<html style='margin:0;padding:0'><body style='margin:0;padding:0'>"
                   "<div id=outer style='margin:7px 5px;padding:3px 4px;border:2px solid;width:200px;height:120px'>"
                   "<div id=inner style='margin:9px 1px 6px 11px;padding:2px 5px 1px 3px;border:4px solid;width:50px;height:30px'>"
                   "</div></div></body></html>"));
  // The expected numbers come from the text dump of the laid-out tree, not from the entry under
  // test, so the two ways of reading the layout check each other.
  std::vector<box_tree::box_line> boxes = box_tree::read_lines(box_tree::dump(window.ptr(), window->get_document()));
  ASSERT_FALSE(boxes.empty());
  int checked = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const box_tree::box_line& b = boxes[i];
    if (b.name != "div#outer" && b.name != "div#inner") continue;
    // Skips the four characters of "div#", so "div#outer" looks up "outer". The name filter above
    // guarantees that prefix.
    trovex_handle h = by_id(b.name.c_str() + 4);
    // Each box grown from the content box by its own edges and the ones within it.
    int grow[4][4] = {};
    // Sides run left, top, right, bottom, and row 0 stays zero for the content box. With the inner
    // div's styles the rows are 3 2 5 1 for padding, 7 6 9 5 with the border and 18 15 10 11 with
    // the margin.
    for (int side = 0; side < 4; ++side) {
      grow[1][side] = b.padding[side];
      grow[2][side] = b.padding[side] + b.border[side];
      grow[3][side] = b.padding[side] + b.border[side] + b.margin[side];
    }
    // The order has to match the rows of grow: content, padding, border, margin. The origin goes
    // into the low digit of the same code.
    const uint32_t boxes_codes[] = {0x40, 0x10, 0x20, 0x30};
    for (int box = 0; box < 4; ++box) {
      for (uint32_t origin : {0u, 1u, 2u, 3u, 4u}) {
        // Origins 0, 1 and 4 shift by the position in the document and 3 by the box's own x and y.
        // Origin 2 keeps zero, so its rectangle is relative to the content box's corner.
        int dx = 0, dy = 0;
        if (origin == 0 || origin == 1 || origin == 4) dx = b.document_x, dy = b.document_y;
        if (origin == 3) dx = b.x, dy = b.y;
        // Left and top move outwards by the edges, right and bottom end one past position plus
        // size. A content box 50 wide and 30 high with origin 2 is expected as 0, 0, 51, 31.
        trovex_rect expected{-grow[box][0] + dx, -grow[box][1] + dy, b.width + grow[box][2] + dx + 1,
                             b.height + grow[box][3] + dy + 1};
        trovex_rect got{};
        uint32_t area = boxes_codes[box] | origin;
        ASSERT_EQ(api->element_box_rect(h, &got, area), 0);
        EXPECT_EQ(std::tie(got.left, got.top, got.right, got.bottom),
                  std::tie(expected.left, expected.top, expected.right, expected.bottom))
            << b.name << " area 0x" << std::hex << area;
        ++checked;
      }
    }
  }
  // Two elements by four boxes by five origins. Without this count the test would pass with
  // nothing compared if the dump no longer named the two divs.
  EXPECT_EQ(checked, 40);
  trovex_rect none{};
  EXPECT_EQ(api->element_box_rect(by_id("inner"), nullptr, 0x40), 4);
  // An element just made is in no document and so has no view to lay it out; the entry answers 3
  // for it.
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->element_box_rect(loose, &none, 0x40), 3);
  api->element_release(loose);
}

TEST_F(ElementGeometryEntries, ScrollingStateAndScrollingIntoView) {
  ASSERT_TRUE(show("<html><body style='margin:0'><div id=pane style='overflow:auto;width:100px;height:80px'>"
                   "<div style='height:500px'>tall</div><p id=far style='margin:0;height:20px'>far</p>"
                   "<div style='height:300px'>tail</div></div></body></html>"));
  trovex_handle pane = by_id("pane");
  trovex_point position{};
  trovex_rect viewport{};
  trovex_size content{};
  // One missing out is enough for 4, even with the other two given.
  EXPECT_EQ(api->element_scroll_state(pane, &position, &viewport, nullptr), 4);
  EXPECT_EQ(api->element_scroll_to(pane, {0, 120}, 0), 0);
  ASSERT_EQ(api->element_scroll_state(pane, &position, &viewport, &content), 0);
  EXPECT_EQ(position.y, 120);
  // The three children are 500, 20 and 300 high, 820 in all.
  EXPECT_GE(content.height, 820);
  // The 300 pixels of tail make the expected position reachable: the pane can scroll to 820 - 80 =
  // 740, past the paragraph's top at 500. Without the tail it would stop at 520 - 80 = 440.
  EXPECT_EQ(api->element_bring_into_view(by_id("far"), 0x1), 0);
  window->update(false);
  ASSERT_EQ(api->element_scroll_state(pane, &position, &viewport, &content), 0);
  EXPECT_EQ(position.y, 500) << "the far paragraph at the top";
}

TEST_F(ElementGeometryEntries, SizesVisibilityAndEnabledState) {
  ASSERT_TRUE(show("<html><body><div id=off disabled><p id=child>word word word</p></div>"
                   "<p id=hidden style='visibility:hidden'><b id=under>u</b></p></body></html>"));
  // The flag starts at 9, so an entry that answers 0 without writing it can't pass for either
  // state.
  int32_t min_width = 0, max_width = 0, height = 0, flag = 9;
  trovex_handle child = by_id("child");
  ASSERT_EQ(api->element_min_max_widths(child, &min_width, &max_width), 0);
  EXPECT_GT(min_width, 0);
  EXPECT_GT(max_width, min_width) << "three words on one line are wider than one";
  ASSERT_EQ(api->element_height_for_width(child, min_width, &height), 0);
  EXPECT_GT(height, 0);
  EXPECT_EQ(api->element_enabled(child, &flag), 0);
  EXPECT_EQ(flag, 1) << "its parent is disabled, not itself";
  EXPECT_EQ(api->element_enabled(by_id("off"), &flag), 0);
  EXPECT_EQ(flag, 0);
  // Unlike the enabled state, visibility depends on the ancestors: "under" has no style of its own
  // and is reported hidden because of its parent.
  EXPECT_EQ(api->element_visible_to_root(child, &flag), 0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(api->element_visible_to_root(by_id("under"), &flag), 0);
  EXPECT_EQ(flag, 0);
  // The calls below pair a detached element with missing outs, so the answer shows which test
  // comes first. The width and height entries answer 3 despite a null out, while the visibility
  // entry answers 4.
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->element_min_max_widths(loose, nullptr, &max_width), 3) << "the view before the outs";
  EXPECT_EQ(api->element_height_for_width(loose, 10, nullptr), 3);
  EXPECT_EQ(api->element_visible_to_root(loose, nullptr), 4) << "the out before the handle";
  EXPECT_EQ(api->element_restyle_relayout(loose, 0), 1) << "1, not 3";
  EXPECT_EQ(api->element_capture_mouse(loose), 1);
  api->element_release(loose);
}

TEST_F(ElementGeometryEntries, CaptureHostWindowRepaintAndRelayout) {
  HWND hwnd = show("<html><body style='margin:0'><div id=d style='width:40px;height:30px'>x</div></body></html>");
  trovex_handle d = by_id("d");
  EXPECT_EQ(api->element_capture_mouse(d), 0);
  EXPECT_EQ(window->get_capture(), engine_api::resolve_element(d).ptr());
  EXPECT_EQ(api->element_uncapture_mouse(by_id("d")), 0);
  EXPECT_EQ(window->get_capture(), nullptr);
  // There is one window here, so both values of the last argument have to give the same handle.
  trovex_window shown = nullptr, of_root = nullptr;
  EXPECT_EQ(api->element_host_window(d, &shown, 0), 0);
  EXPECT_EQ(api->element_host_window(d, &of_root, 1), 0);
  EXPECT_EQ(shown, hwnd);
  EXPECT_EQ(of_root, hwnd);
  EXPECT_EQ(api->element_host_window(d, nullptr, 0), 4);
  // Empties the update region first, so the dirty area read below comes from the invalidation and
  // not from the first showing.
  ValidateRect(hwnd, nullptr);
  EXPECT_EQ(api->element_invalidate_rect(d, nullptr), 4);
  // Right and bottom end one past the size, as in the box rectangles, so 0, 0, 1, 1 has no width
  // and no height.
  trovex_rect corner{0, 0, 1, 1};
  EXPECT_EQ(api->element_invalidate_rect(d, &corner), 0);
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(hwnd, &dirty, FALSE));
  EXPECT_LE(dirty.left, 0);
  EXPECT_GE(dirty.right, 40) << "an empty rectangle is the whole element";
  EXPECT_GE(dirty.bottom, 30);
  EXPECT_EQ(api->element_put_runtime_style(d, "height", u"70px"), 0);
  EXPECT_EQ(api->element_restyle_relayout(d, 1), 0);
  trovex_rect box{};
  api->element_box_rect(d, &box, 0x40);
  // The new height of 70 plus the one by which bottom lies past the size.
  EXPECT_EQ(box.bottom, 71) << "restyled and laid out at once";
  EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "painted at once";
}

TEST_F(ElementGeometryEntries, ResolvingUrlsInTheHostsBuffer) {
  ASSERT_TRUE(show("<html><body><div id=d>x</div></body></html>"));
  trovex_handle d = by_id("d");
  struct url_case {
    const char16_t* given;
    uint32_t length;
    const char16_t* expected;
  };
  const url_case cases[] = {
      {u"img/a.png", 64, u"file:///api/img/a.png"},
      {u"img/a.png", 12, u"file:///api"},
      {u"img/a.png", 1, u""},
      {u"http://host/x", 64, u"http://host/x"},
  };
  for (const url_case& c : cases) {
    // The buffer is both input and output. The filler makes a missing terminator show up as
    // trailing # characters in the comparison.
    std::u16string buffer(64, u'#');
    std::copy(c.given, c.given + std::char_traits<char16_t>::length(c.given) + 1, buffer.begin());
    EXPECT_EQ(api->element_resolve_url(d, buffer.data(), c.length), 0);
    EXPECT_EQ(std::u16string(buffer.c_str()), c.expected);
  }
  char16_t unterminated[4] = {u'a', u'b', u'c', u'd'};
  EXPECT_EQ(api->element_resolve_url(d, unterminated, 4), 0) << "read no further than the length";
  EXPECT_EQ(unterminated[3], 0);
  // A length of 0 has no room even for a terminator, so it is a bad argument and not an empty
  // result.
  EXPECT_EQ(api->element_resolve_url(d, unterminated, 0), 4);
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->element_resolve_url(loose, unterminated, 4), 3) << "no document";
  api->element_release(loose);
}

TEST_F(ElementGeometryEntries, DebugHighlight) {
  HWND hwnd = show("<html><body><p id=a>a</p><p id=b>b</p></body></html>");
  trovex_handle a = by_id("a"), b = by_id("b"), shown = 1;
  EXPECT_EQ(api->window_debug_highlight(hwnd, &shown), 0);
  EXPECT_EQ(shown, 0u);
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, a), 0);
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, b), 0);
  // Setting the same element twice must not add a second highlighter; the walk over the element's
  // behavior chain below counts them by name.
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, b), 0);
  EXPECT_EQ(api->window_debug_highlight(hwnd, &shown), 0);
  EXPECT_EQ(shown, b);
  html::element* eb = engine_api::resolve_element(b).ptr();
  int highlighters = 0;
  for (html::ctl* c = eb->behaviors.ptr(); c; c = c->next.ptr()) highlighters += c->get_name() == "highlighter";
  EXPECT_EQ(highlighters, 1) << "one highlighter in the chain";
  EXPECT_EQ(engine_api::resolve_element(a)->behaviors.ptr(), nullptr) << "it left the first element";
  trovex_handle loose = 0;
  api->new_element("p", nullptr, &loose);
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, loose), 0) << "another view's element clears it";
  EXPECT_EQ(api->window_debug_highlight(hwnd, &shown), 0);
  EXPECT_EQ(shown, 0u);
  // Highlights an element again, so that handle 0 has something to clear.
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, a), 0);
  EXPECT_EQ(api->window_set_debug_highlight(hwnd, 0), 0) << "handle 0 clears it";
  EXPECT_EQ(window->get_highlighted_element(), nullptr);
  EXPECT_EQ(api->window_set_debug_highlight(nullptr, a), 1);
  EXPECT_EQ(api->window_debug_highlight(hwnd, nullptr), 4);
  api->element_release(loose);
}

}  // namespace
