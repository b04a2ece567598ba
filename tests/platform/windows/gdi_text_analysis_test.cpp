// The GDI+ back end's text analysis through Uniscribe, beside the Direct2D one on the same
// paragraphs: runs, scripts, levels, break conditions, glyphs and advances, fallback fonts,
// right-to-left runs in text order, runs past the glyph estimate, and outsized input.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "html/layout/text_flow.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/flow_agreement.h"
#include "platform/windows/gdi/application.h"
#include "platform/windows/gdi/text_analysis.h"
#include "platform/windows/gdi_stand_in_fonts.h"
#include "platform/windows/paragraph_fixture.h"

namespace mswin::testing {
namespace {

using html::tflow::text_flow;
using html::tflow::text_run;
namespace char_flag = html::tflow::char_flag;

class GdiTextAnalysis : public ParagraphFixture {
protected:
  void SetUp() override {
    ParagraphFixture::SetUp();
    fresh_paragraph(html::style::unset);
  }

  // The paragraph analysed by the back end's application, made afresh.
  tool::handle<text_flow> analyze(bool gdi_plus) {
    reset();
    winapi_testing::set_command_line(gdi_plus ? u"velko.exe trovex-gfx=gdi" : u"velko.exe");
    application* app = application::instance();
    EXPECT_EQ(dynamic_cast<gdi::application*>(app) != nullptr, gdi_plus);
    tool::handle<text_flow> flow(new text_flow());
    auto nodes = block_->get_child_nodes_slice();
    bool done = gdi_plus ? gdi::analyze_text_flow(view_.ptr(), block_.ptr(), *flow, nodes)
                         : d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow, nodes);
    EXPECT_TRUE(done);
    return flow;
  }

  static std::string runs(const text_flow& flow) { return run_lines(flow); }

  // Per unit, the conditions before and after ('.' neutral, '/' can, '-' may not, '!' must)
  // and 'w' for white space.
  static std::string breaks(const text_flow& flow) {
    std::string out;
    for (uint8_t f : flow.char_flags) {
      out += "./-!"[char_flag::before(f)];
      out += "./-!"[char_flag::after(f)];
      out += (f & char_flag::white_space) ? "w " : " ";
    }
    return out;
  }

  // Where a line may or must end after each unit, as line layout reads the flags.
  static std::string line_ends(const text_flow& flow) {
    std::string out;
    const size_t n = flow.char_flags.length();
    for (size_t i = 0; i < n; ++i) {
      uint8_t after = char_flag::after(flow.char_flags[i]);
      if (after == char_flag::neutral && i + 1 < n) after = char_flag::before(flow.char_flags[i + 1]);
      out += after == char_flag::must_break ? '!' : after == char_flag::can_break ? '/' : '-';
    }
    return out;
  }
};

TEST_F(GdiTextAnalysis, ParagraphsGiveRunsAndBreakConditions) {
  struct paragraph_case {
    const char* name;
    const char16_t* text;
    int32_t direction;
    int32_t white_space;
    const char* runs;
    const char* breaks;
  };
  const paragraph_case cases[] = {
      // The line feed is an item of its own, shown as nothing.
      {"line feed breaks", u"a\nb", html::style::unset, 2,
       "[0,1) L0 DejaVu Sans g1\n[1,2) L0 DejaVu Sans g1 nv\n[2,3) L0 DejaVu Sans g1\n", "-- -! !/ "},
      {"space offers a break", u"aa bb", html::style::unset, html::style::unset, "[0,5) L0 DejaVu Sans g5\n",
       "-- -- -/w /- -/ "},
      // Glyphs in text order: the lam-alef pair is one ligature.
      {"arabic", u"\u0633\u0644\u0627\u0645", 1, html::style::unset, "[0,4) L1 DejaVu Sans g3\n", "-- -- -- -/ "},
      // to the family the script's list names first, which a stand-in installed below gives
      {"han falls back", u"ab \u6C49\u5B57", html::style::unset, html::style::unset,
       "[0,3) L0 DejaVu Sans g3\n[3,5) L0 Microsoft YaHei g2\n", nullptr},
      {"soft hyphen", u"ab\u00ADcd", html::style::unset, html::style::unset, "[0,5) L0 DejaVu Sans g5\n", nullptr},
  };
  // Memory fonts last for the process, so the case does not depend on what another test installed.
  ASSERT_TRUE(add_memory_font(renamed_font(droid_fallback, u"Microsoft YaHei"), u"Microsoft YaHei"));
  for (const paragraph_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(c.direction);
    block_->used_style->white_space = c.white_space;
    add_text(block_.ptr(), c.text);
    tool::handle<text_flow> flow = analyze(true);
    EXPECT_EQ(runs(*flow), c.runs);
    if (c.breaks) { EXPECT_EQ(breaks(*flow), c.breaks); }
    expect_consistent_glyphs(*flow);
    for (size_t i = 0; i < flow->char_flags.length(); ++i)
      EXPECT_EQ((flow->char_flags[i] & char_flag::soft_hyphen) != 0, flow->text[i] == 0xAD) << i;
  }
}

TEST_F(GdiTextAnalysis, BlankParagraphIsOneZeroWidthSpace) {
  add_text(block_.ptr(), u"  \n ");
  tool::handle<text_flow> flow = analyze(true);
  EXPECT_EQ(std::u16string(flow->text.data(), flow->text.length()), u"\u200B");
  EXPECT_EQ(runs(*flow), "[0,1) L0 DejaVu Sans g1\n");
}

TEST_F(GdiTextAnalysis, NowrapSpanOffersBreaksOnlyAtItsEdges) {
  add_text(block_.ptr(), u"aa ");
  add_span(make_style(html::style::display_inline, 1, html::style::unset), u"cc dd");
  add_text(block_.ptr(), u" gg");
  tool::handle<text_flow> flow = analyze(true);
  EXPECT_EQ(line_ends(*flow), "--/-----/-/");
}

// A run needing more glyphs than one and a half per unit is shaped again with room for them.
TEST_F(GdiTextAnalysis, RunPastTheGlyphEstimateKeepsItsGlyphs) {
  std::u16string marks = u"a" + std::u16string(100, u'\u0344');
  add_text(block_.ptr(), tool::wchars(marks.data(), marks.size()));
  add_text(block_.ptr(), u" \u05E9\u05DC");
  tool::handle<text_flow> d2d_flow = analyze(false);
  tool::handle<text_flow> flow = analyze(true);
  ASSERT_GE(flow->runs.length(), 2u);
  EXPECT_GT(flow->runs[0].glyph_count, int32_t(marks.size() * 3 / 2 + 16));
  EXPECT_EQ(flow->runs[0].glyph_count, d2d_flow->runs[0].glyph_count);
  EXPECT_EQ(flow->runs.last().glyph_count, 2);
  expect_consistent_glyphs(*flow);
}

TEST_F(GdiTextAnalysis, OutsizedAndBrokenTextInBoundedTime) {
  struct outsized_case {
    const char* name;
    std::u16string text;
  };
  std::u16string paragraph;
  while (paragraph.size() < 512 * 1024) paragraph += u"lorem ipsum dolor sit amet \u0633\u0644\u0627\u0645 ";
  paragraph += u"end";
  const outsized_case cases[] = {
      {"lone surrogates", u"a\xD800" u"b\xDC00\xDC00"},
      {"100,000-glyph run", std::u16string(100000, u'x')},
      {"1 MB paragraph", paragraph},
  };
  for (const outsized_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(html::style::unset);
    add_text(block_.ptr(), tool::wchars(c.text.data(), c.text.size()));
    auto begun = std::chrono::steady_clock::now();
    tool::handle<text_flow> flow = analyze(true);
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(8));
    EXPECT_EQ(flow->text.length(), c.text.size());
    expect_consistent_glyphs(*flow);
    // No text vanishes: every run has glyphs.
    for (const text_run& r : flow->runs) EXPECT_GT(r.glyph_count, 0) << r.start;
  }
}

// Paragraphs as the painting pages have them, analysed by both back ends.
TEST_F(GdiTextAnalysis, FlowsAgreeWithDirect2D) {
  struct agreement_case {
    const char* name;
    const char16_t* text;
    int32_t direction;
  };
  const agreement_case cases[] = {
      {"plain", u"The quick brown fox jumps over the lazy dog.", html::style::unset},
      {"punctuation and digits", u"Item 12, (see p. 3) \u2014 done; 4.5% off!", html::style::unset},
      {"lam-alef", u"\u0633\u0644\u0627\u0645 \u0644\u0627", 1},
      {"hebrew in latin", u"ab \u05E9\u05DC\u05D5\u05DD cd", html::style::unset},
      {"han", u"ab \u6C49\u5B57 cd", html::style::unset},
      {"accents", u"na\u00EFve caf\u00E9 e\u0301", html::style::unset},
      {"soft hyphen", u"hy\u00ADphen", html::style::unset},
      {"no-break spaces and a run of spaces", u"Chapter\u00A02.\u00A0Debian  package\u202Fmanagement", html::style::unset},
  };
  for (const agreement_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(c.direction);
    add_text(block_.ptr(), c.text);
    tool::handle<text_flow> d2d_flow = analyze(false);
    tool::handle<text_flow> flow = analyze(true);
    expect_flows_agree(flow_analysis::of(*flow), flow_analysis::of(*d2d_flow));
  }
}

}  // namespace
}  // namespace mswin::testing
