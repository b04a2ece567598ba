// Text layouts through the graphics table: made for elements, measured, laid out in boxes and
// drawn, checked by the ink they leave in images and against the same text in a document.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "gool/application.h"
#include "gool/bitmap.h"
#include "graphics_host.h"
#include "graphics_table_fixture.h"
#include "html/dom/element.h"
#include "html/layout/standalone_text.h"
#include "html/markup/attribute_names.h"
#include "value_record.h"

namespace api_test {
namespace {

// The page: a host whose style the texts inherit, and the same text laid out in the document.
constexpr const char* text_page =
    "<html><head><style>body { margin: 0; font: 20px 'DejaVu Sans'; color: black }"
    " .blue { color: rgb(0, 0, 255) } #ref { display: inline-block }</style></head>"
    "<body><div id=host>host</div><span id=ref class=blue>Hello world</span></body></html>";

// Starts inside out, with left at the largest and right at the smallest value, so that the first
// pixel sets all four sides. Right and bottom lie one past the last pixel: ink only at x 3 gives
// left 3, right 4 and width 1. Width and height mean something only when the box is not empty, as
// subtracting the starting values would overflow.
struct ink_box {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  bool empty() const { return right < left; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Every test starts with the page loaded and the host element found. Texts made through text()
// take their inherited style from that host and are collected for release, while images go through
// the base fixture.
class GraphicsText : public GraphicsTableFixture {
protected:
  void SetUp() override {
    GraphicsTableFixture::SetUp();
    // A failed assertion in SetUp keeps the test body from running, so the tests may take the host
    // for granted.
    ASSERT_TRUE(show(text_page));
    host = by_id("host");
    ASSERT_NE(host, 0u);
  }
  void TearDown() override {
    // The texts are released before the base class takes down the rest of the fixture they were
    // made in.
    for (trovex_handle t : texts) g->text_release(t);
    GraphicsTableFixture::TearDown();
  }
  trovex_handle text(const std::u16string& chars, const char16_t* klass = u"blue") {
    trovex_handle t = 0;
    EXPECT_EQ(g->text_create_for_element(&t, chars.data(), uint32_t(chars.size()), host, klass), 0);
    // A failed creation is reported by the check above and returns 0, which is not kept for
    // release.
    if (t) texts.push_back(t);
    return t;
  }
  struct metrics {
    // The starting values cannot come from a real layout, so an out that was not written stands
    // out in the tests.
    float min_width = -1, max_width = -1, height = -1, ascent = -1, descent = -1;
    uint32_t lines = 99;
  };
  metrics measure(trovex_handle t) {
    metrics m;
    EXPECT_EQ(g->text_get_metrics(t, &m.min_width, &m.max_width, &m.height, &m.ascent, &m.descent, &m.lines), 0);
    return m;
  }
  // The text in a box of its own unwrapped width and height, so that its box is its ink's.
  void fit(trovex_handle t) {
    metrics m = measure(t);
    ASSERT_EQ(g->text_set_box(t, m.max_width, m.height), 0);
  }
  // The bounds of the pixels that are not white, with the colour of the one farthest from white.
  static ink_box ink(trovex_handle img, uint32_t* color = nullptr) {
    auto* b = dynamic_cast<gool::bitmap*>(trovex::handle_registry::instance().lookup(img));
    ink_box box;
    // One more than the sum of three full channels, 765, so the first inked pixel always counts as
    // the darkest so far.
    int least = 3 * 255 + 1;
    if (!b) return box;
    for (int y = 0; y < b->height(); ++y)
      for (int x = 0; x < b->width(); ++x) {
        uint32_t p = pixel(img, x, y);
        // Skips opaque white as well as fully transparent pixels, so that painted images and
        // element snapshots can both be measured.
        if (p == white || (p >> 24) == 0) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        int sum = int((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
        // Glyph edges are mixed with white and have larger sums. For red text a fully covered
        // pixel sums to 255 and a half covered one to about 511, so the smallest sum comes closest
        // to the true text colour.
        if (color && sum < least) *color = p, least = sum;
      }
    return box;
  }
  // The fill colour is 0, so visible text must take its colour from its style. Alignment 0 puts
  // the top left of the box at (x, y).
  trovex_handle drawn(uint32_t width, uint32_t height, trovex_handle t, float x, float y, uint32_t alignment = 0) {
    return painted(width, height, 0, [&](trovex_handle gx) { EXPECT_EQ(g->draw_text(gx, t, x, y, alignment), 0); });
  }

  trovex_handle host = 0;
  std::vector<trovex_handle> texts;
};

TEST_F(GraphicsText, ATextInkLiesAsTheSameTextInTheDocument) {
  trovex_handle t = text(u"Hello world");
  fit(t);
  uint32_t color = 0;
  ink_box drawn_ink = ink(drawn(200, 40, t, 0, 0), &color);
  trovex_handle snapshot = 0;
  ASSERT_EQ(g->image_from_element(&snapshot, by_id("ref")), 0);
  keep(snapshot);
  // The reference is an inline-block, so its snapshot is cut to the text's own box. Both inks are
  // then measured from the same corner and can be compared without an offset.
  ink_box document_ink = ink(snapshot);
  ASSERT_FALSE(drawn_ink.empty());
  EXPECT_EQ(drawn_ink.left, document_ink.left);
  EXPECT_EQ(drawn_ink.top, document_ink.top);
  EXPECT_EQ(drawn_ink.width(), document_ink.width());
  EXPECT_EQ(drawn_ink.height(), document_ink.height());
  // Styled by its class as a child of the host.
  EXPECT_EQ(color & 0xFFFF0000u, 0xFF000000u) << std::hex << color;
}

TEST_F(GraphicsText, MetricsFollowTheBox) {
  trovex_handle t = text(u"one two three");
  metrics unwrapped = measure(t);
  EXPECT_EQ(unwrapped.lines, 1u);
  EXPECT_GT(unwrapped.max_width, unwrapped.min_width);
  EXPECT_GT(unwrapped.min_width, 0);
  EXPECT_GT(unwrapped.ascent, 0);
  EXPECT_GT(unwrapped.descent, 0);
  // For a single line the height is just ascent plus descent, which makes three times this height
  // the right box for three lines below.
  EXPECT_FLOAT_EQ(unwrapped.ascent + unwrapped.descent, unwrapped.height);

  // The height given is the laid-out height.
  ASSERT_EQ(g->text_set_box(t, unwrapped.min_width, 3 * unwrapped.height), 0);
  // The box is as wide as the longest word, so each of the three words takes a line. The maximum
  // width and the first line's ascent describe the text itself and must not change with the box.
  metrics wrapped = measure(t);
  EXPECT_EQ(wrapped.lines, 3u);
  EXPECT_FLOAT_EQ(wrapped.height, 3 * unwrapped.height);
  EXPECT_FLOAT_EQ(wrapped.max_width, unwrapped.max_width);
  EXPECT_FLOAT_EQ(wrapped.ascent, unwrapped.ascent);

  // Every out is optional.
  EXPECT_EQ(g->text_get_metrics(t, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(GraphicsText, LinesAndTheZeroLine) {
  trovex_handle t = text(u"one two");
  metrics m = measure(t);
  // A height of 0 does not limit the layout: both lines are still there.
  ASSERT_EQ(g->text_set_box(t, m.min_width, 0), 0);
  // The line metrics are read from the layout object behind the handle, found through the
  // registry.
  auto* layout = dynamic_cast<gool::text_layout*>(trovex::handle_registry::instance().lookup(t));
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->line_count(), 2u);
  gool::text_line_metrics first = layout->line_metrics(0), second = layout->line_metrics(1);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(second.top, first.height);
  EXPECT_EQ(first.first, 0u);
  EXPECT_EQ(second.first, first.length);
  // "one two" has 7 characters with its space. The second line starts where the first ends, so the
  // space belongs to a line and no character is lost or counted twice.
  EXPECT_EQ(first.length + second.length, 7u);
  // Just below the range, just past it, and the smallest integer, which cannot be negated. Each
  // must give a line of zeros rather than read outside the list.
  for (int32_t outside : {-1, 2, INT32_MIN}) {
    gool::text_line_metrics zero = layout->line_metrics(outside);
    EXPECT_EQ(zero.height + zero.top + zero.baseline, 0) << outside;
    EXPECT_EQ(zero.length + zero.first, 0u) << outside;
  }
}

TEST_F(GraphicsText, TheAlignmentPointPlacesTheBox) {
  trovex_handle t = text(u"Hg");
  fit(t);
  metrics m = measure(t);
  // Code 7 puts the top left corner on the point and serves as the reference for the other codes.
  ink_box top_left = ink(drawn(200, 200, t, 100, 100, 7));
  ASSERT_FALSE(top_left.empty());
  struct alignment_case {
    uint32_t code;
    float columns, rows;  // the box's width and height moved left and up, in halves
  };
  // The codes follow a numeric keypad: 7 is top left, 5 the centre, 3 bottom right. For 5 the box
  // moves left by half its width and up by half its height; for 3 it moves by the whole of both. 0
  // and 12 act like 7.
  const alignment_case cases[] = {{0, 0, 0}, {12, 0, 0}, {8, 1, 0}, {9, 2, 0}, {4, 0, 1}, {5, 1, 1},
                                  {6, 2, 1}, {1, 0, 2}, {2, 1, 2}, {3, 2, 2}};
  for (const alignment_case& c : cases) {
    ink_box b = ink(drawn(200, 200, t, 100, 100, c.code));
    // Half a width need not be a whole number of pixels, so the position may be off by one, while
    // the ink's width must stay the same.
    EXPECT_NEAR(b.left, top_left.left - m.max_width * c.columns / 2, 1) << c.code;
    EXPECT_NEAR(b.top, top_left.top - m.height * c.rows / 2, 1) << c.code;
    EXPECT_EQ(b.width(), top_left.width()) << c.code;
  }
}

TEST_F(GraphicsText, LinesAboveTheSurfaceAreNotCulledUnderAMove) {
  // Ten lines drawn from far above: the last ones come into the image.
  trovex_handle t = text(u"a b c d e f g h i j");
  metrics one = measure(t);
  // At the smallest width each letter stands on its own line, which gives the ten lines.
  ASSERT_EQ(g->text_set_box(t, one.min_width, 0), 0);
  ASSERT_EQ(measure(t).lines, 10u);
  // Starting eight lines up, the first eight lie above the image and the ninth begins at y 0.
  // Dropping the text because its origin is far outside would leave the image empty.
  ink_box b = ink(drawn(60, 40, t, 0, -8 * one.height));
  EXPECT_FALSE(b.empty());
  // The same under the caller's translation.
  ink_box moved = ink(painted(60, 40, 0, [&](trovex_handle gx) {
    // Here the text is drawn at y 0 and only the transform moves it up. Deciding which lines are
    // visible without that transform would pick the wrong ones.
    g->translate(gx, 0, -8 * one.height);
    g->draw_text(gx, t, 0, 0, 0);
  }));
  EXPECT_EQ(moved.top, b.top);
  EXPECT_EQ(moved.height(), b.height());
}

TEST_F(GraphicsText, TextsWrapIntoValuesAndBack) {
  trovex_handle t = text(u"value");
  value_record v;
  ASSERT_EQ(g->text_to_value(t, &v), 0);
  trovex_handle back = 0;
  EXPECT_EQ(g->value_to_text(&v, &back), 0);
  EXPECT_EQ(back, t);
  // A record that holds a text gives no image: the answer is 0 and the handle 0, the same as for
  // other records of another kind.
  EXPECT_EQ(g->value_to_image(&v, &back), 0);
  EXPECT_EQ(back, 0u);
}

TEST_F(GraphicsText, StyleTextStylesTheText) {
  const std::u16string chars = u"styled", style = u"color: rgb(255, 0, 0); font-size: 40px";
  trovex_handle t = 0;
  ASSERT_EQ(g->text_create_with_style(&t, chars.data(), uint32_t(chars.size()), host, style.data(),
                                      uint32_t(style.size())),
            0);
  texts.push_back(t);
  auto* layout = dynamic_cast<html::standalone_text*>(trovex::handle_registry::instance().lookup(t));
  ASSERT_TRUE(layout);
  html::element* block = layout->block();
  // The given style must be kept as the block's runtime style, not written to its style attribute.
  EXPECT_FALSE(block->attributes.has(html::attribute::id_style));
  ASSERT_TRUE(block->extras_if_made());
  EXPECT_TRUE(block->extras_if_made()->runtime_style);
  // The style doubles the page's 20px font to 40px. A factor of 1.5 proves the change without
  // relying on exact font metrics.
  EXPECT_GT(measure(t).height, measure(text(chars)).height * 1.5f);
  uint32_t color = 0;
  fit(t);
  EXPECT_FALSE(ink(drawn(300, 80, t, 0, 0), &color).empty());
  // The mask leaves out the red byte: alpha must be full and green and blue 0, as expected for
  // solid red.
  EXPECT_EQ(color & 0xFF00FFFFu, 0xFF000000u) << std::hex << color;
}

TEST_F(GraphicsText, BadInputAnswersOne) {
  trovex_handle t = text(u"ok");
  trovex_handle img = image(10, 10);
  trovex_handle out = 77;
  const char16_t* chars = u"x";
  const char16_t* style = u"color: red";
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  float f = 0;
  struct bad_case {
    const char* name;
    int32_t answer;
  };
  trovex_handle stale = 0;
  // Also shows that the class may be null. The handle is released at once, so it was valid and now
  // is stale.
  ASSERT_EQ(g->text_create_for_element(&stale, chars, 1, host, nullptr), 0);
  ASSERT_EQ(g->text_release(stale), 0);
  // The calls run while this array is filled; the loop below only compares their answers. Several
  // are given the same out, so a single check of 77 afterwards covers them.
  const bad_case cases[] = {
      {"no out", g->text_create_for_element(nullptr, chars, 1, host, nullptr)},
      {"count without characters", g->text_create_for_element(&out, nullptr, 5, host, nullptr)},
      {"not an element", g->text_create_for_element(&out, chars, 1, img, nullptr)},
      {"forged element", g->text_create_for_element(&out, chars, 1, host ^ 0x100000, nullptr)},
      {"no style", g->text_create_with_style(&out, chars, 1, host, nullptr, 4)},
      {"empty style", g->text_create_with_style(&out, chars, 1, host, style, 0)},
      {"stale text", g->text_get_metrics(stale, &f, &f, &f, &f, &f, nullptr)},
      {"image as text", g->text_get_metrics(img, &f, nullptr, nullptr, nullptr, nullptr, nullptr)},
      {"infinite width", g->text_set_box(t, inf, 10)},
      {"negative height", g->text_set_box(t, 10, -1)},
      {"text as image", g->image_add_ref(t)},
      {"stale value", g->text_to_value(stale, nullptr)},
  };
  for (const bad_case& c : cases) EXPECT_EQ(c.answer, 1) << c.name;
  EXPECT_EQ(out, 77u);
  painted(10, 10, 0, [&](trovex_handle gx) {
    EXPECT_EQ(g->draw_text(gx, t, nan, 0, 5), 1);
    EXPECT_EQ(g->draw_text(gx, t, 0, -inf, 5), 1);
    EXPECT_EQ(g->draw_text(gx, img, 0, 0, 5), 1);
    EXPECT_EQ(g->draw_text(gx, stale, 0, 0, 5), 1);
    // The text is live but is no surface, so it is refused in the first place as well.
    EXPECT_EQ(g->draw_text(t, t, 0, 0, 5), 1);
  });
  // A huge box is laid out as a large one.
  EXPECT_EQ(g->text_set_box(t, 3e38f, 3e38f), 0);
  EXPECT_EQ(measure(t).lines, 1u);
}

TEST_F(GraphicsText, TheCHostDrawsATextCentred) {
  graphics_host_text scene{};
  trovex_handle img = keep(graphics_host_draw_text(api, host, u"Hi", 2, u"", &scene));
  ASSERT_NE(img, 0u);
  for (int i = 0; i < GRAPHICS_HOST_TEXT_ANSWERS; ++i) EXPECT_EQ(scene.answers[i], 0) << i;
  EXPECT_EQ(scene.lines, 1u);
  uint32_t color = 0;
  ink_box b = ink(img, &color);
  ASSERT_FALSE(b.empty());
  // The box centred on (32, 32): the ink within it, about the middle.
  EXPECT_GE(b.left, int(32 - scene.width / 2) - 1);
  // One pixel of slack allows for a box edge that falls between pixels.
  EXPECT_LE(b.right, int(32 + scene.width / 2) + 1);
  EXPECT_GE(b.top, int(32 - scene.height / 2) - 1);
  EXPECT_LE(b.bottom, int(32 + scene.height / 2) + 1);
  // The box is centred, not the ink. The space around the glyphs can shift the ink a little, hence
  // the tolerance of 3.
  EXPECT_NEAR((b.left + b.right) / 2.0, 32, 3);
  EXPECT_EQ(color & 0xFFFFFF00u, 0xFF000000u) << std::hex << color;
}

TEST_F(GraphicsText, AGivenStyleStaysWithTheTextsHost) {
  auto* element = dynamic_cast<html::element*>(trovex::handle_registry::instance().lookup(host));
  auto* ref = dynamic_cast<html::element*>(trovex::handle_registry::instance().lookup(by_id("ref")));
  ASSERT_TRUE(element && ref);
  tool::handle<gool::text_layout> t = gool::application::current()->create_text_layout(u"Given");
  // The style comes from the blue reference and is set before the host, whose own text is black.
  // Attaching the host must not replace it.
  t->set_style(const_cast<html::style*>(ref->get_style(window.ptr())));
  t->set_class_and_host(element, {});
  t->set_width(t->max_content_width());
  uint32_t color = 0;
  trovex_handle img = painted(80, 30, 0, [&](trovex_handle gx) {
    auto* surface = dynamic_cast<gool::graphics*>(trovex::handle_registry::instance().lookup(gx));
    // The last argument 0 gives no colour of its own, so the text is drawn in the colour of its
    // style.
    surface->draw_text_layout(t.ptr(), {0, 0}, 0);
  });
  EXPECT_FALSE(ink(img, &color).empty());
  EXPECT_EQ(color & 0xFFFFFF00u, 0xFF000000u) << std::hex << color;
  // Black would pass the check above as well. Only a strong blue channel shows that the given
  // style won over the host's.
  EXPECT_GT(color & 0xFFu, 0x80u) << std::hex << color;
}

// Texts the application makes have no document to style them: they measure 0 and draw nothing
// until a host gives them one; a colour given once stays for the drawings without one.
TEST_F(GraphicsText, ApplicationTextsAndTheColourOverride) {
  tool::handle<gool::text_layout> t = gool::application::current()->create_text_layout(u"Hello");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get_text(), tool::wchars(u"Hello"));
  EXPECT_FALSE(t->ensure_layout());
  EXPECT_EQ(t->box_size().width + t->max_content_width() + t->content_height() + t->first_baseline(), 0);
  EXPECT_EQ(t->line_count(), 0u);
  trovex_handle blank = painted(80, 30, 0, [&](trovex_handle gx) {
    auto* surface = dynamic_cast<gool::graphics*>(trovex::handle_registry::instance().lookup(gx));
    // Even an explicit red draws nothing, because without a document there is no layout to draw.
    surface->draw_text_layout(t.ptr(), {0, 0}, 0xFFFF0000);
  });
  EXPECT_TRUE(ink(blank).empty());

  auto* element = dynamic_cast<html::element*>(trovex::handle_registry::instance().lookup(host));
  // From here on the text has a document to style it, so the layout that failed before now
  // succeeds.
  t->set_class_and_host(element, {});
  EXPECT_TRUE(t->ensure_layout());
  t->set_width(t->max_content_width());
  uint32_t first = 0, second = 0;
  for (uint32_t* color : {&first, &second}) {
    trovex_handle img = painted(80, 30, 0, [&](trovex_handle gx) {
      auto* surface = dynamic_cast<gool::graphics*>(trovex::handle_registry::instance().lookup(gx));
      // Only the first round passes a colour, opaque red in pixel order. The second passes 0 and
      // must still come out red, not in the host's black, since the colour given once is kept on
      // the text.
      surface->draw_text_layout(t.ptr(), {0, 0}, color == &first ? 0xFFFF0000 : 0);
    });
    EXPECT_FALSE(ink(img, color).empty());
  }
  EXPECT_EQ(first & 0xFF00FFFFu, 0xFF000000u) << std::hex << first;
  EXPECT_EQ(second & 0xFF00FFFFu, 0xFF000000u) << std::hex << second;
  t->set_text(u"Hi");
  EXPECT_EQ(t->get_text(), tool::wchars(u"Hi"));
  // The new text must be measured afresh without another layout call. Two characters of a 20px
  // font fit well within 40.
  EXPECT_LT(t->max_content_width(), 40);
}

}  // namespace
}  // namespace api_test
