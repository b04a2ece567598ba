// Text in pixels: paragraphs laid out and shaped by the Direct2D back end and drawn from the
// root onto white, checked by the bounds and colours of their ink: text colour, decorations
// (solid, dotted, wavy, of the run and of an enclosing element), selection colours, both
// ellipses, right-to-left text and its marks, the boxes of inline elements and their
// fragments, translucent backgrounds behind runs, the selection drawn by elements as a whole,
// list bullets, ch lengths and where a long line ends.
#include <string>
#include <vector>

#include "html/layout/selection_ctx.h"
#include "html/paint/text_paint_fixture.h"

namespace mswin::testing {
namespace {

// A selection with its own colours that draws its caret as a filled box.
class text_paint_selection : public html::selection_ctx {
public:
  gool::argb background = blue, text = white, caret_color = red;
  gool::argb get_selection_background(html::view*) override { return background; }
  gool::argb get_inactive_selection_background(html::view*) override { return 0x7F00FF00u; }
  gool::argb get_selection_color(html::view*) override { return text; }
  bool draw_caret(html::view*, gool::graphics* gx, const html::text_position& p) override {
    gool::rect r = p.caret_box;
    gx->fill_rect_color({r.left, r.top, r.left + 2, r.bottom}, caret_color);
    return true;
  }
};

// Text of each back end: glyph edges differ, so the checks are of bounds, hues and places.
class TextPaints : public OnEachBackEnd<TextPaint> {};

TEST_P(TextPaints, TextColourAndPlace) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<p id=a style='color:red'>Hello</p><p id=b style='direction:rtl'>Hello</p>"
                "<div id=c style='font:20px DejaVu Sans'>Hello</div>",
                240, 90);
  gool::rect a_box = doc_.by_id(u"a")->border_box(doc_.view.ptr(), 1);
  gool::rect b_box = doc_.by_id(u"b")->border_box(doc_.view.ptr(), 1);
  ink_box first = ink(b.ptr(), inked, a_box);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(ink(b.ptr(), reddish, a_box).count, first.count) << "every inked pixel is red";
  EXPECT_LT(first.left, 4);
  EXPECT_LT(first.right, 80);
  EXPECT_LE(first.bottom, baseline(u"a") + 1);
  // Right-to-left: the same word hugs the right edge, in the default black.
  ink_box second = ink(b.ptr(), inked, b_box);
  ASSERT_FALSE(second.empty());
  EXPECT_GT(second.right, 234);
  EXPECT_GT(second.left, 160);
  EXPECT_EQ(ink(b.ptr(), greyish, b_box).count, second.count);
  // A colour set nowhere paints the initial black.
  gool::rect c_box = doc_.by_id(u"c")->border_box(doc_.view.ptr(), 1);
  ink_box third = ink(b.ptr(), inked, c_box);
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(ink(b.ptr(), greyish, c_box).count, third.count);
}

// A row of the image: the columns in [left, right) that pass.
template <class Accept>
int row_count(gool::bitmap* b, int y, int left, int right, Accept accept) {
  int n = 0;
  for (int x = left; x < right; ++x) n += accept(b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)]) ? 1 : 0;
  return n;
}

// The number of passing pixels in the middle row of each band of rows that have any.
template <class Accept>
std::vector<int> middle_row_counts(gool::bitmap* b, Accept accept) {
  std::vector<int> counts;
  for (int y = 0; y < b->height();) {
    if (row_count(b, y, 0, b->width(), accept) == 0) {
      ++y;
      continue;
    }
    int top = y;
    while (y < b->height() && row_count(b, y, 0, b->width(), accept) > 0) ++y;
    counts.push_back(row_count(b, (top + y) / 2, 0, b->width(), accept));
  }
  return counts;
}

// A line of forty e's (1260 of 2048 units each in DejaVu Sans) ends where their widths add up
// to, not a rounding of each width further on.
TEST_P(TextPaints, ALongLineEndsWhereItsGlyphWidthsAddUpTo) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<p style='white-space:nowrap'>" + std::string(40, 'e') + "</p>", 520, 30);
  ink_box line = ink(b.ptr(), inked);
  ASSERT_FALSE(line.empty());
  EXPECT_NEAR(line.right, 40 * 1260.0 * 20 / 2048, 2);
}

// A box 10ch wide is ten widths of the font's digit zero (DejaVu Sans: 1303 of 2048 units).
TEST_P(TextPaints, ChLengthsAreWidthsOfTheDigitZero) {
  ASSERT_NE(app(), nullptr);
  auto b = page("<div style='width:10ch;height:10px;background:red;font:16px DejaVu Sans'></div>");
  ink_box box = ink(b.ptr(), reddish);
  ASSERT_FALSE(box.empty());
  EXPECT_NEAR(box.right - box.left, 10 * 1303.0 * 16 / 2048, 3);
}

// A right-to-left mark moved sideways onto its letter: a fatha over the middle of a beh and
// of a reh (DejaVu Sans moves it some pixels along the run).
TEST_P(TextPaints, MarksStandOverTheirLettersRightToLeft) {
  ASSERT_NE(app(), nullptr);
  const std::string paragraph = "<p id=p style='font:40px DejaVu Sans;direction:rtl'>";
  for (const char* letter : {"\u0628", "\u0631"}) {
    SCOPED_TRACE(letter);
    ink_box bare = ink(page(paragraph + letter + "</p>", 120, 60).ptr(), inked);
    auto marked = page(paragraph + letter + "\u064E</p>", 120, 60);
    ink_box fatha = ink(marked.ptr(), inked, {0, 0, 120, bare.top - 1});
    ASSERT_FALSE(fatha.empty());
    int centre = (fatha.left + fatha.right) / 2, quarter = (bare.right - bare.left) / 4;
    EXPECT_GE(centre, bare.left + quarter);
    EXPECT_LE(centre, bare.right - quarter);
  }
}

TEST_P(TextPaints, InlineBoxesTakeTheirBordersAndHorizontalPadding) {
  ASSERT_NE(app(), nullptr);
  auto plain = page("<p id=p>ab<span>cd</span>ef</p>");
  ink_box plain_text = ink(plain.ptr(), greyish);
  auto boxed = page("<p id=p>ab<span style='border:2px solid blue;padding:0 8px;border-radius:4px;background:#ff0'>"
                    "cd</span>ef</p>");
  ink_box text = ink(boxed.ptr(), greyish);
  EXPECT_NEAR(text.right, plain_text.right + 20, 1) << "both sides' border and padding take room";
  EXPECT_EQ(text.left, plain_text.left);
  ink_box border = ink(boxed.ptr(), bluish);
  ASSERT_FALSE(border.empty());
  EXPECT_EQ(middle_row_counts(boxed.ptr(), bluish), std::vector<int>{4}) << "a left and a right side, 2 px each";
  EXPECT_FALSE(near(at(boxed.ptr(), border.left, border.top), blue, 40)) << "a rounded corner";
  EXPECT_TRUE(near(at(boxed.ptr(), border.left + 4, (border.top + border.bottom) / 2), 0xFFFFFF00u, 10))
      << "the background fills the padding";
  // Broken over two lines: the left side on the first fragment, the right one on the last.
  auto wrapped = page("<p id=p style='width:120px;line-height:40px'>ab <span style='border:2px solid blue'>cdcd efef</span></p>", 240, 80);
  EXPECT_EQ(middle_row_counts(wrapped.ptr(), bluish), (std::vector<int>{2, 2}));
  // Right-to-left runs take the room of their boxes' edges too.
  auto rtl_plain = page("<p id=p style='direction:rtl'>\u05d0\u05d1<span>\u05d2\u05d3</span>\u05d4</p>");
  auto rtl_padded =
      page("<p id=p style='direction:rtl'>\u05d0\u05d1<span style='padding:0 8px'>\u05d2\u05d3</span>\u05d4</p>");
  EXPECT_NEAR(ink(rtl_padded.ptr(), greyish).left, ink(rtl_plain.ptr(), greyish).left - 16, 1);
}

// The column ranges [left, right) of one row where the pixels pass.
template <class Accept>
std::vector<std::pair<int, int>> row_spans(gool::bitmap* b, int y, Accept accept) {
  std::vector<std::pair<int, int>> spans;
  for (int x = 0; x < b->width();) {
    if (!accept(b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)])) {
      ++x;
      continue;
    }
    int from = x;
    while (x < b->width() && accept(b->pixels()[size_t(y) * size_t(b->width()) + size_t(x)])) ++x;
    spans.push_back({from, x});
  }
  return spans;
}

TEST_P(TextPaints, InlineBoxFragmentsOfEveryPath) {
  ASSERT_NE(app(), nullptr);
  // Each paragraph's one bordered box: the widths of the sides its middle row shows, and its
  // content inside them past the padding.
  const std::string box = "<span style='border:2px solid blue;padding:0 6px'>";
  const std::string clipped = "width:120px;white-space:nowrap;overflow:hidden;text-overflow:";
  struct fragment_case {
    const char* what;
    std::string body;
    std::vector<int> sides;
  } cases[] = {
      {"right to left",
       "<p id=p style='direction:rtl'>\u05d0\u05d1 " + box + "\u05d2\u05d3\u05d4</span> \u05d5</p>", {2, 2}},
      {"right-to-left text in a left-to-right line", "<p id=p>ab " + box + "\u05d2\u05d3\u05d4</span> ef</p>", {2, 2}},
      {"before the ellipsis",
       "<p id=p style='" + clipped + "ellipsis'>ab " + box + "cd</span> efghijklmnopqrst</p>", {2, 2}},
      {"cut by the ellipsis", "<p id=p style='" + clipped + "ellipsis'>ab " + box + "cdefghijklmnopqrst</span></p>",
       {2}},
      {"in a path's tail",
       "<p id=p style='" + clipped + "path-ellipsis'>C:\\folder\\nested\\" + box + "f</span>.txt</p>", {2, 2}},
      {"starting with an image",
       "<p id=p>ab " + box + "<i style='display:inline-block;width:20px;height:10px;background:red'></i>" +
           "cd</span> ef</p>",
       {2, 2}},
  };
  for (const fragment_case& c : cases) {
    SCOPED_TRACE(c.what);
    auto b = page(c.body);
    ink_box border = ink(b.ptr(), bluish);
    if (border.empty()) {
      ADD_FAILURE() << "no box";
      continue;
    }
    int middle = (border.top + border.bottom) / 2;
    auto spans = row_spans(b.ptr(), middle, bluish);
    std::vector<int> widths;
    for (auto [from, to] : spans) widths.push_back(to - from);
    EXPECT_EQ(widths, c.sides);
    if (spans.size() != 2) continue;
    // The room: nothing inked between each side and the padding inside it.
    gool::rect inside{spans[0].second, border.top + 2, spans[1].first, border.bottom - 2};
    ink_box content = ink(b.ptr(), [](gool::argb p) { return inked(p) && !bluish(p); }, inside);
    ASSERT_FALSE(content.empty());
    EXPECT_GE(content.left, inside.left + 4) << "the start padding";
    EXPECT_LE(content.right, inside.right - 4) << "the end padding";
  }
}

TEST_P(TextPaints, BrokenInlineBoxesRoundOnlyTheirOuterCorners) {
  ASSERT_NE(app(), nullptr);
  // Left to right the first line's fragment has the start (left) corners, the second the end
  // ones; right to left the other way round.
  for (const char* direction : {"ltr", "rtl"}) {
    SCOPED_TRACE(direction);
    auto b = page(std::string("<p id=p style='width:120px;line-height:40px;direction:") + direction +
                      "'>ab <span style='border:2px solid blue;border-radius:6px'>cdcd efef</span></p>",
                  240, 80);
    ink_box first = ink(b.ptr(), bluish, {0, 0, 240, 40}), last = ink(b.ptr(), bluish, {0, 40, 240, 80});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(last.empty());
    bool ltr = direction[0] == 'l';
    auto square_left = [&](const ink_box& f) { return near(at(b.ptr(), f.left, f.top), blue, 40); };
    auto square_right = [&](const ink_box& f) { return near(at(b.ptr(), f.right - 1, f.top), blue, 40); };
    EXPECT_EQ(square_left(first), !ltr);
    EXPECT_EQ(square_right(first), ltr);
    EXPECT_EQ(square_left(last), ltr);
    EXPECT_EQ(square_right(last), !ltr);
  }
}

TEST_P(TextPaints, InlineBoxesStandWithTheirVerticallyAlignedText) {
  ASSERT_NE(app(), nullptr);
  // A line of 60 px text: the aligned span's text goes to its top, middle or bottom, and its box with it.
  struct box_case {
    const char* align;
    int text_top_min, text_bottom_max;
  } cases[] = {{"top", 0, 30}, {"middle", 20, 50}, {"bottom", 40, 72}};
  for (const box_case& c : cases) {
    auto b = page(std::string("<p id=p>ab<span style='vertical-align:") + c.align +
                      ";border:2px solid blue'>cd</span><span style='font-size:60px'>X</span></p>",
                  240, 90);
    ink_box box = ink(b.ptr(), bluish);
    ASSERT_FALSE(box.empty()) << c.align;
    ink_box text = ink(b.ptr(), greyish, {box.left + 3, 0, box.right - 3, 90});
    ASSERT_FALSE(text.empty()) << c.align;
    EXPECT_GE(text.top, c.text_top_min) << c.align;
    EXPECT_LE(text.bottom, c.text_bottom_max) << c.align;
    EXPECT_LE(box.top, text.top) << c.align << ": the box holds its text";
    EXPECT_GE(box.bottom, text.bottom) << c.align << ": the box holds its text";
  }
}

TEST_P(TextPaints, OpacityFadesInlineElements) {
  ASSERT_NE(app(), nullptr);
  // In the second, the painter has found the chain of an opaque element opaque when text of a
  // translucent one inside it comes, and then text of an opaque one inside that: the fade still
  // counts.
  for (const char* markup : {"<p id=p>ab<a style='opacity:0.5;background:#00f'>cd<b style='border:2px solid #00f'>e</b></a>f</p>",
                             "<p id=p>ab<a>cd<b style='opacity:0.5'>ef<i style='background:#00f'>ghij</i></b></a>k</p>"}) {
    SCOPED_TRACE(markup);
    auto b = page(markup);
    EXPECT_GT(ink(b.ptr(), [](gool::argb c) { return near(c, 0xFF8080FFu, 12); }).count, 40) << "half the blue";
    EXPECT_EQ(ink(b.ptr(), [](gool::argb c) { return near(c, blue, 12); }).count, 0) << "nothing at full strength";
    EXPECT_GT(ink(b.ptr(), [](gool::argb c) { return near(c, black, 40); }).count, 0) << "the text outside stays black";
  }
}

TEST_P(TextPaints, DecorationLines) {
  ASSERT_NE(app(), nullptr);
  // "mmmm" has no descenders: rows below the baseline hold only the decoration.
  struct row {
    const char* name;
    std::string style;
    int line_row;    // offset from the baseline of a row the line covers; INT32_MIN none
    int clear_row;   // offset of a row left white under the text
  } rows[] = {
      {"solid underline, 1 px one below the baseline on a 15 px font",
       "font-size:15px;text-decoration:underline;text-decoration-color:blue", 1, 2},
      {"transparent colour draws nothing", "text-decoration:underline;text-decoration-color:transparent", INT32_MIN, 2},
      {"thick underline", "text-decoration:underline;text-decoration-color:blue;text-decoration-thickness:3px", 4, 7},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    auto b = page("<p id=p style='" + r.style + "'>mmmm</p>");
    int base = baseline(u"p");
    ink_box text = ink(b.ptr(), greyish);
    ASSERT_FALSE(text.empty());
    int width = text.right - text.left;
    if (r.line_row != INT32_MIN) {
      EXPECT_GE(row_count(b.ptr(), base + r.line_row, 0, 240, bluish), width - 2);
    }
    EXPECT_EQ(row_count(b.ptr(), base + r.clear_row, 0, 240, inked), 0);
    if (r.line_row == INT32_MIN) { EXPECT_EQ(ink(b.ptr(), inked, {0, base + 1, 240, 60}).count, 0); }
  }
}

TEST_P(TextPaints, LineThroughOverlineAndEnclosingDecorations) {
  ASSERT_NE(app(), nullptr);
  // The link's own overline and the paragraph's red underline both show on the link's text.
  auto b = page(
      "<p id=p style='text-decoration:underline;text-decoration-color:red'>mm <span id=s "
      "style='text-decoration:overline line-through;text-decoration-color:blue'>mmmm</span></p>");
  int base = baseline(u"p");
  html::element* s = doc_.by_id(u"s");
  gool::rect span = s->border_box(doc_.view.ptr(), 1);
  ink_box under = ink(b.ptr(), reddish, {span.left, base + 1, span.right, base + 3});
  EXPECT_GE(under.right - under.left, span.width() - 3);
  ink_box blue_lines = ink(b.ptr(), bluish, {span.left, 0, span.right, 60});
  ASSERT_FALSE(blue_lines.empty());
  EXPECT_LT(blue_lines.top, base - 12) << "the overline near the ascent";
  EXPECT_EQ(ink(b.ptr(), bluish, {0, 0, span.left - 2, 60}).count, 0) << "the plain text has no blue lines";
}

TEST_P(TextPaints, DottedAndWavyDecorations) {
  ASSERT_NE(app(), nullptr);
  // Dotted with a thickness of 1.2: dots of 2 every 6 pixels.
  auto b = page("<p id=p style='text-decoration:underline dotted blue;text-decoration-thickness:1.2px'>mmmmmm</p>");
  int y = baseline(u"p") + 1;
  std::vector<int> runs;
  int run = 0;
  for (int x = 0; x < 240; ++x) {
    if (bluish(at(b.ptr(), x, y))) {
      ++run;
    } else if (run) {
      runs.push_back(run);
      run = 0;
    }
  }
  ASSERT_GE(runs.size(), 6u);
  for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(runs[i], 2, 1);
  // Wavy: the 1x picture at 96 dpi is 3 rows high, the 2x one at 192 dpi 6.
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    auto w = page("<p id=p style='text-decoration:underline wavy blue'>mmmm</p>", 240, 60, dpi);
    int base = baseline(u"p");
    ink_box wave = ink(w.ptr(), bluish, {0, base, 240, 60});
    ASSERT_FALSE(wave.empty());
    EXPECT_EQ(wave.bottom - wave.top, dpi == 96 ? 3 : 6);
    // A wave: the rows differ along x.
    EXPECT_LT(row_count(w.ptr(), wave.top, wave.left, wave.right, bluish), wave.right - wave.left);
  }
}

TEST_P(TextPaints, SelectionColours) {
  ASSERT_NE(app(), nullptr);
  tool::handle<text_paint_selection> sel(new text_paint_selection());
  struct row {
    const char* name;
    gool::argb text;
    bool white_text;
  } rows[] = {{"selected text in the selection colour", white, true},
              {"a colour without alpha keeps the text colour", 0x00FFFFFFu, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    page("<p id=p>Hello world</p>");
    html::node* text = doc_.by_id(u"p")->get_first_child();
    ASSERT_TRUE(text);
    sel->anchor = html::bookmark{text, 0, false};
    sel->caret = html::bookmark{text, 5, false};
    sel->type = html::selection_ctx::type_unknown;
    sel->text = r.text;
    doc_.view->current_selection_ctx = sel.ptr();
    auto b = repaint(240, 60);
    doc_.view->current_selection_ctx = nullptr;
    // "Hello" on blue, " world" black on white; the caret (red) at the end of the selection.
    ink_box back = ink(b.ptr(), [](gool::argb c) { return near(c, blue, 8); });
    ASSERT_FALSE(back.empty());
    EXPECT_LT(back.left, 2);
    EXPECT_GT(back.right, 40);
    EXPECT_LT(back.right, 70);
    ink_box words = ink(b.ptr(), greyish, {back.right + 4, 0, 240, 30});
    EXPECT_FALSE(words.empty());
    int light = ink(b.ptr(), [](gool::argb c) { return near(c, white, 60); }, {back.left, back.top, back.right, back.bottom})
                    .count;
    int dark = ink(b.ptr(), [](gool::argb c) { return ((c >> 16) & 0xFF) < 60 && (c & 0xFF) < 60; },
                   {back.left, back.top, back.right, back.bottom})
                   .count;
    if (r.white_text) {
      EXPECT_GT(light, 20);
      EXPECT_EQ(dark, 0);
    } else {
      EXPECT_EQ(light, 0);
      EXPECT_GT(dark, 20);
    }
    ink_box caret = ink(b.ptr(), [](gool::argb c) { return near(c, red, 8); });
    EXPECT_NEAR(caret.left, back.right, 2);
  }
  // A composition range ("world") under a collapsed caret: its text drawn as usual and
  // underlined a pixel under its baseline in the selection colour, also where the line is much
  // taller than the text.
  for (const char* style : {"", " style='line-height:60px'"}) {
    SCOPED_TRACE(style);
    page(std::string("<p id=p") + style + ">Hello world</p>", 240, 80);
    html::node* text = doc_.by_id(u"p")->get_first_child();
    sel->anchor = sel->caret = html::bookmark{text, 11, false};
    sel->highlight_start = html::bookmark{text, 6, false};
    sel->highlight_end = html::bookmark{text, 11, false};
    sel->type = html::selection_ctx::type_unknown;
    doc_.view->current_selection_ctx = sel.ptr();
    auto b = repaint(240, 80);
    doc_.view->current_selection_ctx = nullptr;
    ink_box line = ink(b.ptr(), [](gool::argb c) { return near(c, blue, 8); });
    ASSERT_FALSE(line.empty());
    gool::rect p = doc_.by_id(u"p")->border_box(doc_.view.ptr(), 1);
    EXPECT_EQ(line.bottom - line.top, 1);
    EXPECT_LE(line.bottom, p.bottom);
    EXPECT_GT(line.left, 50) << "only under the second word";
    // "world" has no descender: its ink ends at the baseline.
    ink_box word = ink(b.ptr(), greyish, {line.left, 0, line.right, line.top});
    ASSERT_FALSE(word.empty());
    EXPECT_GE(line.top, word.bottom);
    EXPECT_LE(line.top, word.bottom + 2) << "right under the text";
    EXPECT_EQ(ink(b.ptr(), greyish, {0, 0, line.left - 4, line.top}).empty(), false) << "the first word as usual";
  }
}

TEST_P(TextPaints, Ellipses) {
  ASSERT_NE(app(), nullptr);
  const std::string clipped = "white-space:nowrap;overflow:hidden;text-overflow:";
  // The end: the text is cut and three dots follow on the baseline, inside the box.
  auto b = page("<p id=p style='width:100px;" + clipped + "ellipsis'>Lorem ipsum dolor sit amet</p>");
  int base = baseline(u"p");
  ink_box text = ink(b.ptr(), inked);
  ASSERT_FALSE(text.empty());
  EXPECT_LE(text.right, 100);
  ink_box dots = ink(b.ptr(), inked, {text.right - 4, 0, text.right, 60});
  EXPECT_LE(dots.bottom, base + 1);
  EXPECT_GE(dots.top, base - 4) << "only the dots near the right end";

  // One word wider than the box keeps its first glyph before the dots.
  auto w = page("<p id=p style='width:24px;" + clipped + "ellipsis'>Wwwwwwwwww</p>");
  base = baseline(u"p");
  ink_box word = ink(w.ptr(), inked, {0, 0, 240, base - 4});
  ASSERT_FALSE(word.empty());
  EXPECT_LT(word.left, 3);
  EXPECT_LE(word.right, 24);
  EXPECT_FALSE(ink(w.ptr(), inked, {word.right, base - 3, 240, base + 1}).empty()) << "the dots";

  // Right to left: the text keeps its start at the right edge and the dots go on the left.
  auto r = page("<p id=p style='width:100px;direction:rtl;" + clipped +
                "ellipsis'>\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd \u05e9\u05dc\u05d5\u05dd "
                "\u05e2\u05d5\u05dc\u05dd</p>");
  base = baseline(u"p");
  ink_box hebrew = ink(r.ptr(), inked);
  ASSERT_FALSE(hebrew.empty());
  EXPECT_GT(hebrew.right, 94);
  EXPECT_LE(hebrew.right, 100);
  ink_box left_dots = ink(r.ptr(), inked, {hebrew.left, 0, hebrew.left + 3, 60});
  EXPECT_GE(left_dots.top, base - 4) << "only the dots at the left end";
  EXPECT_GE(hebrew.left, 0);

  // A path keeps its last part whole at the right edge and shortens its head.
  auto p = page("<p id=p style='width:150px;" + clipped + "path-ellipsis'>C:\\folder\\nested\\file.txt</p>"
                "<p id=q style='width:150px;text-align:right;white-space:nowrap'>\\file.txt</p>");
  base = baseline(u"p");
  ink_box shortened = ink(p.ptr(), inked, {0, 0, 240, 24});
  ink_box tail = ink(p.ptr(), inked, {0, 24, 240, 60});
  ASSERT_FALSE(tail.empty());
  EXPECT_NEAR(shortened.right, tail.right, 1);
  // The tail's columns match the right-aligned tail alone, each within a pixel (in whole-pixel
  // advances a glyph's place follows the pen before it); the dots sit just before it.
  auto inked_near = [&](int x, int top, int bottom) { return !ink(p.ptr(), inked, {x - 1, top, x + 2, bottom}).empty(); };
  for (int x = tail.left + 2; x < tail.right; x += 3) {
    bool top = !ink(p.ptr(), inked, {x, 0, x + 1, 24}).empty(), bottom = !ink(p.ptr(), inked, {x, 24, x + 1, 60}).empty();
    EXPECT_TRUE(!top || inked_near(x, 24, 60)) << "column " << x;
    EXPECT_TRUE(!bottom || inked_near(x, 0, 24)) << "column " << x;
  }
  EXPECT_FALSE(ink(p.ptr(), inked, {tail.left - 16, base - 3, tail.left - 2, base + 1}).empty()) << "the dots";
  EXPECT_LT(shortened.left, 3) << "the head starts as before";
}

TEST_P(TextPaints, ElementSelectedAsAWholeShowsTheCaret) {
  ASSERT_NE(app(), nullptr);
  tool::handle<text_paint_selection> sel(new text_paint_selection());
  page("<div id=d style='width:50px;height:30px;margin-left:20px;background:lime;font-size:20px'></div>");
  html::element* d = doc_.by_id(u"d");
  sel->anchor = d->make_start_position();
  sel->caret = d->make_end_position();
  ASSERT_EQ(sel->selection_type(doc_.view.ptr()), html::selection_ctx::type_element);
  doc_.view->current_selection_ctx = sel.ptr();
  auto b = repaint(240, 60);
  doc_.view->current_selection_ctx = nullptr;
  // After the element's last child: the caret ends at the box's bottom, one font size high.
  ink_box caret = ink(b.ptr(), [](gool::argb c) { return near(c, red, 8); });
  ASSERT_FALSE(caret.empty());
  EXPECT_EQ(caret.left, 20);
  EXPECT_EQ(caret.bottom, 30);
  EXPECT_EQ(caret.top, 10);
}

TEST_P(TextPaints, DeeplyNestedRunsPaintEachLevelOnce) {
  ASSERT_NE(app(), nullptr);
  // Every level a run of its own with a decoration and a background inherited from above: the
  // walks up the inline ancestors stop where the previous run's walk ended.
  constexpr int depth = 3000;
  std::string body = "<p id=p style='text-decoration:underline;color:blue;background:white'>";
  for (int i = 0; i < depth; ++i) body += "<span>m";
  for (int i = 0; i < depth; ++i) body += "</span>";
  auto b = page(body + "</p>", 240, 60);
  ink_box text = ink(b.ptr(), bluish);
  ASSERT_FALSE(text.empty());
  // 20 px text: a 2 px underline two pixels below the baseline.
  EXPECT_GE(row_count(b.ptr(), baseline(u"p") + 2, 0, 240, bluish), 200) << "the underline runs on";
}

TEST_P(TextPaints, TranslucentBackgroundsShowOnceBehindText) {
  ASSERT_NE(app(), nullptr);
  // Half-transparent blue over white, behind a paragraph's own text and behind an inline span.
  auto b = page("<p id=p style='background:rgba(0,0,255,0.5)'>mmmm</p>"
                "<p id=q>mm<span style='background:rgba(0,0,255,0.5)'>mmmm</span></p>",
                240, 60);
  auto single = [](gool::argb c) { return near(c, 0xFF8080FFu, 8); };
  auto doubled = [](gool::argb c) { return near(c, 0xFF4040FFu, 8); };
  gool::rect p_box = doc_.by_id(u"p")->border_box(doc_.view.ptr(), 1);
  gool::rect q_box = doc_.by_id(u"q")->border_box(doc_.view.ptr(), 1);
  EXPECT_GT(ink(b.ptr(), single, p_box).count, 100);
  EXPECT_EQ(ink(b.ptr(), doubled, p_box).count, 0) << "the block's background is not painted again for its text";
  EXPECT_GT(ink(b.ptr(), single, q_box).count, 20) << "an inline element's background is its run's";
  EXPECT_EQ(ink(b.ptr(), doubled, q_box).count, 0);
}

// Counts the glyph runs it draws.
class run_counting_view : public layout_test::text_view {
public:
  int runs = 0;
  void draw_text_run(gool::graphics* g, const html::tflow::text_flow& flow, const html::tflow::text_run& run,
                     gool::pointf origin, gool::argb color, const html::style* s) override {
    ++runs;
    layout_test::text_view::draw_text_run(g, flow, run, origin, color, s);
  }
};

// A paragraph of 400 lines of 10 px drawn 35 px up on a surface 60 px tall: only the lines that
// reach the surface are drawn, and the 60 px glyph on the line just below it still shows where
// it reaches up into the surface.
TEST_P(TextPaints, OnlyTheLinesThatReachTheAreaAreDrawn) {
  ASSERT_NE(app(), nullptr);
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += i == 10 ? "<span style='font-size:60px;color:red'>M</span><br>" : "mm<br>";
  tool::handle<run_counting_view> v(new run_counting_view());
  doc_ = layout_test::lay_out("<html><head><style>html,body{margin:0;padding:0;background:white}</style></head><body>"
                              "<p id=p style='margin:0;font:10px DejaVu Sans;line-height:10px;color:black'>" +
                                  lines + "</p></body></html>",
                              240, 4000, v.ptr());
  auto b = paint(240, 60, [&](gool::graphics* g) {
    doc_.doc->draw(v.ptr(), g, {0, -35}, true);
  });
  EXPECT_GT(ink(b.ptr(), greyish, {0, 0, 240, 25}).count, 20) << "the lines on the surface are drawn";
  EXPECT_GT(ink(b.ptr(), reddish, {0, 30, 240, 60}).count, 20) << "the tall glyph below the surface reaches up into it";
  EXPECT_LT(v->runs, 40) << "a line far from the surface draws nothing";
}

TEST_P(TextPaints, BulletSitsBesideTheFirstLine) {
  ASSERT_NE(app(), nullptr);
  // The item's text starts 14 px down (padding and a nested block): the bullet follows it.
  auto b = page(
      "<ul style='margin:0 0 0 30px;padding:0;list-style-type:disc;color:black'>"
      "<li id=l style='display:list-item;padding-top:10px'>"
      "<div style='margin-top:4px;font:20px DejaVu Sans'>mmm</div></li></ul>",
      240, 60);
  ink_box text = ink(b.ptr(), inked, {30, 0, 240, 60});
  ink_box bullet = ink(b.ptr(), inked, {0, 0, 30, 60});
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(bullet.empty());
  EXPECT_GE(bullet.top, 14);
  int middle = (bullet.top + bullet.bottom) / 2;
  EXPECT_GT(middle, text.top - 4);
  EXPECT_LT(middle, text.bottom + 4);
}

TEST_P(TextPaints, BulletStaysOnTheBaselineBesideTallerInlines) {
  ASSERT_NE(app(), nullptr);
  // A superscript or a larger span makes the first line taller above its baseline: the bullet
  // keeps its place against the baseline, as beside plain text.
  auto bullet_above_baseline = [&](const std::string& text) {
    auto b = page("<ul style='margin:0 0 0 30px;padding:0;list-style-type:disc;color:black'>"
                  "<li id=l style='display:list-item;font:20px DejaVu Sans'>" + text + "</li></ul>",
                  240, 80);
    ink_box bullet = ink(b.ptr(), inked, {0, 0, 30, 80});
    EXPECT_FALSE(bullet.empty()) << text;
    return baseline(u"l") * 2 - (bullet.top + bullet.bottom);
  };
  int plain = bullet_above_baseline("size: 248 bytes");
  EXPECT_GT(plain, 6) << "the bullet's middle stands above the baseline";
  for (const char* text : {"size: 2<sup>48</sup> bytes", "size: <span style='font-size:40px'>2</span> bytes"})
    EXPECT_NEAR(bullet_above_baseline(text), plain, 2) << text;
}

INSTANTIATE_ON_EACH_BACK_END(TextPaints);

}  // namespace
}  // namespace mswin::testing
