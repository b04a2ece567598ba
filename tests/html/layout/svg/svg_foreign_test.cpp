// Foreign content in SVG: text placed by its x and y (its baseline on y) and each
// "text-anchor", hit where it was drawn; an absolutely positioned element placed against the
// SVG root that contains it (box-tree dump after drawing, pixels).
#include <gtest/gtest.h>

#include <string>

#include "box_tree_text.h"
#include "html/layout/box_tree_dump.h"
#include "html/markup/attribute_names.h"
#include "html/paint/text_paint_fixture.h"

namespace mswin::testing {
namespace {

class SvgForeign : public TextPaint {};

TEST_F(SvgForeign, TextByAnchorAndPositionedContent) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<svg#root style=\"display:block;margin-left:30px;font:20px 'DejaVu Sans';color:black\" width=200 height=120>"
                "<text#start x=100 y=30>Hi</text>"
                "<text#middle x=100 y=60 text-anchor=middle>Hi</text>"
                "<text#end x=100 y=90 text-anchor=END>Hi</text>"
                "<g><div#badge style='position:absolute;left:10px;top:95px;width:20px;height:10px;background:red'></div></g>"
                "</svg>",
                300, 140);
  EXPECT_EQ(box_tree::compare_with_file("svg_foreign", box_tree::dump(doc_.view.ptr(), doc_.doc.ptr())), "");
  const int anchor = 130;
  struct row {
    int baseline;
    int expected_left, expected_right;
    const char* what;
  } rows[] = {
      {30, anchor, -1, "start: ink begins at x"},
      {60, -1, -1, "middle: ink centred on x"},
      {90, -1, anchor, "end: ink ends at x"},
  };
  for (const row& r : rows) {
    ink_box k = ink(b.ptr(), inked, {30, r.baseline - 25, 230, r.baseline + 5});
    ASSERT_FALSE(k.empty()) << r.what;
    EXPECT_NEAR(k.bottom, r.baseline, 1) << r.what << ": the baseline sits on y";
    if (r.expected_left >= 0) {
      EXPECT_NEAR(k.left, r.expected_left, 3) << r.what;
    } else if (r.expected_right >= 0) {
      EXPECT_NEAR(k.right, r.expected_right, 3) << r.what;
    } else {
      EXPECT_NEAR((k.left + k.right) / 2, anchor, 2) << r.what;
    }
  }
  EXPECT_TRUE(near(at(b.ptr(), 50, 100), red, 24)) << "the badge at the root's origin plus its offsets";
  struct probe {
    int x, y;
    const char* hit;
  } probes[] = {{anchor, 52, "middle"}, {anchor + 3, 22, "start"}, {50, 100, "badge"}, {200, 110, "root"}};
  for (const probe& p : probes) {
    gool::point at{p.x, p.y};
    html::element* hit = doc_.doc->find_element_at(doc_.view.ptr(), at, 0, true);
    ASSERT_NE(hit, nullptr) << p.hit;
    tool::ustring id = hit->attributes.get(html::attribute::id_id);
    EXPECT_EQ(std::u16string(id.c_str(), id.length()), std::u16string(p.hit, p.hit + strlen(p.hit))) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace mswin::testing
