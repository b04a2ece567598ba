// The rich-text editor's caret in pixels: none without the focus, shown on focus and blinking
// on the testing clock, gone again with the focus; in the style's caret colour, else in the
// colour that contrasts with the background behind it; a read-only editor's caret stops. At an
// element it is a glyph: a bracket at an element's edge in a line, a corner at a block selected
// whole, scaled with the view's resolution and drawn on both back ends.
#include <gtest/gtest.h>
#include <windows.h>

#include "editor_paint_fixture.h"
#include "html/behaviors/richtext_ctl.h"
#include "platform/windows/gdi/graphics.h"

namespace {

class RichtextCaret : public controls_test::editor_paint_fixture {
protected:
  int count(gool::argb color) { return count_in(repaint(300, 60).ptr(), u"ed", color); }
  html::behavior::richtext_ctl* editor() {
    for (html::ctl* b = doc_.by_id(u"ed")->behaviors.ptr(); b; b = b->next.ptr())
      if (auto* r = dynamic_cast<html::behavior::richtext_ctl*>(b)) return r;
    return nullptr;
  }
};

TEST_F(RichtextCaret, BlinksWhileFocused) {
  page("<div id=ed style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px; width:200px'>mm</div>"
       "<input id=other>",
       300, 60);
  ASSERT_NE(editor(), nullptr);
  doc_.view->update(false);
  EXPECT_EQ(count(0xFFFF0000), 0) << "no caret without the focus";
  focus(u"ed");
  ASSERT_TRUE(editor()->get_caret().is_live());
  const int shown = count(0xFFFF0000);
  EXPECT_GT(shown, 8) << "shown on focus";
  EXPECT_LT(shown, 60) << "a thin bar";
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), 0) << "the blink's hidden phase";
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), shown) << "and shown again";
  focus(u"other");
  wait(510);
  EXPECT_EQ(count(0xFFFF0000), 0) << "gone with the focus";
  EXPECT_EQ(editor()->caret_phase, html::behavior::richtext_ctl::no_caret_phase);
}

TEST_F(RichtextCaret, ContrastsWithTheBackgroundWhenUnset) {
  page("<div style='background-color:#000000'><div id=ed style='behavior:richtext; color:#000000; font-size:20px; width:200px'>"
       "mm</div></div>",
       300, 60);
  doc_.view->update(false);
  const int before = count(0xFFFFFFFF);
  focus(u"ed");
  EXPECT_GT(count(0xFFFFFFFF) - before, 8) << "a light caret on the dark background";
}

TEST_F(RichtextCaret, ReadOnlyStopsBlinking) {
  page("<div id=ed readonly style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px'>mm</div>", 300, 60);
  focus(u"ed");
  EXPECT_EQ(count(0xFFFF0000), 0);
  EXPECT_NE(editor()->caret_phase, 2);
}

// A control inside the content asks for the focus: the editor takes it, with a caret.
TEST_F(RichtextCaret, ControlsInTheContentGiveTheEditorTheFocus) {
  page("<div id=ed style='behavior:richtext'>a<input id=in value=x>b</div><input id=out>", 300, 60);
  doc_.view->update(false);
  focus(u"in");
  EXPECT_EQ(doc_.view->focus_element.ptr(), doc_.by_id(u"ed"));
  EXPECT_TRUE(editor()->get_caret().is_valid());
  focus(u"out");
  EXPECT_EQ(doc_.view->focus_element.ptr(), doc_.by_id(u"out")) << "outside, the control keeps its own";
}

// A caret on its text block itself, after the block's last child, paints where the caret at the
// end of the block's text does.
TEST_F(RichtextCaret, AtTheBlocksOwnEndPosition) {
  page("<div id=ed style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px; width:200px'>"
       "<p id=p>mm</p></div>",
       300, 60);
  focus(u"ed");
  html::element* p = doc_.by_id(u"p");
  ASSERT_TRUE(editor()->select(doc_.view.ptr(), p->get_first_child()->last_caret_position(), {}));
  doc_.view->update(false);
  const auto [at_text, text_pixels] = ink_of(repaint(300, 60).ptr(), 0xFFFF0000);
  ASSERT_GT(text_pixels, 8);
  ASSERT_TRUE(editor()->select(doc_.view.ptr(), html::bookmark{html::node_handle(p), 1, false}, {}));
  doc_.view->update(false);
  const auto [at_block, block_pixels] = ink_of(repaint(300, 60).ptr(), 0xFFFF0000);
  EXPECT_EQ(block_pixels, text_pixels);
  EXPECT_EQ(at_block.left, at_text.left);
  EXPECT_EQ(at_block.top, at_text.top);
  EXPECT_EQ(at_block.bottom, at_text.bottom);
}

using mswin::testing::back_end;
using mswin::testing::back_end_name;

class RichtextCaretGlyphs : public mswin::testing::OnEachBackEnd<RichtextCaret> {};

// The glyph's ink from the left edge of the element "x" and the top of the caret's block (its
// bottom after the element), at the resolution, and its pixel count: a corner at a block
// selected whole, a bracket at an element's edge in a line.
TEST_P(RichtextCaretGlyphs, AtElements) {
  const std::string block = "<div id=x style='margin:20px 40px; width:60px; height:30px'><p>m</p></div>";
  const std::string line = "<p id=y style='margin:20px 40px; line-height:30px'>m<span id=s>m<span id=x "
                           "style='display:inline-block; width:20px; height:10px'></span>m</span></p>";
  struct glyph_case {
    const char* name;
    const std::string& content;
    const char16_t* at;
    int pos;
    bool after;
    int dpi;
    gool::rect ink;
    int pixels;
  } cases[] = {
      {"corner before a block", block, u"x", 0, false, 96, {-1, -1, 8, 8}, 17},
      {"corner after a block", block, u"x", 0, true, 96, {5, -8, 14, 1}, 17},
      {"corner at twice the resolution", block, u"x", 0, false, 192, {-2, -2, 16, 16}, 68},
      {"bracket before an element in a line", line, u"s", 1, false, 96, {-1, -5, 8, 6}, 19},
      {"bracket after an element in a line (its right edge, the line's last row)", line, u"s", 1, true, 96, {19, -6, 28, 5}, 19},
      {"bracket at twice the resolution", line, u"s", 1, false, 192, {-2, -10, 16, 12}, 76},
  };
  for (const glyph_case& c : cases) {
    SCOPED_TRACE(c.name);
    page("<div id=ed style='behavior:richtext; text-selection-caret-color:#ff0000; font-size:20px; width:200px'>" + c.content + "</div>",
         300, 120);
    focus(u"ed");
    ASSERT_TRUE(editor()->select(doc_.view.ptr(), html::bookmark{html::node_handle(doc_.by_id(c.at)), c.pos, c.after}, {}));
    doc_.view->set_resolution(c.dpi, c.dpi);
    doc_.view->update(false);
    const gool::rect x = doc_.by_id(u"x")->border_box(doc_.view.ptr(), 4);
    const gool::rect y = doc_.by_id(c.content == block ? u"x" : u"y")->border_box(doc_.view.ptr(), 4);
    const int top = c.after ? y.bottom : y.top;
    auto [shown, n] = ink_of(repaint(300, 120).ptr(), 0xFFFF0000);
    EXPECT_EQ(n, c.pixels);
    EXPECT_EQ(shown.left - x.left, c.ink.left);
    EXPECT_EQ(shown.right - x.left, c.ink.right);
    EXPECT_EQ(shown.top - top, c.ink.top);
    EXPECT_EQ(shown.bottom - top, c.ink.bottom);
    wait(510);
    EXPECT_EQ(ink_of(repaint(300, 120).ptr(), 0xFFFF0000).second, 0) << "it blinks";
    doc_.view->reset_resolution();
  }
}

// A printer draws through GDI+ over its device context, whatever the window's back end: the
// glyph drawn on the screen first is made again for it.
TEST_P(RichtextCaretGlyphs, OnAPrintersGraphicsAfterTheScreens) {
  page("<div id=ed style='behavior:richtext; text-selection-caret-color:#ff0000; width:200px'>"
       "<div id=x style='margin:20px 40px; height:30px'><p>m</p></div></div>",
       300, 120);
  focus(u"ed");
  ASSERT_TRUE(editor()->select(doc_.view.ptr(), html::bookmark{html::node_handle(doc_.by_id(u"x")), 0, false}, {}));
  doc_.view->update(false);
  ASSERT_EQ(ink_of(repaint(300, 120).ptr(), 0xFFFF0000).second, 17);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 300, -120, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, section);
  {
    tool::handle<gdi::graphics> printer = gdi::graphics::create_for_dc(dc);
    ASSERT_TRUE(printer);
    doc_.doc->draw(doc_.view.ptr(), printer.ptr(), doc_.doc->get_position_in_view(doc_.view.ptr()), true);
  }
  int red = 0;
  for (int i = 0; i < 300 * 120; ++i) red += (static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
  EXPECT_EQ(red, 17);
  DeleteDC(dc);
  DeleteObject(section);
}

INSTANTIATE_ON_EACH_BACK_END(RichtextCaretGlyphs);

}  // namespace
