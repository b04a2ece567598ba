// SVG files as images: drawn by img elements and backgrounds at their sizes, in the fill of the
// showing element, the bitmaps kept per size and style in a ring of eight, nothing for an empty
// size.
#include <string>

#include "html/dom/document_image_fixture.h"
#include "html/dom/svg_document.h"
#include "html/layout/layout_fixture.h"
#include "html/markup/name_registries.h"
#include "html/paint/box_paint_fixture.h"
#include "html/paint/svg_image.h"

namespace mswin::testing {
namespace {

// Two squares side by side: a blue one and one left to the default fill.
const char* const icon_svg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10' viewBox='0 0 2 1'>"
    "<rect width='1' height='1' fill='blue'/><rect x='1' width='1' height='1'/></svg>";

// An icon sheet: a blue square, and a group of two bars (red over the default fill) to its right.
const char* const sheet_svg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20' viewBox='0 0 4 2'>"
    "<rect id='a' width='2' height='2' fill='blue'/>"
    "<g id='b'><rect x='2' width='2' height='1' fill='red'/><rect x='2' y='1' width='2' height='1'/></g></svg>";

// A file as some drawing programs write it: entities declared in the DOCTYPE's subset.
const char* const subset_svg =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' 'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [\n"
    "\t<!ENTITY ns_tool 'http://example.com/tool/1.0/'>\n"
    "\t<!ENTITY blue '#0000ff'>\n"
    "]>\n"
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:t='&ns_tool;' width='20' height='10'>"
    "<rect width='10' height='10' fill='&blue;'/></svg>";

// Each test calls page() first: it fills doc_, which icon() and the direct create_from_bytes calls
// pass on as the document the image belongs to. Markup tests then probe the painted surface, while
// the others ask an image for its drawable and look at that bitmap.
class SvgImage : public OnEachBackEnd<BoxPaintFixture> {
protected:
  // The sources are in place before a test body runs, so a page finds its images during its own
  // layout. A test that needs more files adds them to v->sources before it calls page().
  SvgImage() {
    html::init_name_registries(true);
    v->sources["test://img/icon.svg"] = icon_svg;
    v->sources["test://img/subset.svg"] = subset_svg;
    // The test view serves by the whole URL, the fragment included.
    for (const char* id : {"", "#a", "#b", "#none"}) v->sources[std::string("test://img/sheet.svg") + id] = sheet_svg;
  }
  // The resolution is set before the layout, which measures with it. The surface stays 200 x 120
  // device pixels at any dpi, so content at 192 dpi must fit in 100 x 60 CSS pixels to be probed.
  tool::handle<gool::bitmap> page(const std::string& body, int dpi = 96) {
    v->set_resolution(dpi, dpi);
    doc_ = layout_test::lay_out("<html><head><style>html,body{margin:0;padding:0;color:black}</style></head><body>" + body +
                                    "</body></html>",
                                200, 120, v.ptr());
    // Set again for each page, since doc_ has just been given a new document and the view would
    // otherwise still refer to the one before.
    v->shown = doc_.doc.ptr();
    return paint(200, 120, [&](gool::graphics* g) {
      doc_.doc->draw(doc_.view.ptr(), g, doc_.doc->get_position_in_view(doc_.view.ptr()), true);
    });
  }
  tool::handle<gool::image> icon() {
    const std::string bytes = icon_svg;
    return gool::image::create_from_bytes(tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                                          "test://img/icon.svg", doc_.doc.ptr());
  }

  // Declared before doc_, so it is destroyed after it: the document laid out in this view goes
  // first.
  tool::handle<image_test::image_view> v = new image_test::image_view();
  layout_test::laid_out doc_;
};

TEST_P(SvgImage, ImagesAndBackgroundsInTheShowingElementsFill) {
  ASSERT_NE(app(), nullptr);
  // The four blocks stack without gaps: the first image at y 0 to 10, the second at 10 to 30, the
  // div at 30 to 60 and the subset file from 60. In each icon the left half is blue and the right
  // half takes the default fill, so x = 15 is in the right half at width 20 but in the left half
  // at width 60.
  auto b = page("<img src='test://img/icon.svg' style='display:block;fill:red'>"
                "<img src='test://img/icon.svg' style='display:block;width:40px;height:20px'>"
                "<div style='width:60px;height:30px;background:url(test://img/icon.svg) no-repeat;background-size:60px 30px'></div>"
                "<img src='test://img/subset.svg' style='display:block'>");
  const struct {
    int x, y;
    gool::argb color;
    const char* what;
  } probes[] = {
      {5, 5, blue, "the blue square at its own size"},  {15, 5, red, "the default fill is the img's"},
      {25, 5, white, "past the image"},                 {10, 20, blue, "the blue square at twice the size"},
      {30, 20, 0xFF000000, "the default fill is the text colour"}, {15, 45, blue, "the background's blue square"},
      {5, 65, blue, "a file with a DOCTYPE subset, its entity expanded"}, {15, 65, white, "past its square"},
  };
  for (const auto& p : probes) EXPECT_TRUE(near(at(b.ptr(), p.x, p.y), p.color, 24)) << p.what << std::hex << " " << at(b.ptr(), p.x, p.y);
}

TEST_P(SvgImage, FragmentsDrawTheirElementAloneAtItsSize) {
  ASSERT_NE(app(), nullptr);
  // The sheet maps 4 x 2 units to 40 x 20 pixels, 10 per unit, so each fragment of 2 x 2 units
  // measures 20 x 20. Stacked, the images cover y 0 to 20, 20 to 60, 60 to 80 and, for the unknown
  // id, 80 to 100 at the whole sheet's width of 40.
  auto b = page("<img src='test://img/sheet.svg#b' style='display:block;fill:lime'>"
                "<img src='test://img/sheet.svg#b' style='display:block;width:40px;height:40px'>"
                "<img src='test://img/sheet.svg#a' style='display:block'>"
                "<img src='test://img/sheet.svg#none' style='display:block'>");
  const struct {
    int x, y;
    gool::argb color;
    const char* what;
  } probes[] = {
      {10, 4, red, "the group's red bar at its own size"},
      {10, 15, 0xFF00FF00, "its default-filled bar in the img's fill"},
      {25, 10, white, "the group alone is 20 wide"},
      {30, 30, red, "the red bar at twice the size"},
      {30, 50, 0xFF000000, "the default bar at twice the size"},
      {10, 70, blue, "the square alone"},
      {25, 70, white, "the square alone is 20 wide"},
      {10, 90, blue, "an unknown id shows the whole sheet: its square"},
      {30, 85, red, "and its group"},
  };
  for (const auto& p : probes) EXPECT_TRUE(near(at(b.ptr(), p.x, p.y), p.color, 24)) << p.what << std::hex << " " << at(b.ptr(), p.x, p.y);
}

TEST_P(SvgImage, FragmentsKeepNoLinkToTheShowingElement) {
  ASSERT_NE(app(), nullptr);
  page("<p#shower style='fill:red'>x</p>");
  const std::string bytes = sheet_svg;
  tool::handle<gool::image> whole = gool::image::create_from_bytes(
      tool::bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "test://img/sheet.svg", doc_.doc.ptr());
  ASSERT_TRUE(whole);
  // An empty fragment is the image itself, and a fragment asked for another fragment answers with
  // itself. Both are compared by pointer, as an equal copy would not do.
  EXPECT_EQ(whole->get_fragment("").ptr(), whole.ptr());
  tool::handle<gool::image> frag = whole->get_fragment("b");
  ASSERT_TRUE(frag && frag.ptr() != whole.ptr());
  EXPECT_EQ(frag->get_fragment("a").ptr(), frag.ptr());
  EXPECT_EQ(frag->get_size(), (gool::size{20, 20}));
  // The small target only serves to create a graphics. The picture is read from the drawable,
  // which has the size asked for, so (10, 15) is a valid point there though it is outside the 8 x
  // 8 target.
  tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
  tool::handle<gool::graphics> g = app()->create_bits_graphics(target.ptr(), 0);
  ASSERT_TRUE(g);
  {
    html::element_handle shower = doc_.by_id(u"shower");
    // The default fill comes from the graphics' current element. The lower bar of "b" has no fill
    // of its own, so it turns red here.
    g->current_element = shower.ptr();
    tool::handle<gool::image> drawn = frag->get_drawable(g.ptr(), {20, 20});
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(near(at(static_cast<gool::bitmap*>(drawn.ptr()), 10, 15), red, 24)) << "the showing element's fill";
    // Cleared before the element is removed, so the graphics does not go on pointing at it.
    g->current_element = nullptr;
    shower->remove_from_parent(true, doc_.view.ptr());
  }
  auto& doc = *static_cast<html::svg_image*>(frag.ptr())->document;
  EXPECT_EQ(doc.parent(), nullptr) << "the document keeps no link to an element that may go";
  // With the element gone, the fragment must still draw, here at a new size and with no graphics
  // to supply a showing element.
  EXPECT_TRUE(frag->get_drawable(nullptr, {10, 10}));
}

// An SVG image measures in device-independent pixels like any image: its element scales it
// to the view once, the picture with it; so does a fragment.
TEST_P(SvgImage, ScaledOnceToTheViewsResolution) {
  ASSERT_NE(app(), nullptr);
  for (int dpi : {96, 144, 192}) {
    SCOPED_TRACE(dpi);
    // The factors are 1, 1.5 and 2. At 1.5 the 20 x 10 image becomes 30 x 15 and the 20 x 20
    // fragment 30 x 30.
    float s = float(dpi) / 96.0f;
    auto b = page("<img#whole src='test://img/icon.svg' style='display:block'>"
                  "<img#part src='test://img/sheet.svg#b' style='display:block'>",
                  dpi);
    for (auto [id, size] : {std::pair{u"whole", gool::size{20, 10}}, std::pair{u"part", gool::size{20, 20}}}) {
      html::element_handle img = doc_.by_id(id);
      ASSERT_TRUE(img);
      EXPECT_EQ(img->get_size(), (gool::size{int(float(size.width) * s), int(float(size.height) * s)}));
    }
    // Points in CSS pixels: the whole image at the top, the fragment (a red bar over a default
    // filled one) below it from y = 10.
    const struct {
      // The points lie one pixel from an edge so that a wrong scale shows. At 192 dpi (19, 9) maps
      // to (38, 18): black in a 40 x 20 image, but white if it were left at 20 x 10, and blue if
      // it were scaled twice to 80 x 40.
      float x, y;
      gool::argb color;
      const char* what;
    } probes[] = {{9, 9, blue, "the blue square's far corner"}, {19, 9, 0xFF000000, "the default fill"},
                  {21, 5, white, "past the image"},             {19, 14, red, "the fragment's red bar"},
                  {19, 29, 0xFF000000, "the fragment's lower bar"}, {21, 20, white, "past the fragment"}};
    for (const auto& p : probes) {
      int px = int(p.x * s), py = int(p.y * s);
      EXPECT_TRUE(near(at(b.ptr(), px, py), p.color, 24)) << p.what << " at " << px << "," << py;
    }
  }
}

// Bad documents shown as images draw in bounded time and memory: truncated markup, unknown
// elements, a thousand nested translucent groups over a 2,000 pixel picture, and a document whose
// style shows the document itself (an image requests nothing but "data:" URLs).
TEST_P(SvgImage, BadDocumentsStayBounded) {
  ASSERT_NE(app(), nullptr);
  // Width and height without a viewBox, and as many closing tags as opening ones: this document is
  // well formed and only its depth and size are extreme.
  std::string nested = "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000'>";
  for (int i = 0; i < 1000; ++i) nested += "<g opacity='0.99'>";
  nested += "<rect width='2000' height='2000' fill='blue'/>";
  for (int i = 0; i < 1000; ++i) nested += "</g>";
  nested += "</svg>";
  v->sources["test://img/nested.svg"] = nested;
  v->sources["test://img/truncated.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><rect width='10' he";
  v->sources["test://img/unknown.svg"] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><frob x='1'><blip/><rect width='10' height='10'/></frob></svg>";
  // The file names itself by relative and by absolute URL, in a style sheet, in a style attribute
  // and in an image element, so each route back to itself is tried.
  v->sources["test://img/self.svg"] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'><style>svg { background: url(self.svg) }</style>"
      "<text x='0' y='10' style='display:block;background:url(test://img/self.svg);width:20px;height:10px'>s</text>"
      "<image href='self.svg' width='20' height='10'/></svg>";
  const struct {
    const char* url;
    int size;
  } cases[] = {{"test://img/nested.svg", 2000}, {"test://img/truncated.svg", 20}, {"test://img/unknown.svg", 20},
               {"test://img/self.svg", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    page(std::string("<img#shown src='") + c.url + "' style='display:block;width:" + std::to_string(c.size) + "px'>");
    html::element_handle img = doc_.by_id(u"shown");
    ASSERT_TRUE(img);
    // Even the truncated file must yield an image. page() has already drawn it once in the
    // document; the drawable below is asked for directly, at half as high as it is wide, such as
    // 2000 x 1000 for the nested groups.
    tool::handle<gool::image> shown = img->foreground_image(doc_.view.ptr());
    ASSERT_TRUE(shown);
    tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
    tool::handle<gool::graphics> g = app()->create_bits_graphics(target.ptr(), 0);
    ASSERT_TRUE(g);
    EXPECT_TRUE(shown->get_drawable(g.ptr(), {c.size, c.size / 2 > 0 ? c.size / 2 : 1}));
  }
  // Counted after the drawing, since a request made while the image draws itself would raise the
  // count too.
  EXPECT_EQ(v->count_served("test://img/self.svg"), 1) << "only the page asks for the image";
}

// The image lays out and draws its document whenever it is drawn: nothing of it waits in the
// showing view's updates, where it would be kept (and laid out again) after the image went.
TEST_P(SvgImage, ImageDocumentsWaitInNoUpdateAndGoWithTheImage) {
  ASSERT_NE(app(), nullptr);
  page("<p#shower style='fill:red'>x</p>");
  // A weak handle does not keep the document alive, so it can tell after the block whether
  // anything else does.
  tool::weak_handle<html::element> document;
  {
    // The image, its drawable and the graphics are all local to this block; a strong handle to any
    // of them outside it could keep the document alive and spoil the last check.
    tool::handle<gool::image> img = icon();
    ASSERT_TRUE(img);
    document = static_cast<html::svg_image*>(img.ptr())->document.ptr();
    tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
    tool::handle<gool::graphics> g = app()->create_bits_graphics(target.ptr(), 0);
    ASSERT_TRUE(g);
    g->current_element = doc_.by_id(u"shower");
    tool::handle<gool::image> drawn = img->get_drawable(g.ptr(), {20, 10});
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(near(at(static_cast<gool::bitmap*>(drawn.ptr()), 15, 5), red, 24)) << "the showing element's fill";
    g->current_element = nullptr;
    // A second size with no showing element makes the image draw again, so both ways of drawing
    // come before the search of the view's updates.
    EXPECT_TRUE(img->get_drawable(nullptr, {40, 20}));
    // Searched while the image is still alive, when an entry left by its drawing would be there to
    // find.
    for (const auto& item : v->updates.items)
      EXPECT_FALSE(html::svg_document::holds_image_element(item.element.ptr())) << "an image element waits in the view";
    for (const auto& root : v->updates.relayout_roots)
      EXPECT_FALSE(html::svg_document::holds_image_element(root.ptr())) << "an image element is a relayout root";
  }
  EXPECT_FALSE(document) << "the image's document outlives it";
}

TEST_P(SvgImage, BitmapsAreKeptPerSizeAndStyle) {
  ASSERT_NE(app(), nullptr);
  page("<p#shower style='fill:red'>x</p>");
  tool::handle<gool::image> img = icon();
  ASSERT_TRUE(img);
  EXPECT_TRUE(img->is_vector());
  EXPECT_EQ(img->get_size(), (gool::size{20, 10}));
  tool::handle<gool::bitmap> target(new gool::bitmap({8, 8}, true, true));
  tool::handle<gool::graphics> g = app()->create_bits_graphics(target.ptr(), 0);
  ASSERT_TRUE(g);
  g->current_element = doc_.by_id(u"shower");
  // An empty size gives a null handle rather than an empty bitmap, so callers have to test the
  // result.
  EXPECT_FALSE(img->get_drawable(g.ptr(), {0, 0}));
  // Holding this handle to the end also keeps the bitmap's address from being reused, which the
  // pointer comparison after the eviction relies on.
  tool::handle<gool::image> first = img->get_drawable(g.ptr(), {20, 10});
  ASSERT_TRUE(first);
  EXPECT_EQ(img->get_drawable(g.ptr(), {20, 10}).ptr(), first.ptr());
  // Widths 21 to 28 are eight further sizes. With the 20 wide bitmap that makes nine for a ring of
  // eight, so the last one takes the place of the first.
  for (int w = 21; w <= 28; ++w) EXPECT_TRUE(img->get_drawable(g.ptr(), {w, 10}));
  EXPECT_NE(img->get_drawable(g.ptr(), {20, 10}).ptr(), first.ptr()) << "a ninth size evicts the oldest";
  g->current_element = nullptr;
}

// TEST_P bodies run only for the parameters instantiated here, so this line is what makes the
// tests above run.
INSTANTIATE_ON_EACH_BACK_END(SvgImage);

}  // namespace
}  // namespace mswin::testing
