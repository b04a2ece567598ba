// Inline SVG in pixels: each shape, path commands, fill rules, groups with transforms and
// opacity, "use", "switch", masks left undrawn, strokes, gradients and text, drawn by the page
// and probed at points.
#include <cstdlib>
#include <string>

#include "html/paint/page_paint_fixture.h"

namespace mswin::testing {
namespace {

// Wraps shapes in an svg element. Both strings go into the markup unchanged, so callers quote
// attribute values that contain spaces. Being a block, the picture does not sit on a text line,
// whose baseline could shift the probed pixels.
std::string svg(const std::string& attrs, const std::string& content) {
  return "<svg style='display:block' " + attrs + ">" + content + "</svg>";
}

class SvgDraw : public PagePaintFixture {};

// Each case is a page body with points and the colour expected there, usually one point inside the
// shape and one just outside, so that a shape drawn at the wrong place or size fails as well as a
// missing one.
TEST_F(SvgDraw, ShapesAndStructure) {
  ASSERT_NE(app(), nullptr);
  constexpr gool::argb lime = 0xFF00FF00, black = 0xFF000000;
  // Points are in page pixels, after scaling. A viewBox of 10 by 5 in a 100 by 50 picture scales
  // by 10, so the rect at 1,1 of size 2 covers pixels 10 to 30: 15,15 is blue and 35,35 white. A
  // 10 by 10 viewBox in the same picture scales by 5, the smaller ratio, and is centred from x 25
  // to 75, leaving 20 and 80 white. The rect turned by 90 degrees about 30,50 ends up at x 25 to
  // 35 and y 30 to 70, so 30,35 is red and 15,50 is white.
  const page_case cases[] = {
      {"rect", svg("width=100 height=100", "<rect x=10 y=10 width=30 height=20 fill=red />"),
       {{20, 20, red}, {5, 5, white}, {45, 20, white}}},
      {"viewbox scales user space", svg("width=100 height=50 viewBox='0 0 10 5'", "<rect x=1 y=1 width=2 height=2 fill=blue />"),
       {{15, 15, blue}, {35, 35, white}}},
      {"a viewbox alone sizes the picture", svg("viewBox='0 0 50 25'", "<rect width=50 height=25 fill=blue />"),
       {{45, 20, blue}, {55, 20, white}, {45, 30, white}}},
      {"viewbox centres a narrow picture", svg("width=100 height=50 viewBox='0 0 10 10'", "<rect width=10 height=10 fill=blue />"),
       {{50, 25, blue}, {20, 25, white}, {80, 25, white}}},
      {"relative h and v move the point", svg("width=100 height=100", "<path d='M10 10 h30 v30 h-30 z' fill=lime />"),
       {{20, 20, lime}, {45, 45, white}}},
      {"circle", svg("width=100 height=100", "<circle cx=50 cy=50 r=20 fill=red />"), {{50, 50, red}, {50, 25, white}}},
      {"ellipse", svg("width=100 height=100", "<ellipse cx=50 cy=50 rx=40 ry=10 fill=red />"),
       {{15, 50, red}, {50, 35, white}}},
      {"even-odd cuts a hole", svg("width=100 height=100", "<path fill-rule=evenodd d='M0 0h60v60h-60z M20 20h20v20h-20z' fill=blue />"),
       {{10, 10, blue}, {30, 30, white}}},
      {"polygon", svg("width=100 height=100", "<polygon points='0,0 40,0 40,40' fill=red />"), {{35, 5, red}, {5, 35, white}}},
      {"group transform", svg("width=100 height=100", "<g transform='translate(50,0)'><rect width=10 height=10 fill=red /></g>"),
       {{55, 5, red}, {5, 5, white}}},
      {"a transform's numbers separated by spaces and commas",
       svg("width=100 height=100", "<rect x=10 y=45 width=40 height=10 fill=red transform='rotate(90 30,50)' />"
                                   "<rect width=10 height=10 fill=blue transform='matrix(1 0 0 1,60 , 60)' />"),
       {{30, 35, red}, {15, 50, white}, {65, 65, blue}, {5, 5, white}}},
      {"use moves its copy", svg("width=100 height=100", "<defs><rect id=r width=10 height=10 fill=blue /></defs><use xlink:href='#r' x=30 y=30 />"),
       {{35, 35, blue}, {5, 5, white}}},
      {"a mask's content is not drawn in place",
       svg("width=100 height=50", "<rect width=100 height=50 fill=lime /><mask id=m><rect width=100 height=50 fill=white /></mask>"),
       {{50, 25, lime}}},
      {"switch draws its first group", svg("width=100 height=50", "<switch><rect width=50 height=50 fill=red /><g><rect x=50 width=50 height=50 fill=lime /></g></switch>"),
       {{25, 25, white}, {75, 25, lime}}},
      {"stroke", svg("width=100 height=100", "<line x1=10 y1=50 x2=90 y2=50 stroke=black stroke-width=10 />"),
       {{50, 50, black}, {50, 40, white}}},
      {"group opacity", svg("width=100 height=100", "<g opacity=0.5><rect width=20 height=20 fill=black /></g>"),
       {{10, 10, 0xFF808080}}},
      // currentColor is the colour of the element painted, also when the value is inherited.
      {"currentColor strokes and fills in the element's colour",
       "<div style='color:blue'>" +
           svg("width=100 height=100 fill=none stroke=currentColor stroke-width=10",
               "<line x1=10 y1=20 x2=90 y2=20 /><line x1=10 y1=50 x2=90 y2=50 style='color:lime' />"
               "<rect x=10 y=70 width=30 height=20 fill=currentColor stroke=red style='color:lime' />") +
           "</div>",
       {{50, 20, blue}, {50, 50, lime}, {25, 80, lime}, {10, 80, red}, {50, 35, white}}},
      {"a stop's currentColor",
       svg("width=100 height=50", "<linearGradient id=s><stop offset=0 stop-color=currentColor style='color:blue' />"
                                  "<stop offset=1 stop-color=currentColor style='color:blue' /></linearGradient>"
                                  "<rect width=100 height=50 fill='url(#s)' />"),
       {{50, 25, blue}}},
  };
  // Every case gets a freshly drawn page, so no ids or styles carry over from one to the next.
  for (const page_case& c : cases) {
    auto b = page(c.body);
    for (const page_point& p : c.points)
      // Antialiasing and layer rounding move colours a little.
      EXPECT_TRUE(near(at(b.ptr(), p.x, p.y), p.color, 24))
          << c.name << " at " << p.x << "," << p.y << ": " << std::hex << at(b.ptr(), p.x, p.y);
  }
}

// The 50 by 30 viewBox is doubled to 100 by 60 and the picture starts at y 60, below the spacer.
// The text's baseline therefore lands at 60 + 2 * 12 = 84, and text placed without the picture's
// offset would miss the rows counted.
TEST_F(SvgDraw, TextIsDrawnWhereverThePictureStands) {
  ASSERT_NE(app(), nullptr);
  // Text near the top of a picture that stands below the surface's top, in a scaled viewbox.
  auto b = page("<div style='height:60px'></div>" +
                svg("width=100 height=60 viewBox='0 0 50 30'", "<text x=2 y=12 style='font:10px DejaVu Sans;color:red'>MM</text>"));
  // Counts reddish pixels instead of probing fixed points, since the exact outline of the glyphs
  // is not what matters here. The wide tolerance of 90 also takes in pixels a glyph covers only
  // partly.
  int red_ink = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 0; x < 100; ++x) red_ink += near(at(b.ptr(), x, y), red, 90) ? 1 : 0;
  EXPECT_GT(red_ink, 20);
}

// Colours are taken apart by channel: red is bits 16 to 23, green bits 8 to 15 and blue the lowest
// eight.
TEST_F(SvgDraw, GradientsSpanTheShapesOwnBounds) {
  ASSERT_NE(app(), nullptr);
  auto b = page(svg("width=200 height=100",
                    "<linearGradient id=g><stop offset=0 stop-color=red /><stop offset=100% stop-color=blue /></linearGradient>"
                    "<radialGradient id=c><stop offset=0 stop-color=lime /><stop offset=1 stop-color=black /></radialGradient>"
                    "<rect x=100 width=100 height=20 fill='url(#g)' />"
                    "<rect y=40 width=200 height=60 fill='url(#c)' />"));
  // The rect runs from x 100 to 200, so these points lie about 2% and 97% along it, nearly pure
  // red and pure blue. If the gradient spanned the whole 200 pixel picture, x 102 would be about
  // halfway and its red would fall to about 125.
  gool::argb left = at(b.ptr(), 102, 10), right = at(b.ptr(), 197, 10);
  EXPECT_GT((left >> 16) & 0xFF, 200u) << std::hex << left;
  EXPECT_GT(right & 0xFF, 200u) << std::hex << right;
  // The radial gradient is an ellipse over the wide box: green in the middle, near black at
  // the middle of each short side, which a circle of the box's width would not reach.
  EXPECT_GT((at(b.ptr(), 100, 70) >> 8) & 0xFF, 200u);
  // The box spans y 40 to 100, so its centre is at y 70 and its vertical radius is 30. Row 42 is
  // about 28 away, over 90% of the way to black, which leaves green near 20. With a radius of 100
  // it would still be above 180.
  EXPECT_LT((at(b.ptr(), 100, 42) >> 8) & 0xFF, 60u) << std::hex << at(b.ptr(), 100, 42);
}

TEST_F(SvgDraw, BadGeometryDrawsNothing) {
  ASSERT_NE(app(), nullptr);
  // A scale to nothing, negative sizes, numbers above the largest float (about 3.4e38), "use"
  // elements that refer to each other or to themselves, a dash pattern of zeros and a gradient
  // that inherits from itself. The circular references must come to an end for the page to be
  // drawn at all.
  const char* bodies[] = {
      "<rect width=100 height=100 fill=red transform='scale(0)' />",
      "<rect width=-10 height=100 fill=red /><circle r=-5 fill=red /><rect width=1e39 height=1e39 x=1e38 fill=red />",
      "<use id=a xlink:href='#b' /><use id=b xlink:href='#a' /><use id=c xlink:href='#c' />",
      "<path d='M0 0 L1e39 1e39 Z' stroke=red stroke-dasharray='0 0' />",
      "<linearGradient id=g xlink:href='#g' /><rect x=200 width=1 height=1 fill='url(#g)' />",
  };
  for (const char* body : bodies) {
    // Each body is drawn under a viewBox of no size, where a scale would divide by zero, and again
    // without a viewBox.
    auto b = page(svg("width=100 height=100 viewBox='0 0 0 0'", body) + svg("width=100 height=100", body));
    EXPECT_EQ(at(b.ptr(), 50, 50), white) << body;
  }
}

TEST_F(SvgDraw, AHoverFillFollowsTheInjectedPointer) {
  ASSERT_NE(app(), nullptr);
  constexpr gool::argb blue = 0xFF0000FF, red = 0xFFFF0000;
  auto b = page("<style>rect:hover{fill:red}</style>" +
                svg("width=100 height=60", "<rect width=50 height=60 fill=blue /><rect x=50 width=50 height=60 fill=blue />"));
  // Both rects start blue, so red later on can only come from the hover rule.
  EXPECT_PIXEL(b.ptr(), 25, 30, blue);
  // Set before the first pointer event, so that the view has a document to send it to.
  doc_.view->current_document = doc_.doc;
  // Sends one pointer event, then updates the view so that the changed hover state reaches the
  // styles before the page is painted again. The returned picture replaces the earlier one, which
  // still shows the old state.
  auto move_to = [&](int x, int y) {
    doc_.view->on_mouse(2, 0, 0, {x, y}, 4);
    doc_.view->update(false);
    return repaint();
  };
  b = move_to(25, 30);
  EXPECT_PIXEL(b.ptr(), 25, 30, red) << "the rect under the pointer";
  EXPECT_PIXEL(b.ptr(), 75, 30, blue) << "its sibling";
  // Moving straight from one rect to the other checks both halves of the change: the old rect
  // loses its hover fill as the new one gains it.
  b = move_to(75, 30);
  EXPECT_PIXEL(b.ptr(), 25, 30, blue) << "left behind";
  EXPECT_PIXEL(b.ptr(), 75, 30, red);
  // Lets go of the document the test gave to the view, so that the view does not hold on to it
  // after the test.
  doc_.view->current_document.reset();
}

}  // namespace
}  // namespace mswin::testing
