// Character marks that a script puts on through a Range, in pixels: the page's ::mark(found)
// rule colours the marked word's letters and nothing else; taking the mark off paints it plain again.
#include <gtest/gtest.h>

#include "html/dom/bookmark.h"
#include "xdomjs/script_window_fixture.h"

namespace {

class RangeMarksPaint : public ScriptWindowFixture {
protected:
  // The box of the red pixels of the window's image; empty when there are none.
  gool::rect red_box() {
    w->update(false);
    settle();
    winapi_testing::window_pixels image = winapi_testing::backing_image(w->get_hwnd());
    gool::rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if ((image.at(x, y) & 0xFFFFFF) == 0xFF0000) box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box.left == INT32_MAX ? gool::rect() : box;
  }
};

TEST_F(RangeMarksPaint, TheMarkedWordAndNothingElse) {
  open_page(
      "<html><head><style>p { font: 16px DejaVu Sans; margin: 10px } p::mark(found) { color: rgb(255, 0, 0) }"
      "</style></head><body><p id=p>find the word here</p><p>word again</p></body></html>",
      320, 100);
  EXPECT_TRUE(red_box().is_empty());
  html::node* t = w->get_document()->find_by_id(u"p")->get_first_child();
  html::bookmark from, to;
  from.target = to.target = t;
  from.pos = 9;
  to.pos = 13;
  gool::rect word = html::text_range_rect(w.ptr(), from, to);
  ASSERT_FALSE(word.is_empty());
  EXPECT_EQ(eval("const t = document.getElementById('p').firstChild; var found = new Range([t, 9], [t, 13]);"
                 "found.applyMark('found')"),
            "true");
  gool::rect red = red_box();
  ASSERT_FALSE(red.is_empty()) << "the mark paints";
  EXPECT_GE(red.left, word.left - 1);
  EXPECT_LE(red.right, word.right + 1);
  // Glyph ink stops short of the advances at the word's ends.
  EXPECT_GE(red.right - red.left, word.right - word.left - 6) << "the whole word";
  EXPECT_LE(red.bottom, word.bottom + 1) << "the first paragraph only";
  EXPECT_EQ(eval("found.clearMark('found')"), "true");
  EXPECT_TRUE(red_box().is_empty());
}

}  // namespace
