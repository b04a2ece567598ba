// The master sheet's check box in pixels: the checked box's mark stands inside its frame,
// centred on it, at 96 and 192 dpi.
#include "html/paint/box_paint.h"
#include "html/paint/text_paint_fixture.h"

namespace mswin::testing {
namespace {

// Neither the page's white, the accent fill nor the frame's light grey: the mark's ink.
bool check_mark_ink(gool::argb c) {
  int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r + g + b < 3 * 0x70 && b < 0xC0;
}

using CheckBoxPaint = OnEachBackEnd<TextPaint>;

TEST_P(CheckBoxPaint, CheckedCheckBoxMarkFillsItsFrame) {
  ASSERT_NE(app(), nullptr);
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    int scale = dpi / 96;
    auto b = page("<p><input id=c type=checkbox checked></p>", 80 * scale, 40 * scale, dpi == 96 ? 0 : dpi);
    // The marker's 14dip box lies over the input's, in a 1dip frame.
    gool::rect box = doc_.by_id(u"c")->border_box(doc_.view.ptr(), 1);
    ASSERT_EQ(box.right - box.left, 14 * scale);
    gool::rect frame = html::paint_grown(box, scale);
    ink_box mark = ink(b.ptr(), check_mark_ink, html::paint_grown(frame, 4 * scale));
    ASSERT_FALSE(mark.empty());
    // The mark's path spans 8 x 6 of the box's 14 x 14 dip, centred.
    EXPECT_GE(mark.left, frame.left + 3 * scale);
    EXPECT_GE(mark.top, frame.top + 4 * scale);
    EXPECT_LE(mark.right, frame.right - 3 * scale);
    EXPECT_LE(mark.bottom, frame.bottom - 4 * scale);
    EXPECT_GE(mark.right - mark.left, 7 * scale) << "as wide as the path asks";
    EXPECT_GE(mark.bottom - mark.top, 5 * scale) << "as tall as the path asks";
    EXPECT_NEAR(mark.left + mark.right, frame.left + frame.right, 2 * scale) << "centred across";
    EXPECT_NEAR(mark.top + mark.bottom, frame.top + frame.bottom, 2 * scale) << "centred down";
  }
}

INSTANTIATE_ON_EACH_BACK_END(CheckBoxPaint);

}  // namespace
}  // namespace mswin::testing
