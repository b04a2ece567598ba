// Paragraphs broken into lines with the suite's fonts: wrapping and its word-break modes, white
// space modes, alignment and justification in both directions, tabs, line heights and
// vertical alignment, inline boxes, text beside floats, intrinsic widths and letter spacing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gool/font.h"
#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_flow.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/application_fixture.h"
#include "platform/windows/d2d/text_analysis.h"

namespace mswin::testing {
namespace {

using html::tflow::line_item;
using html::tflow::text_flow;
using html::tflow::text_line;

// Floats that leave (100, width) free above y 40, and a band only from y 40 down for anything
// wider than 30 pixels.
class lines_float_band : public html::floats_ctx {
public:
  // The right limit of 100000 lies far beyond the widths the test lays out at, so the float takes
  // room on the left only. From y 40 down the default span stands for no float, and lines there
  // are expected to start at 0.
  html::float_span free_span(int32_t y) override { return y < 40 ? html::float_span{100, 100000} : html::float_span{}; }
  // The test reads back the width noted here to see what line layout asked for. At y 0 a width of
  // 31 answers 40, while a width of 30 answers 0; a y of 40 or more comes back unchanged.
  int32_t find_band(html::view*, int32_t y, int32_t width, html::element*) override {
    asked_width = width;
    return width > 30 && y < 40 ? 40 : y;
  }
  int32_t asked_width = 0;
};

// An inline box that takes the size it is laid out at, as a block would.
class lines_sized_box : public html::element {
public:
  lines_sized_box() : html::element(html::tag::id_button) {}
  // Both overrides write through the element's layout object, so a test must give the box one
  // before the flow sizes it. They hand back the size asked for, which makes the style's width and
  // height the box's own.
  int layout_for_width(html::view*, int w) override { return layout->content_width = w; }
  int layout_for_height(html::view*, int h) override { return layout->content_height = h; }
};

// Holds one paragraph and the flow that lays it out. A test changes block_style_, appends content,
// calls layout() and then reads lines, items and advances straight from flow_. A test that runs
// several cases calls fresh() before each, because layout results and children stay on the block.
class TextFlowLines : public ApplicationFixture {
protected:
  // The view has to exist before fresh(), which resets its floats_cache. At 96 DPI a style pixel
  // is one device pixel, so the expected numbers need no scaling.
  void SetUp() override {
    ApplicationFixture::SetUp();
    view_ = new html::view();
    view_->set_resolution(96, 96);
    fresh();
  }

  // Replaces the block, style and flow but keeps the view. The view's floats_cache would otherwise
  // still lead to the element of the previous case, so a test with floats must set it again after
  // each call.
  void fresh() {
    block_ = new html::element(html::tag::id_p);
    block_style_ = text_style(html::style::display_block);
    // Used and computed style are the same object, so a field set on block_style_ after this
    // reaches both. It must be set before layout() to have an effect on the lines.
    block_->used_style = block_style_;
    block_->computed_style = block_style_;
    flow_ = new text_flow();
    view_->floats_cache.reset();
  }

  static tool::handle<html::style> text_style(int32_t display) {
    tool::handle<html::style> s(new html::style());
    s->display = display;
    s->visibility = html::style::visible;
    s->font_family = tool::ustring(u"DejaVu Sans");
    // Lengths are held in thousandths of their unit: 16000 is 16 px, and 100000 percent further
    // down is 100%.
    s->font_size = html::length(16000, html::length::px);
    return s;
  }

  void add_text(html::element* parent, const std::u16string& chars) {
    parent->append_child(html::node_handle(new html::text(tool::wchars(chars.data(), chars.size()))), nullptr);
  }
  // The element is a div by default and becomes inline only through the display value of the style
  // passed in. With empty characters it gets no text node, which leaves it free to take child
  // elements. The pointer returned is not an owning one, so don't keep it past the next fresh().
  html::element* add_span(tool::handle<html::style> s, const std::u16string& chars, uint32_t tag = html::tag::id_div) {
    html::element_handle span(new html::element(tag));
    if (!chars.empty()) add_text(span.ptr(), chars);
    block_->append_child(span, nullptr);
    span->used_style = s;
    span->computed_style = s;
    return span.ptr();
  }

  // A 30 x 40 inline-block box appended to the block.
  html::element* add_box() {
    tool::handle<html::style> s = text_style(html::style::display_inline_block);
    s->width = html::length(30000, html::length::px);
    s->height = html::length(40000, html::length::px);
    tool::handle<lines_sized_box> box(new lines_sized_box());
    block_->append_child(box, nullptr);
    box->used_style = s;
    box->computed_style = s;
    // The box's layout overrides write into this object, so it must be in place before the
    // paragraph is laid out. The flags on the next line are set by hand to match it.
    box->layout = new html::block_layout_data();
    box->internal_flags |= html::flag::has_layout_object | html::flag::layout_current;
    return box.ptr();
  }
  // Analyses and lays the paragraph out at the content width; the content height.
  int layout(int width) {
    // The flow becomes the block's own layout object, so the checks and the block's methods look
    // at the same data.
    block_->layout = flow_;
    flow_->content_width = width;
    // Analysis fills the flow from the child nodes, and line breaking works on its result, so the
    // order is fixed. It must succeed for a block without children too.
    EXPECT_TRUE(d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow_, block_->get_child_nodes_slice()));
    // The place of the floats comes from the view, which is why tests with floats set floats_cache
    // before they call layout().
    return flow_->layout_lines(view_.ptr(), block_.ptr(), view_->get_floats_place(block_.ptr()));
  }

  // Turns a line into plain ASCII so that expected strings stay readable: a line end shows as "/",
  // the zero character that stands for an inline box as "#", and tabs, separators and non-Latin
  // letters as "?". "ab ", a box and " cd" give "ab # cd".
  std::string line_text(const text_line& l) const {
    std::string out;
    for (uint32_t i = l.first_char; i < l.end_char; ++i) {
      char16_t c = flow_->text[i];
      out += c == '\n' ? '/' : c == 0 ? '#' : c >= 0x20 && c < 0x80 ? char(c) : '?';
    }
    return out;
  }
  // The lines' texts joined by "|".
  std::string lines() const {
    // A blank line still shows, because its line end is part of it: "cc", an empty line and "dd"
    // under pre give "cc/|/|dd".
    std::string out;
    for (const text_line& l : flow_->lines) out += (out.empty() ? "" : "|") + line_text(l);
    return out;
  }
  // Sums the advances of the finished layout rather than natural_advances, so the space added by
  // justification and the width given to tabs and boxes count.
  float item_width(const line_item& it) const {
    float w = 0;
    for (uint32_t g = it.first_glyph; g < it.first_glyph + it.glyph_count; ++g) w += flow_->advances[g];
    return w;
  }
  // The line's left and right ink edges from its items.
  std::pair<float, float> line_edges(const text_line& l) const {
    // The start values lie outside any real line, so the first item replaces both. last_item is
    // inclusive, unlike end_char.
    float left = 1e9f, right = -1e9f;
    for (int32_t i = l.first_item; i <= l.last_item; ++i) {
      const line_item& it = flow_->line_items[i];
      // A right-to-left item keeps its right edge in x and runs left from there: with x 1000 and a
      // width of 40 it covers 960 to 1000. A left-to-right item with the same numbers covers 1000
      // to 1040.
      float a = it.is_rtl() ? it.x - item_width(it) : it.x, b = a + item_width(it);
      left = std::min(left, a);
      right = std::max(right, b);
    }
    return {left, right};
  }
  // One line per text line: its box, baseline and characters, then per item its level and font.
  std::string dump() const {
    std::string out;
    for (const text_line& l : flow_->lines) {
      out += "line " + std::to_string(l.top) + "+" + std::to_string(l.height) + " base " + std::to_string(l.baseline) + " [" +
             std::to_string(l.first_char) + "," + std::to_string(l.end_char) + ") \"" + line_text(l) + "\"";
      // Because last_item is inclusive, a line whose first and last item are both 0 would read
      // item 0 even with no items at all; the second condition prevents that.
      for (int32_t i = l.first_item; i <= l.last_item && !flow_->line_items.is_empty(); ++i) {
        const line_item& it = flow_->line_items[i];
        // An item without a font prints its level followed by an empty name.
        tool::wchars family = it.font ? it.font->family_name() : tool::wchars();
        out += " L" + std::to_string(it.level) + ":" + std::string(family.start, family.start + family.length);
      }
      out += "\n";
    }
    return out;
  }

  // Members are destroyed in reverse order, so the handles to the flow, style and block are
  // released before the one to the view.
  tool::handle<html::view> view_;
  html::element_handle block_;
  tool::handle<html::style> block_style_;
  tool::handle<text_flow> flow_;
};

// The bars in the expected strings show which line a space belongs to: "aaa bbb |ccc ddd" means
// that the space at a wrap stays at the end of the line it closes.
TEST_F(TextFlowLines, WrappingFollowsTheWhiteSpaceAndWordBreakModes) {
  struct wrap_case {
    const char* name;
    std::u16string text;
    int width;
    // As the cases show, white_space 1 is nowrap, 2 is pre and 3 is pre-wrap; word_wrap 1 is
    // break-word and word_break 2 is break-all. A value of unset leaves the property at its
    // default.
    int32_t white_space, word_wrap, word_break;
    const char* lines;
  };
  constexpr int32_t unset = html::style::unset;
  const wrap_case cases[] = {
      {"words wrap", u"aaa bbb ccc ddd", 80, unset, unset, unset, "aaa bbb |ccc ddd"},
      {"collapsed spaces", u"  aaa   bbb  ", 1000, unset, unset, unset, "aaa bbb"},
      {"a word wider than the line stays whole", u"aaaaaaaaaa b", 30, unset, unset, unset, "aaaaaaaaaa |b"},
      {"break-all breaks anywhere", u"abcdef", 25, unset, unset, 2, "ab|cd|ef"},
      {"break-word breaks at the width", u"aaaaaaaa", 45, unset, 1, unset, "aaaa|aaaa"},
      {"nowrap keeps one line", u"aaa bbb ccc ddd", 40, 1, unset, unset, "aaa bbb ccc ddd"},
      {"pre breaks at line ends only", u"aa bb\ncc\n\ndd", 10, 2, unset, unset, "aa bb/|cc/|/|dd"},
      {"pre-wrap wraps and keeps spaces", u"aa  bb  cc", 60, 3, unset, unset, "aa  bb  |cc"},
      {"line separator", u"aa\u2028bb", 1000, unset, unset, unset, "aa?|bb"},
  };
  for (const wrap_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // The style fields go in after fresh(), which makes a new style object, and before layout(),
    // which reads it.
    block_style_->white_space = c.white_space;
    block_style_->word_wrap = c.word_wrap;
    block_style_->word_break = c.word_break;
    add_text(block_.ptr(), c.text);
    layout(c.width);
    EXPECT_EQ(lines(), c.lines);
    // In each mode the lines must tile the paragraph: no vertical gap between two lines, and no
    // character skipped or held twice. The character indexes refer to the flow's own text, where
    // runs of white space are already collapsed.
    for (size_t i = 1; i < flow_->lines.length(); ++i) {
      EXPECT_EQ(flow_->lines[i].top, flow_->lines[i - 1].top + flow_->lines[i - 1].height);
      EXPECT_EQ(flow_->lines[i].first_char, flow_->lines[i - 1].end_char);
    }
  }
}

// A block with no child nodes is analysed without error and gives height 0, so code that reads
// lines[0] must check for an empty list first.
TEST_F(TextFlowLines, EmptyTextHasNoLines) {
  EXPECT_EQ(layout(100), 0);
  EXPECT_TRUE(flow_->lines.is_empty());
  EXPECT_TRUE(flow_->line_items.is_empty());
}

TEST_F(TextFlowLines, DumpShowsLinesWithLevelsAndFonts) {
  // Direction 1 is right-to-left. It sets the paragraph's base level to 1, which the Hebrew word
  // keeps, while the Latin and Han runs are raised to 2.
  block_style_->direction = 1;
  add_text(block_.ptr(), u"\u05E9\u05DC\u05D5\u05DD abc \u6C49\u5B57");
  int height = layout(1000);
  // Visually: the Latin and Han runs (level 2) left of the Hebrew word; the Han font is taller.
  EXPECT_EQ(dump(), "line 0+21 base 16 [0,11) \"???? abc ??\" L2:DejaVu Sans L2:Droid Sans Fallback L1:DejaVu Sans\n");
  EXPECT_EQ(height, 21);
  ASSERT_EQ(flow_->line_items.length(), 3u);
  // Flush right: the Hebrew item's right edge is the line's.
  EXPECT_NEAR(flow_->line_items[2].x, 1000, 0.01);
  // Items are stored in visual order from the left. These two are both left-to-right, so each x is
  // a left edge and they can be compared directly.
  EXPECT_LT(flow_->line_items[0].x, flow_->line_items[1].x);
}

TEST_F(TextFlowLines, AlignmentPlacesLinesInTheSpan) {
  struct align_case {
    const char* name;
    // The case names give the numbers: 1 left, 2 center, 3 right, 4 justify, 5 start, 6 end, and
    // direction 1 for right-to-left. The last line of a justified paragraph is not stretched but
    // goes to its start side, hence "jl" and, in right-to-left text, "jr".
    int32_t align, direction;
    // Expected edges per line: 'l' flush left, 'r' flush right, 'c' centred, 'j' both.
    const char* edges;
  };
  const align_case cases[] = {
      {"left", 1, 0, "ll"},          {"right", 3, 0, "rr"},        {"center", 2, 0, "cc"},
      {"start in rtl", 5, 1, "rr"},  {"end in ltr", 6, 0, "rr"},    {"justify", 4, 0, "jl"},
      {"justify in rtl", 4, 1, "jr"},
  };
  const int width = 120;
  for (const align_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    block_style_->text_align = c.align;
    block_style_->direction = c.direction;
    add_text(block_.ptr(), u"aa bb cc dd ee ff gg");
    layout(width);
    ASSERT_EQ(flow_->lines.length(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      auto [left, right] = line_edges(flow_->lines[i]);
      char kind = c.edges[i];
      if (kind == 'l' || kind == 'j') { EXPECT_NEAR(left, 0, 0.01) << i; }
      if (kind == 'r') { EXPECT_NEAR(right, width, 0.01) << i; }
      // A justified line ends one pixel past the content width, at 121 for a width of 120, whereas
      // a flush right line ends at 120.
      if (kind == 'j') { EXPECT_NEAR(right, width + 1, 0.01) << i; }
      if (kind == 'c') { EXPECT_NEAR(left, width + 1 - right, 0.01) << i; }
    }
  }
}

TEST_F(TextFlowLines, JustificationIsSkippedWhenTheGapsWouldGrowPastTheFontSize) {
  block_style_->text_align = 4;
  // The separator puts "a b" on a line that is not the last one, since a last line would stay
  // unstretched anyway.
  add_text(block_.ptr(), u"a b\u2028c");
  layout(200);
  ASSERT_EQ(flow_->lines.length(), 2u);
  auto [left, right] = line_edges(flow_->lines[0]);
  // An edge below 50 in a width of 200 leaves more than 150 pixels of slack. All of it would fall
  // on the single gap, far more than the font size of 16, so the line keeps its natural width.
  EXPECT_LT(right, 50);
}

TEST_F(TextFlowLines, TabsAdvanceToTheNextMultipleOfTabSize) {
  struct tab_case {
    const char* name;
    std::u16string text;
    int32_t tab_size;
    // Columns the last tab must cover to reach the next stop, which is the tab size less the
    // column modulo the tab size. "abc" with size 4 leaves 1, while "abcd" stands on a stop
    // already and gets a full 4. Size 0 has no stops and gives 0.
    int columns;
  };
  const tab_case cases[] = {
      {"tab at column 3 of 4", u"abc\tx", 4, 1},
      {"tab at column 4 of 4", u"abcd\tx", 4, 4},
      {"default of 8", u"a\tx", html::style::unset, 7},
      {"second tab counts the first", u"a\t\tx", 4, 4},
      {"tab-size 0 advances nothing", u"ab\tx", 0, 0},
  };
  for (const tab_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // The pre mode keeps the tabs, and it keeps character indexes equal to those of the source
    // string, which the seek below relies on.
    block_style_->white_space = 2;
    block_style_->tab_size = c.tab_size;
    add_text(block_.ptr(), c.text);
    layout(1000);
    // The search runs from the end, so in "a\t\tx" the second tab is measured. The first one has
    // filled columns 1 to 3, and the second starts at column 4.
    size_t tab = c.text.rfind(u'\t');
    html::tflow::flow_cursor at;
    flow_->seek(at, uint32_t(tab));
    float ch = view_->get_font(block_style_.ptr())->ch_width();
    // Stops are counted in characters and not measured from the text before the tab. The font is
    // proportional, yet "abc" counts as three columns whatever its real width, and the tab's
    // advance is a whole number of ch widths.
    EXPECT_NEAR(flow_->advances[flow_->glyph_index(at)], c.columns * ch, 0.01);
  }
}

TEST_F(TextFlowLines, LineHeightsAndVerticalAlignment) {
  tool::handle<gool::font> f = view_->get_font(block_style_.ptr());
  ASSERT_TRUE(f);
  // A percentage centres the cap height.
  block_style_->line_height = html::length(100000, html::length::percent);
  add_text(block_.ptr(), u"abc");
  layout(1000);
  float h = (16 - f->cap_height) * 0.5f;
  EXPECT_EQ(flow_->lines[0].baseline, int32_t(h + f->cap_height));
  // The parts above and below are cut to whole pixels separately, so the line can be shorter than
  // the 16 px asked for. With a cap height of 11.5, h is 2.25, the baseline is 13 and the height
  // 13 + 2 = 15.
  EXPECT_EQ(flow_->lines[0].height, int32_t(h + f->cap_height) + int32_t(h));
  // Pixels set the height, the font's box centred in it.
  fresh();
  block_style_->line_height = html::length(30000, html::length::px);
  add_text(block_.ptr(), u"abc");
  EXPECT_EQ(layout(1000), 30);
  // Super and sub text grow the line above and below the baseline.
  struct valign_case {
    // Value 5 raises the text, 4 lowers it, and 6 must leave the line as it is when the font is
    // the same.
    int32_t valign;
    bool higher, deeper;
  } cases[] = {{5, true, false}, {4, false, true}, {6, false, false}};
  fresh();
  add_text(block_.ptr(), u"abc");
  layout(1000);
  // Taken by value, because fresh() replaces the flow that owns the line.
  text_line plain = flow_->lines[0];
  for (auto& c : cases) {
    SCOPED_TRACE(c.valign);
    fresh();
    add_text(block_.ptr(), u"abc");
    tool::handle<html::style> s = text_style(html::style::display_inline);
    s->vertical_align = c.valign;
    add_span(s, u"2");
    layout(1000);
    // The baseline is measured from the line's top, so a larger one means more room above. The
    // room below is the height less the baseline, which the next check compares.
    EXPECT_EQ(flow_->lines[0].baseline > plain.baseline, c.higher);
    EXPECT_EQ(flow_->lines[0].height - flow_->lines[0].baseline > plain.height - plain.baseline, c.deeper);
  }
}

TEST_F(TextFlowLines, TextBesideFloatsMovesDownWhereNothingFits) {
  html::element_handle outer(new html::element(html::tag::id_div));
  tool::handle<html::layout_data> data(new html::block_layout_data());
  outer->layout = data;
  tool::handle<lines_float_band> floats(new lines_float_band());
  data->floats = floats.ptr();
  // The outer element is not the block's parent here. Line layout reaches the float context
  // through this view field alone.
  view_->floats_cache = outer.ptr();
  // Beside the float: lines start at 100 until y 40.
  add_text(block_.ptr(), u"aa bb cc dd ee ff gg hh ii jj kk ll");
  layout(200);
  ASSERT_GE(flow_->lines.length(), 3u);
  // The line's top alone decides: a line that starts at y 38 still begins at 100, although it
  // reaches below the float's end at 40.
  for (const text_line& l : flow_->lines) EXPECT_NEAR(line_edges(l).first, l.top < 40 ? 100 : 0, 0.01) << l.top;
  // Nothing fits in 30 px beside it: the first line moves to the band that does.
  fresh();
  view_->floats_cache = outer.ptr();
  add_text(block_.ptr(), u"aaaaaa bb");
  // With 100 of the 130 pixels taken, 30 remain, which is too narrow for the unbreakable "aaaaaa".
  layout(130);
  ASSERT_FALSE(flow_->lines.is_empty());
  EXPECT_EQ(flow_->lines[0].top, 40);
  EXPECT_GT(floats->asked_width, 30);
}

// Records where floats are placed; each left float narrows the span by 50 pixels.
class lines_float_record : public html::floats_ctx {
public:
  // The span depends on how many floats were placed so far and not on y: 0 is the left edge before
  // the first, 50 after it. A line that starts at 50 was therefore positioned after the float was
  // placed.
  html::float_span free_span(int32_t y) override { return {50 * int32_t(placed.size()), 100000}; }
  void place_left_float(html::view*, int32_t y, html::element*) override { placed.push_back(y); }
  std::vector<int32_t> placed;
};

TEST_F(TextFlowLines, FloatsInALineArePlacedAtOnceOrAfterIt) {
  struct float_case {
    const char* name;
    std::u16string before;
    int width;
    std::vector<int32_t> placed;
    float first_line_left;
  };
  const float_case cases[] = {
      // First in the line: placed at its top, and the line starts beside it.
      {"leading float", u"", 200, {0}, 50},
      // Fits beside the text already in the line: placed at once.
      {"float that fits", u"aa ", 200, {0}, 50},
      // Not enough room left: placed after the line, at its bottom.
      {"float that does not fit", u"aaaaaaaaaaaa ", 150, {19}, 0},
  };
  for (const float_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    html::element_handle outer(new html::element(html::tag::id_div));
    tool::handle<html::layout_data> data(new html::block_layout_data());
    outer->layout = data;
    tool::handle<lines_float_record> floats(new lines_float_record());
    data->floats = floats.ptr();
    view_->floats_cache = outer.ptr();
    if (!c.before.empty()) add_text(block_.ptr(), c.before);
    tool::handle<html::style> fs = text_style(html::style::display_block);
    // Value 1 floats to the left, so the flow reports it through place_left_float().
    fs->float_ = tool::value::make_int(1);
    // Line layout sizes the float: 50 px wide.
    fs->width = html::length(50000, html::length::px);
    tool::handle<lines_sized_box> f(new lines_sized_box());
    block_->append_child(f, nullptr);
    f->used_style = fs;
    f->computed_style = fs;
    f->layout = new html::block_layout_data();
    f->internal_flags |= html::flag::has_layout_object | html::flag::layout_current;
    add_text(block_.ptr(), u"bb cc");
    layout(c.width);
    // Comparing the whole list also checks that the float is placed once, even when the line it
    // occurs in is moved or finished first.
    EXPECT_EQ(floats->placed, c.placed);
    ASSERT_FALSE(flow_->lines.is_empty());
    // In the second case "aa " was in the line before the float came up, so placing the float also
    // shifts text already collected. In the third the first line is left at 0, as its float goes
    // below it.
    EXPECT_NEAR(line_edges(flow_->lines[0]).first, c.first_line_left, 0.01);
  }
}

TEST_F(TextFlowLines, IntrinsicWidthsAndLetterSpacing) {
  add_text(block_.ptr(), u"aa bbbb c\u2028dd");
  layout(1000);
  int min = 0, max = 0;
  flow_->measure_intrinsic_widths(view_.ptr(), block_.ptr(), min, max);
  // min: "bbbb"; max: the first line without its trailing separator.
  auto sum = [&](uint32_t from, uint32_t to) {
    float w = 0;
    for (uint32_t g = from; g < to; ++g) w += flow_->natural_advances[g];
    return w;
  };
  EXPECT_EQ(min, int(std::ceil(sum(3, 7))));
  EXPECT_EQ(max, int(std::ceil(sum(0, 10))));
  fresh();
  // Without wrapping there is no place to break, so the narrowest width is the whole line.
  block_style_->white_space = 1;
  add_text(block_.ptr(), u"aa bbbb");
  layout(1000);
  flow_->measure_intrinsic_widths(view_.ptr(), block_.ptr(), min, max);
  EXPECT_EQ(min, max);
  // Letter spacing goes after every cluster followed by one of the same style.
  fresh();
  block_style_->letter_spacing = html::length(2000, html::length::px);
  add_text(block_.ptr(), u"abc");
  layout(1000);
  // The spacing is added to natural_advances in place, so the sum has to be taken before the call.
  float before = flow_->natural_advances[0] + flow_->natural_advances[1] + flow_->natural_advances[2];
  flow_->apply_letter_spacing(view_.ptr(), block_.ptr());
  // Of three letters the first two are followed by another, so 2 px are added twice. The last
  // letter gets none.
  EXPECT_NEAR(flow_->natural_advances[0] + flow_->natural_advances[1] + flow_->natural_advances[2], before + 4, 0.01);
}

TEST_F(TextFlowLines, InlineBoxesSitOnTheBaselineAndTakeTheirWidth) {
  add_text(block_.ptr(), u"ab ");
  html::element* box = add_box();
  add_text(block_.ptr(), u" cd");
  layout(1000);
  ASSERT_EQ(flow_->lines.length(), 1u);
  const text_line& l = flow_->lines[0];
  ASSERT_EQ(box->border_box(view_.ptr()).height(), 40);
  // The box's bottom is on the baseline, and it makes the line taller than the text.
  EXPECT_EQ(l.baseline, 40);
  EXPECT_EQ(box->get_offset_position(view_.ptr()).y + 40, l.top + l.baseline);
  html::tflow::flow_cursor at;
  // The box counts as one character, at index 3 after "ab ". The advance of its glyph is the box's
  // width, which makes room for it in the line.
  flow_->seek(at, 3);
  EXPECT_NEAR(flow_->advances[flow_->glyph_index(at)], 30, 0.01);
  EXPECT_EQ(lines(), "ab # cd");
}

// Nothing is laid out here: the offsets follow from the styles, the fonts and the parent chain
// alone. Negative values move up, positive ones down.
TEST_F(TextFlowLines, SuperscriptsShiftBySumsOfTheirLevels) {
  tool::handle<html::style> sup = text_style(html::style::display_inline);
  sup->vertical_align = 5;
  sup->font_size = html::length(12000, html::length::px);
  tool::handle<html::style> sub = text_style(html::style::display_inline);
  sub->vertical_align = 4;
  sub->font_size = html::length(12000, html::length::px);
  html::element* outer = add_span(sup, u"");
  html::element_handle inner(new html::element(html::tag::id_div)), low(new html::element(html::tag::id_div));
  outer->append_child(inner, nullptr);
  inner->used_style = inner->computed_style = sup;
  block_->append_child(low, nullptr);
  low->used_style = low->computed_style = sub;
  auto x_height = [&](const html::style* s) {
    tool::handle<gool::font> f = view_->get_font(s);
    int a = 0, d = 0, x = 0;
    f->metrics(a, d, x, f->size);
    return x;
  };
  int small = x_height(sup.ptr()), big = x_height(block_style_.ptr());
  ASSERT_GT(small, 0);
  // Each level is shifted against its own parent's font, in whole-number arithmetic. With
  // x-heights of 6 and 9 the outer one gets 3 - 9 - 1 = -7 and the inner one, inside small text, 3
  // - 6 - 1 = -4, together -11. The subscript moves down by 3.
  int outer_shift = small / 2 - big - 1, inner_shift = small / 2 - small - 1;
  EXPECT_EQ(outer->get_vertical_align_offset(view_.ptr(), nullptr), outer_shift);
  EXPECT_EQ(inner->get_vertical_align_offset(view_.ptr(), nullptr), inner_shift + outer_shift);
  // The walk stops at the element given.
  EXPECT_EQ(inner->get_vertical_align_offset(view_.ptr(), outer), inner_shift);
  EXPECT_EQ(low->get_vertical_align_offset(view_.ptr(), nullptr), small / 2);
  EXPECT_EQ(block_->get_vertical_align_offset(view_.ptr(), nullptr), 0);
}

// Each element sits inside the one before it, so any step of analysis or layout that called itself
// per level would need 10000 nested calls.
TEST_F(TextFlowLines, DeeplyNestedInlineElementsLayOut) {
  tool::handle<html::style> s = text_style(html::style::display_inline);
  html::element* at = block_.ptr();
  for (int i = 0; i < 10000; ++i) {
    html::element_handle e(new html::element(html::tag::id_div));
    at->append_child(e, nullptr);
    e->used_style = s;
    add_text(e.ptr(), u"w ");
    at = e.ptr();
  }
  int height = layout(300);
  EXPECT_GT(flow_->lines.length(), 10u);
  // The height returned is the bottom edge of the last line.
  EXPECT_EQ(height, flow_->lines.last().top + flow_->lines.last().height);
}

}  // namespace
}  // namespace mswin::testing

namespace mswin::testing {
namespace {

// Adds helpers for bookmarks, which name a node, a character in it and the side of that character.
// The setup and layout() of the base class are used unchanged.
class TextFlowPositions : public TextFlowLines {
protected:
  // The same spot can be written in two ways: after character 0 and before character 1 lie between
  // the same letters but are different bookmarks. The tests tell them apart.
  html::bookmark at(html::node* n, int32_t pos, bool after) {
    html::bookmark b;
    b.target = n;
    b.pos = pos;
    b.after = after;
    return b;
  }
  // Gives "3a" for after character 3 and "3b" for before it. The node is left out, so tests that
  // care about it compare the target themselves.
  static std::string text_of(const html::bookmark& b) {
    if (!b.is_valid()) return "none";
    return std::to_string(b.pos) + (b.after ? "a" : "b");
  }
};

TEST_F(TextFlowPositions, PointsMapToCaretPositionsAndBack) {
  add_text(block_.ptr(), u"abc def");
  layout(1000);
  html::node* t = block_->get_child_nodes_slice()[0].ptr();
  // The width of "a" also serves as an estimate for "b", which starts at that x. A quarter and
  // three quarters of it are far enough from the middle of "b" for the estimate to do.
  float a = flow_->advances[0];
  int mid = flow_->lines[0].top + flow_->lines[0].height / 2;
  struct point_case {
    const char* name;
    float x;
    const char* position;
  } cases[] = {
      {"left half of b", a + a * 0.25f, "1b"},
      {"right half of b", a + a * 0.75f, "1a"},
      {"left of the text", -20, "0b"},
      {"right of the text", 900, "6a"},
  };
  // Points outside the line are not refused: they go to its nearer end, so -20 answers before the
  // first character and 900 after the last.
  for (auto& c : cases) EXPECT_EQ(text_of(flow_->position_at_point(view_.ptr(), block_.ptr(), {int(c.x), mid})), c.position) << c.name;
  // Each caret box maps back to its position.
  for (int32_t i = 0; i < 7; ++i) {
    html::text_position tp;
    ASSERT_TRUE(flow_->get_text_position(view_.ptr(), block_.ptr(), at(t, i, false), tp));
    EXPECT_EQ(tp.line, 0);
    EXPECT_LT(tp.caret_box.top, tp.caret_box.bottom);
    // One pixel to the right of the caret lies in the left half of the character, so the answer
    // must be "before" the same character.
    html::bookmark back = flow_->position_at_point(view_.ptr(), block_.ptr(), {tp.caret_box.left + 1, mid});
    EXPECT_EQ(text_of(back), std::to_string(i) + "b") << i;
  }
}

TEST_F(TextFlowPositions, RightToLeftTextHitsFromItsRightEdge) {
  block_style_->direction = 1;
  add_text(block_.ptr(), u"\u05D0\u05D1\u05D2");
  layout(300);
  int mid = flow_->lines[0].height / 2;
  // The first letter is rightmost: its right half is before it, its left half after it.
  float a = flow_->advances[0];
  // The line ends at 300, so the first letter covers 300 - a to 300. A point a quarter of its
  // width from the right edge is in the half where reading starts.
  EXPECT_EQ(text_of(flow_->position_at_point(view_.ptr(), block_.ptr(), {int(300 - a * 0.25f), mid})), "0b");
  EXPECT_EQ(text_of(flow_->position_at_point(view_.ptr(), block_.ptr(), {int(300 - a * 0.75f), mid})), "0a");
}

TEST_F(TextFlowPositions, CaretMovesByCharacterLineAndParagraph) {
  // The block needs a parent so that the caret has somewhere to go when it leaves the text.
  html::element_handle holder(new html::element(html::tag::id_div));
  holder->append_child(block_, nullptr);
  block_->used_style = block_style_;
  // Pre-wrap keeps the line ends and the space at the wrap, so positions match the string: the
  // space is 5, the first line end 8, the last 11.
  block_style_->white_space = 3;
  add_text(block_.ptr(), u"aa bb cc\ndd\n");
  layout(60);
  html::node* t = block_->get_child_nodes_slice()[0].ptr();
  ASSERT_EQ(lines(), "aa bb |cc/|dd/");
  struct move_case {
    const char* name;
    int32_t pos;
    bool after;
    // The move's number, as the case names show: 0 left, 1 right, 2 next and 3 previous character,
    // 8 line start, 9 line end, 10 first and 11 last position.
    int kind;
    const char* result;
  } cases[] = {
      {"next character from before", 0, false, 2, "0a"},
      {"next character from after", 0, true, 2, "2b"},
      {"previous character", 4, false, 3, "3b"},
      {"previous character from the end", 10, true, 3, "10b"},
      {"line end after a wrapped space", 1, false, 9, "5a"},
      {"line end before a line end", 6, false, 9, "8b"},
      {"line start", 7, false, 8, "6b"},
      {"first position", 7, false, 10, "0b"},
      {"last position before the final line end", 0, false, 11, "10a"},
      {"right", 3, false, 1, "3a"},
      {"left", 3, false, 0, "2b"},
  };
  for (auto& c : cases) {
    html::bookmark b = at(t, c.pos, c.after);
    // The bookmark is changed in place. From after 0 a step to the next character passes character
    // 1 and gives "2b", while from before 0 it passes character 0 itself and gives "0a".
    EXPECT_TRUE(flow_->move_caret(view_.ptr(), block_.ptr(), b, c.kind, nullptr)) << c.name;
    EXPECT_EQ(b.target.ptr(), t) << c.name;
    EXPECT_EQ(text_of(b), c.result) << c.name;
  }
  // Moving on character by character passes every character once and then leaves the block.
  html::bookmark b = at(t, 0, false);
  tool::array<char16_t> passed;
  int steps = 0;
  // The limit ends the loop if a move ever leaves the bookmark where it was.
  while (b.target.ptr() == t && steps < 100) {
    flow_->move_caret(view_.ptr(), block_.ptr(), b, 2, &passed);
    ++steps;
  }
  // The final line end is not among the characters passed: after the second "d" the next step
  // leaves the block for its parent.
  EXPECT_EQ(std::u16string(passed.data(), passed.length()), u"aa bb cc\ndd");
  EXPECT_EQ(b.target.ptr(), holder.ptr());
  EXPECT_TRUE(b.after);
}


TEST_F(TextFlowPositions, PointsOverAnInlineBoxAndItsTextFindTheirNodes) {
  add_text(block_.ptr(), u"ab ");
  html::element* box = add_box();
  add_text(block_.ptr(), u" cd");
  layout(1000);
  html::node* first = block_->get_child_nodes_slice()[0].ptr();
  int left = box->get_offset_position(view_.ptr()).x, base = flow_->lines[0].baseline;
  // Over the box: the box; over the text: its node; beside the line: nothing.
  EXPECT_EQ(flow_->element_at_point(view_.ptr(), {left + 5, base - 5}), box);
  EXPECT_EQ(flow_->element_at_point(view_.ptr(), {1, base - 2}), first);
  EXPECT_EQ(flow_->element_at_point(view_.ptr(), {900, base - 2}), nullptr);
  EXPECT_EQ(flow_->element_at_point(view_.ptr(), {1, 500}), nullptr);
  // The counter must be back at 0 after each search, including those that found nothing.
  EXPECT_EQ(flow_->hit_test_busy, 0);
  // The box's left half is before it, its right half after it.
  html::bookmark b = flow_->position_at_point(view_.ptr(), block_.ptr(), {left + 5, base - 5});
  EXPECT_EQ(b.target.ptr(), box);
  EXPECT_FALSE(b.after);
  // The box is 30 wide, so 25 lies in its right half and 5 in its left.
  b = flow_->position_at_point(view_.ptr(), block_.ptr(), {left + 25, base - 5});
  EXPECT_EQ(b.target.ptr(), box);
  EXPECT_TRUE(b.after);
}

TEST_F(TextFlowPositions, LinesListTheirCharactersInVisualOrder) {
  add_text(block_.ptr(), u"ab \u05D0\u05D1");
  layout(1000);
  html::node* t = block_->get_child_nodes_slice()[0].ptr();
  tool::array<uint32_t> chars;
  ASSERT_TRUE(flow_->visual_chars_of_line(0, chars));
  // The bit marks characters of right-to-left runs, whose left edge is the side after them.
  const uint32_t a = text_flow::visual_after_bit;
  // From the left come "a", "b" and the space, then the Hebrew letters in reverse: character 4
  // before character 3.
  EXPECT_EQ(std::vector<uint32_t>(chars.begin(), chars.end()), (std::vector<uint32_t>{0, 1, 2, 4 | a, 3 | a}));
  EXPECT_FALSE(flow_->visual_chars_of_line(1, chars));
  // The line's visual ends: before "a", and left of the first Hebrew letter, which is before it.
  EXPECT_EQ(text_of(flow_->line_first_position(0)), "0b");
  EXPECT_EQ(text_of(flow_->line_last_position(view_.ptr(), block_.ptr(), 0)), "3b");
  // Stepping left from after "b" and right from after "a" in the Latin run.
  html::bookmark b = at(t, 1, true);
  // A step crosses one character, so from after "b" it reaches the position before the same "b",
  // and the step right goes back over it.
  ASSERT_TRUE(flow_->step_left(block_.ptr(), b));
  EXPECT_EQ(text_of(b), "1b");
  ASSERT_TRUE(flow_->step_right(block_.ptr(), b));
  EXPECT_EQ(text_of(b), "1a");
  // In the Hebrew run, left goes on in text order.
  b = at(t, 3, false);
  // Before character 3 is its right edge. Going left crosses that letter and ends after it, so the
  // side changes the opposite way from the Latin run.
  ASSERT_TRUE(flow_->step_left(block_.ptr(), b));
  EXPECT_EQ(text_of(b), "3a");
  // An unknown position steps in from the line's visual end.
  html::node_handle other(new html::text(tool::wchars(u"x", 1)));
  b = at(other.ptr(), 0, false);
  ASSERT_TRUE(flow_->step_right(block_.ptr(), b));
  EXPECT_EQ(text_of(b), "0b");
}

TEST_F(TextFlowPositions, SelectionsCoverTheGlyphsOfTheirPartOfTheBlock) {
  html::element_handle holder(new html::element(html::tag::id_div));
  // Whether a selection covers the block is decided by document order, which the paragraphs on
  // both sides provide. Only the middle one is laid out.
  html::element_handle before(new html::element(html::tag::id_p)), after(new html::element(html::tag::id_p));
  holder->append_child(before, nullptr);
  holder->append_child(block_, nullptr);
  holder->append_child(after, nullptr);
  add_text(before.ptr(), u"xx");
  add_text(after.ptr(), u"yy");
  add_text(block_.ptr(), u"abcdef");
  layout(1000);
  html::node* t = block_->get_child_nodes_slice()[0].ptr();
  html::node* x = before->get_child_nodes_slice()[0].ptr();
  html::node* y = after->get_child_nodes_slice()[0].ptr();
  struct selection_case {
    const char* name;
    html::bookmark a, b;
    // When covered is true, first and end give the glyph range with end left out. Equal ends count
    // as covered with an empty range, 2 to 2, and an end after character 3 is the same as one
    // before 4.
    bool covered;
    uint32_t first, end;
  } cases[] = {
      {"inside", at(t, 1, false), at(t, 4, false), true, 1, 4},
      {"ends in either order", at(t, 4, false), at(t, 1, false), true, 1, 4},
      {"an end after a character", at(t, 1, false), at(t, 3, true), true, 1, 4},
      {"equal ends", at(t, 2, false), at(t, 2, false), true, 2, 2},
      {"on into a later block", at(t, 2, false), at(y, 1, false), true, 2, 6},
      {"from an earlier block", at(x, 1, false), at(t, 3, false), true, 0, 3},
      {"around the block", at(x, 0, false), at(y, 1, false), true, 0, 6},
      {"both before the block", at(x, 0, false), at(x, 1, false), false, 0, 0},
      {"a detached end", at(t, 1, false), html::bookmark(), false, 0, 0},
  };
  for (const selection_case& c : cases) {
    // No case expects 99, so a result that was never written shows up as a mismatch.
    uint32_t first = 99, end = 99;
    EXPECT_EQ(flow_->selection_glyph_range(view_.ptr(), block_.ptr(), c.a, c.b, first, end), c.covered) << c.name;
    // The range is checked only when the block is covered, so callers should not read it
    // otherwise.
    if (!c.covered) continue;
    EXPECT_EQ(first, c.first) << c.name;
    EXPECT_EQ(end, c.end) << c.name;
  }
}
}  // namespace
}  // namespace mswin::testing
