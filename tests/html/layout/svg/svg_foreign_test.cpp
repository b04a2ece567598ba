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

// Text in SVG scales once with the resolution: at 144 DPI its ink is 1.5 times its ink at 96,
// and it still starts at x and sits on y (both in user units), with and without a viewbox, inline
// and in an SVG image.
TEST_F(SvgForeign, TextScalesOnceWithTheResolution) {
  ASSERT_NE(app(), nullptr);
  struct row {
    const char* svg;
    float x, y;  // where the text starts and its baseline, in CSS pixels
  } rows[] = {
      {"<svg style=\"display:block;font:20px 'DejaVu Sans';color:black\" width=200 height=60>"
       "<text x=40 y=40>Hi</text></svg>",
       40, 40},
      {"<svg style=\"display:block;font:20px 'DejaVu Sans';color:black\" width=200 height=60 viewBox='0 0 100 30'>"
       "<text x=20 y=20 style='font-size:10px'>Hi</text></svg>",
       40, 40},
      {"<img style='display:block' src=\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='200' height='60'>"
       "<text x='40' y='40' font-family='DejaVu Sans' font-size='20'>Hi</text></svg>\">",
       40, 40},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.svg);
    ink_box at96 = ink(page(r.svg, 300, 90, 96).ptr(), inked);
    ink_box at144 = ink(page(r.svg, 450, 135, 144).ptr(), inked);
    ASSERT_FALSE(at96.empty());
    ASSERT_FALSE(at144.empty());
    EXPECT_NEAR(float(at144.right - at144.left) / float(at96.right - at96.left), 1.5f, 0.12f);
    EXPECT_NEAR(float(at144.bottom - at144.top) / float(at96.bottom - at96.top), 1.5f, 0.12f);
    EXPECT_NEAR(at96.left, r.x, 3);
    EXPECT_NEAR(at96.bottom, r.y, 1);
    EXPECT_NEAR(at144.left, r.x * 1.5f, 4);
    EXPECT_NEAR(at144.bottom, r.y * 1.5f, 2);
  }
}

}  // namespace
}  // namespace mswin::testing
