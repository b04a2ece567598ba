// Filtered elements in pixels: blur and drop shadows ink beyond the element's box, on their own
// and nested, scrolled, transformed and translucent, and a table of the filter functions.
#include <string>

#include "html/paint/page_paint_fixture.h"

namespace mswin::testing {
namespace {

// On Direct2D alone: GDI+ draws no filter effects.
class ElementFilter : public PagePaintFixture {};

// One pixel to sample, in bitmap coordinates, and the colour expected there. The tolerance is the
// largest difference allowed in each channel, out of 255.
struct filter_point {
  int x, y;
  gool::argb color;
  int tolerance;
};

struct filter_case {
  const char* name;
  std::string body;
  std::vector<filter_point> points;
};

// Pixels are read as rows with the bitmap's width as the stride, so (60, 38) on a page 160 wide is
// index 38 * 160 + 60 = 6140. A point must lie inside the bitmap, because the index is used as it
// is.
void expect_points(gool::bitmap* b, const std::vector<filter_point>& points) {
  for (const filter_point& p : points) {
    gool::argb got = b->pixels()[size_t(p.y) * size_t(b->width()) + size_t(p.x)];
    bool close = true;
    // Compares alpha and the three colour bytes separately, so the tolerance holds for each one.
    // An expected 0xB0 with a tolerance of 24 accepts 0x98 to 0xC8.
    for (int shift = 0; shift < 32; shift += 8)
      close &= std::abs(int((got >> shift) & 0xFF) - int((p.color >> shift) & 0xFF)) <= p.tolerance;
    EXPECT_TRUE(close) << std::hex << "pixel (" << std::dec << p.x << ", " << p.y << ") is 0x" << std::hex << got
                       << ", expected 0x" << p.color;
  }
}

// A 40 x 40 box at (40, 40) with the filter, below a spacer.
std::string filter_box(const std::string& filter, const std::string& inner = "") {
  // The box covers pixels 40 to 79 both ways, so 60 is near its middle while 38 and 81 lie just
  // outside. The inner markup becomes the box's content and may overflow it.
  return "<div style='height:40px'></div><div style='margin-left:40px;width:40px;height:40px;background:blue;filter:" +
         filter + "'>" + inner + "</div>";
}

TEST_F(ElementFilter, InkReachesBeyondTheBox) {
  ASSERT_NE(app(), nullptr);
  // A blur of deviation 4 leaves about a third of the colour 2 pixels past the edge.
  constexpr gool::argb blur_edge = 0xFFB0B0FF;
  // Points are chosen where box and shadow separate. A shadow moved by (10, 10) covers 50 to 89:
  // (85, 85) is shadow alone, (60, 60) is box over shadow, and (85, 45) is right of the box but
  // above the shadow. With offset 20 and blur 3 the shadow's edge is at x = 100, so 90 is still
  // solid red, 101 is partly faded and 115, five deviations out, is white.
  const filter_case cases[] = {
      {"blur spreads past every side",
       filter_box("blur(4px)"),
       {{38, 60, blur_edge, 24}, {60, 38, blur_edge, 24}, {81, 60, 0xFF9090FF, 40}, {60, 60, blue, 4}, {20, 60, white, 2}}},
      {"a drop shadow down and right",
       filter_box("drop-shadow(10px, 10px, red)"),
       {{85, 85, red, 3}, {60, 60, blue, 3}, {85, 45, white, 2}, {45, 85, white, 2}}},
      {"a drop shadow up and left",
       filter_box("drop-shadow(-10px, -10px, red)"),
       {{35, 35, red, 3}, {60, 60, blue, 3}, {85, 85, white, 2}}},
      {"a blurred shadow fades out past its offset",
       filter_box("drop-shadow(20px, 0, 3px, red)"),
       {{90, 60, red, 3}, {101, 60, 0xFFFFA0A0, 48}, {115, 60, white, 2}}},
      {"a shadow of a blurred box",
       filter_box("blur(1px) drop-shadow(30px, 0, lime)"),
       {{100, 60, green, 8}, {60, 60, blue, 8}}},
      {"content overflowing the box is filtered and shadowed",
       filter_box("drop-shadow(0, 10px, red)", "<div style='width:100px;height:10px;background:lime'></div>"),
       {{120, 45, green, 3}, {120, 55, red, 3}, {60, 60, blue, 3}}},
      {"a filter without reach keeps to the box",
       filter_box("grayscale(100%)"),
       {{60, 60, 0xFF1D1D1D, 3}, {38, 60, white, 2}}},
  };
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = page(c.body, 160, 120);
    expect_points(b.ptr(), c.points);
  }
}

// A blur far wider than the window reaches only as far as its largest deviation, so its layer
// stays near the window's size; the box's colour spreads too thin to show.
TEST_F(ElementFilter, AHugeBlurTakesABoundedLayer) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<div id=box style='width:40px;height:40px;background:blue;filter:blur(10000px)'></div>", 160, 120);
  // The element is looked up after page() has loaded the body into doc_, and its ink box is
  // measured against that document's view.
  gool::rect ink = doc_.by_id(u"box")->ink_box(doc_.view.ptr());
  // The limit is the 40 pixel box plus three deviations of 250 on each side, 1540 in all. Three
  // deviations of the declared 10000 would give 60040.
  EXPECT_LE(ink.width(), 40 + 6 * 250);
  EXPECT_LE(ink.height(), 40 + 6 * 250);
  expect_points(b.ptr(), {{20, 20, white, 3}, {100, 100, white, 2}});
}

TEST_F(ElementFilter, FilteredElementsInLargerPages) {
  ASSERT_NE(app(), nullptr);
  // Nine siblings make their parent cull; the filtered ones sit nested, moved, scaled, faded
  // and scrolled, each with its shadow beside it.
  const std::string shadow = "drop-shadow(10px, 0, red)";
  // Nine stripes of 4 pixels are 36 high. Placed before filter_box they move its box from y = 40
  // to y = 76, which is why that case samples at y = 96; the stripes after it start at y = 116 and
  // run past the window's bottom at 120.
  std::string stripes;
  for (int i = 0; i < 9; ++i) stripes += "<div style='height:4px'></div>";
  // The points follow from the geometry. Scaling by 0.5 about the centre shrinks the box to 50 to
  // 70 and the shadow's offset from 10 to 5, so the shadow ends at 75 and x = 72 is red. In the
  // translucent case the shadow also lies behind (60, 60), yet the pixel is plain half blue on
  // white: opacity fades box and shadow as one finished picture, so no red shows through the box.
  const filter_case cases[] = {
      {"nested filtered elements both show",
       "<div style='height:20px'></div><div style='margin-left:20px;width:120px;height:80px;background:lime;"
       "filter:drop-shadow(0, 10px, black)'><div style='height:20px'></div><div style='margin-left:20px;width:40px;"
       "height:40px;background:blue;filter:" + shadow + "'></div></div>",
       {{60, 60, blue, 3}, {85, 60, red, 3}, {100, 105, 0xFF000000, 3}, {30, 30, green, 3}}},
      {"under a transform",
       "<div style='transform:translate(20px,10px)'>" + filter_box(shadow) + "</div>",
       {{70, 60, blue, 3}, {105, 60, red, 3}, {45, 45, white, 2}}},
      {"a transformed filtered element",
       "<div style='height:40px'></div><div style='margin-left:40px;width:40px;height:40px;background:blue;"
       "transform:scale(0.5);filter:" + shadow + "'></div>",
       {{60, 60, blue, 3}, {72, 60, red, 3}, {45, 45, white, 2}}},
      {"translucent and filtered",
       "<div style='height:40px'></div><div style='margin-left:40px;width:40px;height:40px;background:blue;"
       "opacity:0.5;filter:" + shadow + "'></div>",
       {{60, 60, 0xFF8080FF, 3}, {85, 60, 0xFFFF8080, 3}}},
      {"wider than the view",
       "<div style='height:40px'></div><div style='width:4000px;height:40px;background:blue;"
       "filter:drop-shadow(0, 10px, red)'></div>",
       {{100, 60, blue, 3}, {150, 85, red, 3}, {100, 95, white, 2}}},
      {"among culled siblings",
       stripes + filter_box(shadow) + stripes,
       {{60, 96, blue, 3}, {85, 96, red, 3}}},
      {"in a scrolled box",
       "<div id=pane style='width:150px;height:100px;overflow:hidden'><div style='height:50px'></div>" +
           filter_box(shadow) + "<div style='height:200px'></div></div>",
       {{60, 80, blue, 3}, {85, 80, red, 3}, {60, 50, white, 2}}},
  };
  for (const filter_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = page(c.body, 160, 120);
    // Only the scrolled case has a pane; for the others the lookup gives null and the first
    // picture is kept. The box starts at y = 50 + 40 = 90 and scrolling by 30 brings it to 60, so
    // the page must be painted again before its points are compared.
    if (html::element* pane = doc_.by_id(u"pane")) {
      pane->scroll_y_to(doc_.view.ptr(), 30, false);
      b = repaint(160, 120);
    }
    expect_points(b.ptr(), c.points);
  }
}

TEST_F(ElementFilter, FunctionsInPixels) {
  ASSERT_NE(app(), nullptr);
  // The inside colour is what the function makes of opaque blue on a white page. A hue rotation of
  // 180 degrees gives red and green 0.144 * 255, about 0x25, and pushes blue below zero, where it
  // is clipped.
  struct row {
    const char* filter;
    gool::argb inside;
  } rows[] = {
      {"invert(1)", 0xFFFFFF00},       {"opacity(0.5)", 0xFF8080FF},     {"brightness(0)", 0xFF000000},
      {"hue-rotate(180deg)", 0xFF252500}, {"sepia(0)", blue},          {"drop-shadow(0, 0, transparent)", blue},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.filter);
    auto b = page(filter_box(r.filter), 160, 120);
    // The wide tolerance of 40 applies at the box's centre. The point at (20, 20) is far outside
    // the box and must stay white, which catches a function such as invert or brightness acting on
    // the page around it.
    expect_points(b.ptr(), {{60, 60, r.inside, 40}, {20, 20, white, 2}});
  }
}

}  // namespace
}  // namespace mswin::testing
