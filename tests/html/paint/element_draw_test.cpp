// Whole documents painted in pixels: markup styled by real sheets, laid out and drawn from the
// root onto a white surface, checked by colours at points: nested opacity, clipping by overflow
// and a rounded corner, transforms, stacking of positioned children against in-flow ones, a
// framed ::marker, culled children and a tree deeper than layout goes.
#include <string>

#include "html/markup/attribute_names.h"
#include "html/paint/page_paint_fixture.h"

namespace mswin::testing {
namespace {

// The fixture holds the current document in doc_. page() loads markup into it and returns the
// painted bitmap, so elements are looked up by id only after page() has run.
class ElementDraw : public OnEachBackEnd<PagePaintFixture> {};

TEST_P(ElementDraw, TableOfDocuments) {
  // A fatal assertion, so the test ends here when there is no application, before anything is
  // loaded or painted.
  ASSERT_NE(app(), nullptr);
  // Each case is a body and the colours expected at points. In the nested opacity case, half red
  // over blue gives (128, 0, 127), and that group at half over white gives about (191, 128, 191),
  // which is 0xFFBF80BF. The rotated 80 x 20 box turns about (40, 10), so it covers x 30 to 50 and
  // y -30 to 50. The shifted float covers x 10 to 50 and y 5 to 45, so (45, 42) is blue only when
  // both offsets apply. The constant green stands for the CSS colour lime.
  const page_case cases[] = {
      {"nested opacity blends each layer once",
       "<div style='width:100px;height:100px;background:blue;opacity:0.5'>"
       "<div style='width:50px;height:50px;background:red;opacity:0.5'></div></div>",
       {{75, 75, 0xFF8080FF}, {25, 25, 0xFFBF80BF}, {150, 50, white}}},
      {"overflow hidden clips the child",
       "<div style='width:50px;height:40px;overflow:hidden;background:white'>"
       "<div style='width:120px;height:100px;background:red'></div></div>",
       {{10, 10, red}, {49, 39, red}, {60, 10, white}, {10, 50, white}}},
      {"one rounded corner clips the content",
       "<div style='width:60px;height:60px;overflow:hidden;border-top-left-radius:30px'>"
       "<div style='width:60px;height:60px;background:red'></div></div>",
       {{2, 2, white}, {58, 2, red}, {30, 30, red}, {2, 58, red}}},
      {"overflow visible does not clip",
       "<div style='width:50px;height:40px'><div style='width:120px;height:60px;background:red'></div></div>",
       {{100, 10, red}, {10, 55, red}, {150, 10, white}}},
      {"translate moves the box",
       "<div style='width:40px;height:20px;background:blue;transform:translate(30px,10px)'></div>",
       {{35, 15, blue}, {65, 25, blue}, {10, 5, white}}},
      {"rotation turns about the centre",
       "<div style='width:80px;height:20px;background:blue;transform:rotate(90deg)'></div>",
       {{40, -25 + 30, blue}, {40, 45, blue}, {60, 5, white}, {5, 10, white}}},
      {"scale(0) paints nothing",
       "<div style='width:40px;height:40px;background:blue;transform:scale(0)'>"
       "<div style='width:20px;height:20px;background:red'></div></div>",
       {{5, 5, white}, {20, 20, white}}},
      {"positioned children stack around the in-flow ones",
       "<div style='position:relative;width:150px;height:100px'>"
       "<div style='position:absolute;left:0;top:0;width:60px;height:60px;background:red;z-index:-1'></div>"
       "<div style='width:40px;height:40px;background:blue'></div>"
       "<div style='position:absolute;left:20px;top:20px;width:40px;height:40px;background:lime;z-index:1'></div>"
       "</div>",
       {{5, 5, blue}, {50, 5, red}, {30, 30, green}, {5, 50, red}}},
      {"a translucent negative z-index member is drawn once",
       "<div style='position:relative;width:150px;height:100px'>"
       "<div style='position:absolute;left:0;top:0;width:60px;height:60px;background:blue;opacity:0.5;"
       "z-index:-1'></div></div>",
       {{30, 30, 0xFF8080FF}, {100, 30, white}}},
      {"an element positioned as a popup shows only in its popup",
       "<div style='position:relative;width:150px;height:100px'>"
       "<div style='position:popup;width:60px;height:60px;background:red'></div>"
       "<div style='width:40px;height:40px;background:blue'></div></div>",
       {{5, 5, blue}, {50, 20, white}, {20, 50, white}}},
      {"a float is drawn over its block's in-flow children",
       "<div style='width:150px'><div style='float:right;width:40px;height:40px;background:blue'></div>"
       "<div style='height:20px;background:red'></div></div>",
       {{130, 10, blue}, {130, 30, blue}, {50, 10, red}}},
      {"a path foreground image is filled in the element's colours",
       "<div style='width:40px;height:40px;color:blue;fill:blue;foreground-image:path(M 0 0 L 10 0 L 10 10 L 0 10 Z);"
       "foreground-repeat:no-repeat;foreground-size:20px 20px'></div>",
       {{10, 10, blue}, {30, 30, white}}},
      {"a float a nested block places is drawn over the outer block's later children",
       "<div style='width:150px'><div><div style='float:left;width:40px;height:60px;background:blue'></div></div>"
       "<div style='height:40px;background:red'></div></div>",
       {{20, 20, blue}, {20, 50, blue}, {100, 20, red}, {100, 50, white}}},
      {"a relatively positioned float is drawn, shifted by its offsets",
       "<div style='width:150px'><div style='position:relative;float:left;left:10px;top:5px;width:40px;height:40px;"
       "background:blue'></div><div style='height:20px;background:red'></div></div>",
       {{5, 2, red}, {45, 42, blue}, {100, 10, red}, {5, 30, white}}},
      {"a relatively positioned float without offsets",
       "<div style='position:relative;float:left;background:#fc0;width:30px;height:10px'>x</div>",
       {{25, 5, 0xFFFFCC00}, {40, 5, white}}},
      {"a ::marker pseudo-element is framed by its border (a check box's frame)",
       "<style>.m::marker{border:2px solid red;width:20px;height:20px;background:blue}</style>"
       "<span class=m style='display:inline-block;width:30px;height:30px'></span>",
       {{21, 10, red}, {10, 21, red}, {10, 10, blue}, {25, 25, white}}},
      {"a relatively positioned box in a line is drawn, shifted by its offsets",
       "<p style='margin:0'><span style='position:relative;left:10px;display:inline-block;width:40px;height:30px;"
       "background:blue'></span></p>",
       {{5, 15, white}, {45, 15, blue}, {55, 15, white}}},
      {"later positioned siblings paint over earlier ones at the same z-index",
       "<div style='position:relative;width:150px;height:100px'>"
       "<div style='position:absolute;left:0;top:0;width:60px;height:60px;background:red'></div>"
       "<div style='position:absolute;left:30px;top:0;width:60px;height:60px;background:blue'></div></div>",
       {{10, 10, red}, {40, 10, blue}, {80, 10, blue}}},
      {"a body's background fills the root past the body's margins",
       "<style>body{margin:20px;background:blue}</style><div style='height:10px'></div>",
       {{5, 5, blue}, {100, 110, blue}, {195, 60, blue}}},
      {"a root with a background of its own keeps the body's to the body",
       "<style>html{background:red}body{margin:20px;background:blue}</style><div style='height:10px'></div>",
       {{5, 5, red}, {100, 25, blue}, {100, 110, red}}},
      {"a cell's background attribute tiles its picture",
       "<table style='border-spacing:0'><tr><td style='padding:0' background='data:image/png;base64,"
       "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAFklEQVQI12P8z8DAwMDAxMDAwMDAAAANHQEDK+mmyAAAAABJRU5ErkJggg=='>"
       "<div style='width:40px;height:30px'></div></td></tr></table>",
       {{5, 5, red}, {35, 25, red}, {60, 10, white}}},
      {"a fixed element inside a positioned one is placed by its own offsets",
       "<div style='position:fixed;left:0;top:0;width:0;height:100px;overflow-x:hidden'>"
       "<div style='position:fixed;left:20px;top:10px;width:60px;height:40px;padding-left:30px;background:blue'>"
       "</div></div>",
       {{10, 20, white}, {25, 20, blue}, {105, 20, blue}, {115, 20, white}}},
  };
  for (const page_case& c : cases) {
    // The trace adds the case's name to a failure, which would otherwise show only coordinates and
    // colours. A failed pixel does not stop the loop, so the remaining documents are still
    // painted.
    SCOPED_TRACE(c.name);
    auto b = page(c.body);
    for (const page_point& p : c.points) EXPECT_PIXEL(b.ptr(), p.x, p.y, p.color);
  }
}

TEST_P(ElementDraw, TextShowsItsGlyphs) {
  ASSERT_NE(app(), nullptr);
  // Blue ink within the span's line and nowhere right of it or below.
  auto b = page("<div style=\"font:20px 'DejaVu Sans';color:blue\"><span>abc</span></div>");
  // Every pixel that is clearly not white falls into one of two counts, so ink that is misplaced
  // or of the wrong hue cannot go unnoticed.
  int inside = 0, outside = 0;
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x) {
      gool::argb c = at(b.ptr(), x, y);
      // Faint antialiased edges within 40 of white are skipped, because their hue is too weak to
      // judge.
      if (near(c, white, 40)) continue;
      // Blue must exceed red by more than 40: a half-covered pixel such as 0xFF8080FF passes with
      // 255 against 128. The conditional below yields one of the two counters itself, so the
      // increment lands in it; ink that is not bluish counts as outside even within the span's
      // area.
      bool bluish = (c & 0xFF) > ((c >> 16) & 0xFF) + 40;
      (bluish && x < 40 && y < 24 ? inside : outside) += 1;
    }
  // The lower bound proves that glyphs were really drawn. Without it a blank page would pass, as
  // it has no ink outside either.
  EXPECT_GT(inside, 60);
  EXPECT_EQ(outside, 0);
}

TEST_P(ElementDraw, OutlinesInNestedBlocksAreDrawnOnce) {
  ASSERT_NE(app(), nullptr);
  // A translucent outline blends the same however deep its unclipped block sits, beside an
  // outlined sibling that makes each level run its outline pass.
  const std::string box = "<div style='width:20px;height:20px;margin:10px;outline:4px solid #0000ff80'></div>";
  // The 10px margin puts the box's left edge at x 10 and its 4px ring at x 6 to 9, so x 8 lies in
  // the ring. The temporary bitmap lives until the end of the full expression, long enough for
  // at() to read it.
  const gool::argb alone = at(page(box).ptr(), 8, 20);
  EXPECT_NE(alone, white);
  std::string nested = box;
  // Each round wraps the markup so far in one more div and puts another outlined box after it. The
  // first box ends up one, two and then three blocks deep while staying at the same place, so the
  // same pixel can be compared each time. A ring painted twice would be darker: about 0x3F in red
  // and green in place of 0x7F.
  for (int depth = 0; depth < 3; ++depth) {
    nested = "<div>" + nested + "</div>" + box;
    auto b = page(nested);
    EXPECT_PIXEL(b.ptr(), 8, 20, alone) << depth;
  }
}

TEST_P(ElementDraw, TranslucentOutlinesAreLaidOnce) {
  ASSERT_NE(app(), nullptr);
  // Half-transparent blue rings of 4 px: every inked pixel is one blend over white (none darker,
  // corners included) and the inked area is the rings' (none lost), wherever the outlined
  // boxes sit: in blocks, in a clipped text block's inline-block, positioned, in table cells.
  // The text block's one letter is drawn without ink, so that only the rings count.
  const std::string o = "outline:4px solid #0000ff80;";
  // The outline takes no room in layout, so the box stays 20 x 20 and its ring reaches 4px beyond
  // each side.
  const std::string box20 = "width:20px;height:20px;" + o;
  // A 4px ring adds 8 to each dimension: 28 * 28 - 20 * 20 is 384 pixels, and 18 * 18 - 10 * 10 is
  // 224.
  constexpr int ring20 = 28 * 28 - 20 * 20, ring10 = 18 * 18 - 10 * 10;
  // The spacer, like the left margins of 20px, keeps the ring away from the surface's edges. A
  // ring cut off there would lose pixels and break the exact counts.
  const std::string top = "<div style='height:20px'></div>";
  // The inked field is the exact number of pixels that are not white. In the inline-block case the
  // outer ring has 48 * 48 - 40 * 40, or 704, pixels. The inner box lies 15px inside, so its ring
  // spans 11 to 29 of the 40px box and does not touch the outer ring; the areas add up to 928.
  struct row {
    const char* name;
    std::string body;
    int inked;
  } rows[] = {
      {"a block", top + "<div style='margin-left:20px;" + box20 + "'></div>", ring20},
      {"an outlined inline-block and its block in a clipped text block",
       top + "<div style='padding:20px;height:60px;overflow:hidden;color:transparent'>x<span style='display:inline-block;margin:8px;"
             "width:40px;height:40px;" + o + "'><div style='margin:15px;width:10px;height:10px;" + o + "'></div></span></div>",
       48 * 48 - 40 * 40 + ring10},
      {"a positioned box",
       "<div style='position:relative;height:80px'><div style='position:absolute;left:20px;top:20px;" + box20 +
           "'></div></div>",
       ring20},
      {"a table cell",
       top + "<table style='border-spacing:0;margin-left:20px'><tr><td style='padding:0;" + box20 + "'></td></tr></table>",
       ring20},
      {"a block in a table cell",
       top + "<table style='border-spacing:0;margin-left:20px'><tr><td style='padding:0'><div style='" + box20 +
           "'></div></td></tr></table>",
       ring20},
  };
  // Blue at alpha 0x80 leaves 127/255 of the white, so red and green become 0x7F and blue stays
  // 0xFF.
  constexpr gool::argb once = 0xFF7F7FFF;
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto b = page(r.body);
    int inked = 0, darker = 0;
    for (int y = 0; y < b->height(); ++y)
      for (int x = 0; x < b->width(); ++x) {
        gool::argb c = at(b.ptr(), x, y);
        // The comparison with white is exact, so even a faint stray pixel raises the count and
        // fails the test.
        if (c == white) continue;
        ++inked;
        // This counts every pixel that is not close to a single blend, lighter ones included.
        // Together with the exact area it catches rings drawn twice, overlapping corners and lost
        // parts.
        if (!near(c, once)) ++darker;
      }
    EXPECT_EQ(inked, r.inked);
    EXPECT_EQ(darker, 0);

  }
}

TEST_P(ElementDraw, AMemberShownAsAPopupIsLeftToItsWindow) {
  ASSERT_NE(app(), nullptr);
  // The first painting shows that the menu is visible as an ordinary positioned box. Without it, a
  // white pixel in the second painting would prove nothing.
  auto before = page("<div style='position:relative;width:100px;height:100px'><div id=menu style='position:absolute;"
                     "left:10px;top:10px;width:40px;height:40px;background:blue'></div></div>");
  EXPECT_PIXEL(before.ptr(), 20, 20, blue);
  html::element* menu = doc_.by_id(u"menu");
  ASSERT_NE(menu, nullptr);
  // The popup bit is set straight on the element, and markup and styles stay as they were, so the
  // changed pixel can only come from that state.
  menu->state |= html::state::popup;
  auto after = repaint();
  EXPECT_PIXEL(after.ptr(), 20, 20, white);
}

TEST_P(ElementDraw, ExtremeValuesPaintWithoutHarm) {
  ASSERT_NE(app(), nullptr);
  // Huge and odd transforms, opacity over a huge box, filters of any size and text of a size no
  // coordinate holds: each page paints, and what lies beside the odd box stays as drawn.
  struct odd_case {
    const char* style;
    const char* content;
  } odd[] = {
      {"transform:scale(100000)", ""}, {"transform:scale(-1,1e-9)", ""},
      {"transform:rotate(1e9deg) translate(-1e9px,1e9px)", ""}, {"opacity:0.5;width:1000000px;height:1000000px", ""},
      {"filter:blur(100000px) drop-shadow(1e6px 1e6px 1e6px red)", ""}, {"transform:matrix(0,0,0,0,0,0)", ""},
      {"margin:8px;width:1e30em;height:auto;font-size:1e30pt", "x"},
      {"float:left;width:auto;height:auto;font-size:1e30pt",
       "x <span style='padding:0 1e30em;border:1e30px solid red;margin:0 1e30px'>y</span> z"},
  };
  for (const odd_case& c : odd) {
    SCOPED_TRACE(c.style);
    // The odd style stands last in the attribute, so a width or height of its own overrides the
    // 30px ones. The blue strip comes first and takes y 0 to 20, so (100, 10) lies in it and shows
    // whether the rest of the page survived the extreme values beside it.
    auto b = page(std::string("<div style='height:20px;background:blue'></div><div style='width:30px;height:30px;") +
                  c.style + "'>" + c.content + "</div>");
    EXPECT_PIXEL(b.ptr(), 100, 10, blue);
  }
}

TEST_P(ElementDraw, ManyChildrenAreCulledToTheVisibleArea) {
  ASSERT_NE(app(), nullptr);
  // Twenty stripes, alternately red and blue: the walk starts and stops at the visible part but
  // every visible stripe is there, including in a scrolled container.
  std::string stripes;
  // Even stripes are red and odd ones blue, so a stripe that is missing or shifted by one shows up
  // as the wrong colour at its neighbour's place.
  for (int i = 0; i < 20; ++i)
    stripes += std::string("<div style='height:10px;background:") + (i % 2 ? "blue" : "red") + "'></div>";
  // The stripes are 200px high together and the surface only 120, so the first twelve are visible
  // and eight lie below the edge.
  auto b = page("<div style='width:100px'>" + stripes + "</div>", 200, 120);
  // Each stripe is sampled at its middle row: stripe 11 at y 115, where it must be blue.
  for (int i = 0; i < 12; ++i) EXPECT_PIXEL(b.ptr(), 50, i * 10 + 5, i % 2 ? blue : red);
  EXPECT_PIXEL(b.ptr(), 150, 50, white);
}

TEST_P(ElementDraw, DeepTreePaintsWithoutExhaustingTheStack) {
  ASSERT_NE(app(), nullptr);
  // Twice as deep as layout goes: the elements past its limit are neither laid out nor drawn.
  std::string open, close;
  // The comma operator appends to both strings in each round, which keeps opening and closing tags
  // balanced. The divs have no background, so they cannot add colour themselves.
  for (int i = 0; i < 2 * int(html::element::max_layout_depth); ++i) open += "<div>", close += "</div>";
  auto b = page("<div style='height:30px;background:blue'></div>" + open + close, 100, 60);
  // The blue bar before the deep tree must still be painted, which shows that the drawing took
  // place at all. Recursion without a limit would end the whole test process instead of failing
  // one expectation.
  EXPECT_PIXEL(b.ptr(), 50, 10, blue);
  EXPECT_PIXEL(b.ptr(), 50, 50, white);
}

TEST_P(ElementDraw, GridsStacksAndTablesInPixels) {
  ASSERT_NE(app(), nullptr);
  // Two equal tracks split the 120px grid at x 60, so the blue cell in column 2 leaves (30, 15)
  // white, while the red one spans both columns from y 30. In the second grid the rows between the
  // first and the twelfth are empty and take no height, so the blue child, first in the markup,
  // shows at y 10 to 20, right below the red one. In the stack, the lime child covers x 50 to 100
  // above the red one, and the blue one stays hidden beneath.
  const page_case cases[] = {
      {"grid cells are drawn where their tracks put them",
       "<div style='flow:grid;width:120px;flow-columns:1* 1*'>"
       "<div style='left:2#;top:1#;height:30px;background:blue'></div>"
       "<div style='left:1#;right:2#;top:2#;height:30px;background:red'></div></div>",
       {{30, 15, white}, {90, 15, blue}, {30, 45, red}, {110, 45, red}, {150, 45, white}}},
      {"a grid of many children paints the visible ones whatever their order",
       "<div style='flow:grid;width:100px;flow-columns:1* 1*'>"
       "<div style='top:12#;height:10px;background:blue'></div><div style='top:1#;height:10px;background:red'></div>"
       "<div style='top:2#'></div><div style='top:3#'></div><div style='top:4#'></div><div style='top:5#'></div>"
       "<div style='top:6#'></div><div style='top:7#'></div><div style='top:8#'></div><div style='top:9#'></div></div>",
       {{50, 5, red}, {50, 15, blue}, {150, 5, white}}},
      {"stack children are drawn in z-index order, later above earlier",
       "<div style='flow:stack;width:100px;height:60px'>"
       "<div style='background:red'></div><div style='background:blue;z-index:-1'></div>"
       "<div x=50px width=50px style='background:lime'></div></div>",
       {{20, 30, red}, {70, 30, green}}},
      {"table cells and separate borders",
       "<table style='border-spacing:4px;border-collapse:separate'><tr>"
       "<td style='width:40px;height:20px;padding:0;background:red;border:2px solid blue'></td>"
       "<td style='width:40px;height:20px;padding:0;background:lime'></td></tr></table>",
       {{3, 10, blue}, {20, 20, red}, {47, 20, white}, {62, 20, green}}},
      {"collapsed borders meet in one line",
       "<table style='border-collapse:collapse;border-spacing:10px'><tr>"
       "<td style='width:40px;height:20px;padding:0;border:4px solid blue'></td>"
       "<td style='width:40px;height:20px;padding:0;border:4px solid blue;background:lime'></td></tr></table>",
       // The table's border is 0, so its content starts at its edge: the line at x 42..45.
       {{48, 15, green}, {44, 15, blue}, {20, 15, white}, {44, 23, blue}}},
  };
  for (const page_case& c : cases) {
    SCOPED_TRACE(c.name);
    auto b = page(c.body);
    for (const page_point& p : c.points) EXPECT_PIXEL(b.ptr(), p.x, p.y, p.color);
  }
}

// A staircase of stack children, each overlapping only its neighbours, so that every point
// between two of them shows which one is on top: z-index first, then document order.
TEST_P(ElementDraw, StackOrderInPixelsAndHits) {
  ASSERT_NE(app(), nullptr);
  // These two are spelled out here as opaque ARGB values to match the CSS names yellow and black
  // in the markup.
  const gool::argb yellow = 0xFFFFFF00, black = 0xFF000000;
  // The children are 40px wide and start every 20px: c0 covers x 0 to 40, c1 20 to 60, and so on
  // up to c4 at 80 to 120. Each 20px step therefore holds at most two children, and the sampled
  // points 10, 30, 50 up to 110 are the middles of those steps.
  auto b = page("<div id=s style='flow:stack;width:120px;height:40px'>"
                "<div id=c0 x=0px width=40px style='background:red'></div>"
                "<div id=c1 x=20px width=40px style='background:blue;z-index:-1'></div>"
                "<div id=c2 x=40px width=40px style='background:lime;z-index:1'></div>"
                "<div id=c3 x=60px width=40px style='background:yellow;z-index:1'></div>"
                "<div id=c4 x=80px width=40px style='background:black'></div></div>"
                "<div id=t style='flow:stack;width:40px;height:20px'>"
                "<div id=t0 style='background:red'></div><div id=t1 style='background:blue'></div></div>",
                160, 80);
  html::element* s = doc_.by_id(u"s");
  html::element* t = doc_.by_id(u"t");
  // Both pointers are used below without another check, so the test must stop here if either id
  // was not found.
  ASSERT_TRUE(s && t);
  // Each row gives the expected colour together with the id of the child a hit test must return,
  // so painting and hit testing are held to the same order.
  const struct {
    int x;
    gool::argb color;
    const char16_t* hit;
    const char* why;
  } points[] = {
      {10, red, u"c0", "alone"},
      {30, red, u"c0", "a negative z-index goes below an earlier sibling"},
      {50, green, u"c2", "a positive z-index goes above an earlier one"},
      {70, yellow, u"c3", "equal positive z-index: the later on top"},
      {90, yellow, u"c3", "a positive z-index stays above a later sibling"},
      {110, black, u"c4", "alone"},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.why);
    EXPECT_PIXEL(b.ptr(), p.x, 20, p.color);
    // The stack s begins at the page's top left corner, so surface coordinates serve as its own
    // here.
    gool::point spot{p.x, 20};
    EXPECT_EQ(s->find_child_element_at(doc_.view.ptr(), spot, 0, true), doc_.by_id(p.hit));
  }
  // Without z-indexes the later child is on top.
  EXPECT_PIXEL(b.ptr(), 20, 50, blue);
  // The hit test takes coordinates relative to the element searched. The stack t begins at y 40,
  // right below s, so the pixel checked at y 50 is y 10 in t.
  gool::point spot{20, 10};
  EXPECT_EQ(t->find_child_element_at(doc_.view.ptr(), spot, 0, true), doc_.by_id(u"t1"));
  // A new z-index orders the children again without a new layout.
  doc_.by_id(u"c4")->set_attribute(html::attribute::id_style, u"background:black;z-index:2", doc_.view.ptr());
  // The new attribute text has to be resolved into the element's style before drawing, or the old
  // z-index would still decide the order.
  doc_.doc->update_state_styles(doc_.view.ptr());
  // The document is drawn as it stands. Calling page() again would load the markup anew and lose
  // the changed attribute.
  auto again = paint(160, 80, [&](gool::graphics* g) {
    doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
  });
  // This pixel was yellow before: c4 now has z-index 2 and rises above c3 with its 1.
  EXPECT_PIXEL(again.ptr(), 90, 20, black);
  spot = {90, 20};
  // The hit test must follow the new order as well, or a click would reach an element other than
  // the one seen.
  EXPECT_EQ(s->find_child_element_at(doc_.view.ptr(), spot, 0, true), doc_.by_id(u"c4"));
}

// Every TEST_P above runs once for each back end, so an expected colour or tolerance changed for
// one of them must hold for the others too.
INSTANTIATE_ON_EACH_BACK_END(ElementDraw);

}  // namespace
}  // namespace mswin::testing
