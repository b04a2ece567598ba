// SVG roots laid out and hit: replaced sizes from attributes, CSS, the viewbox and the default (box-tree
// dumps, also at 144 DPI), the aspect and viewbox mapping, and the element under points on
// fills, holes, transformed and nested shapes, the root's empty area and singular transforms.
#include <gtest/gtest.h>

#include <string>

#include "html/layout/box_tree_dump.h"
#include "html/dom/document_image_fixture.h"
#include "html/dom/svg_root_data.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/attribute_names.h"

namespace {

// Names the element under a point by its id, by its tag name when the id is empty, and "none" for
// null, so the tables below can hold plain strings. Each id character is cut to a char, so ids in
// these pages must be ASCII.
std::string svg_hit_name(html::element* e) {
  if (!e) return "none";
  tool::ustring id = e->attributes.get(html::attribute::id_id);
  std::string out;
  for (char16_t c : id.to_slice()) out += char(c);
  if (!out.empty()) return out;
  tool::string tag = e->get_node_name();
  return std::string(tag.c_str(), tag.length());
}

// Each root gets its size from a different mix of sources: both attributes, none at all, CSS
// alone, a viewbox alone, and a viewbox with just a width or just a height given. The recorded
// dumps cover the whole page, so a change to this markup changes both of them.
const char* const svg_sizes_page =
    "<body style='margin:0'>"
    "<p style='margin:0'>text <svg#attrs width=150 height=50></svg> and <svg#plain></svg></p>"
    "<svg#css style='display:block;width:40px;height:30px'></svg>"
    "<div style='flow:horizontal'><svg#flowed width=20 height=10><rect width=5 height=5 /></svg></div>"
    "<div><svg#viewbox viewBox='0 0 60 20'></svg><svg#wider width=90 viewBox='0 0 60 20'></svg>"
    "<svg#taller style='height:40px' viewBox='0 0 60 20'></svg></div>"
    "</body>";

TEST(SvgLayout, ReplacedSizes) {
  EXPECT_EQ(box_tree::compare_with_file("svg_sizes", layout_test::lay_out(svg_sizes_page, 400, 420).dump), "");
  // Declared after the first comparison, so that the 96 DPI dump is taken before the resolution
  // changes and the same page is then laid out again under it.
  image_test::screen_resolution dpi(144);
  EXPECT_EQ(box_tree::compare_with_file("svg_sizes_144dpi", layout_test::lay_out(svg_sizes_page, 400, 420).dump), "");
}

TEST(SvgLayout, AspectAndViewboxMapping) {
  struct row {
    const char16_t* text;
    int32_t flags;
  } aspects[] = {{u"xMinYMax meet", 0x11}, {u"none xMinYMin slice", 0x40}, {u"slice", 0xA4}, {u"XMAXymid", 0x22}};
  // Keywords match in any case, a missing alignment falls back to the centred one ("slice" gives
  // 0xA4), and "none" makes the words after it irrelevant.
  for (const row& r : aspects) EXPECT_EQ(html::svg_parse_aspect(tool::wchars(r.text)), r.flags) << r.flags;

  struct mapping {
    int32_t flags;
    gool::rectf viewbox;
    gool::affine_matrix expected;
  } maps[] = {
      {0x24, {0, 0, 100, 50}, {2, 0, 0, 2, 0, 50}},
      {0xA4, {0, 0, 100, 50}, {4, 0, 0, 4, -100, 0}},
      {0x40, {0, 0, 100, 50}, {2, 0, 0, 4, 0, 0}},
      {0x24, {10, 10, 10, 60}, {}},
      {0x24, {0, 0, 100, -5}, {}},
  };
  // The viewport is 200 by 200, so a 100 by 50 viewbox has the ratios 2 and 4. Flags 0x24 take the
  // smaller: the height becomes 100 and half of the spare 100 moves it down by 50. Flags 0xA4 take
  // the larger: the width becomes 400 and half of the extra 200 moves it left by 100. Flags 0x40
  // scale each axis by its own ratio. A viewbox without a positive width and height yields the
  // default matrix.
  for (const mapping& m : maps)
    EXPECT_EQ(html::svg_viewbox_transform(m.flags, m.viewbox, {0, 0, 200, 200}), m.expected) << m.flags;
}

TEST(SvgLayout, ElementsUnderPoints) {
  layout_test::laid_out r = layout_test::lay_out(
      "<body style='margin:0'>"
      "<svg#root style='display:block' width=100 height=100>"
      "<rect#back width=40 height=40 fill=red />"
      "<path#ring fill-rule=evenodd d='M50 0h40v40h-40z M60 10h20v20h-20z' />"
      "<g#moved transform='translate(0,50)'><g><circle#dot cx=20 cy=20 r=10 /></g></g>"
      "<rect#flat x=50 y=50 width=40 height=40 transform='scale(0)' />"
      "<rect#outlined x=80 y=55 width=10 height=10 fill=none stroke=blue stroke-width=8 />"
      "</svg>"
      "<svg#unit style='display:block' width=100 height=100 viewBox='0 0 1 1'><rect#corner x=.5 y=.5 width=.5 height=.5 /></svg>"
      "</body>",
      300, 300);
  struct row {
    int x, y;
    const char* hit;
  } rows[] = {
      {10, 10, "back"}, {45, 10, "root"},   {55, 5, "ring"},     {70, 20, "root"},   {20, 70, "dot"},
      {5, 55, "root"},  {70, 70, "root"},   {25, 125, "unit"}, {80, 180, "corner"}, {55, 155, "corner"},
      // Hits follow the fill area, whatever is painted: not a stroke outside it.
      {85, 60, "outlined"}, {77, 60, "root"},
  };
  // The second root starts at y 100 and maps one user unit to 100 pixels, so (55, 155) is (.55,
  // .55) inside "corner" while (25, 125) is (.25, .25) outside it. (70, 20) falls in the even-odd
  // hole of "ring", and (70, 70) would be in "flat" if its zero scale could be inverted. The
  // stroke of "outlined" reaches left to 76, yet 77 is outside its fill, which starts at 80.
  for (const row& c : rows) {
    gool::point p{c.x, c.y};
    EXPECT_EQ(svg_hit_name(r.doc->find_element_at(r.view.ptr(), p, 0, true)), c.hit) << c.x << "," << c.y;
  }
}

}  // namespace
