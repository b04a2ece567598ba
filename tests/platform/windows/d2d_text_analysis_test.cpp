// The Direct2D back end's text analysis of paragraphs built from elements with set styles: runs
// with their bidi levels and fonts, break conditions, glyphs and placements, under the suite's
// font configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "html/dom/element.h"
#include "html/dom/text.h"
#include "html/layout/text_flow.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"
#include "html/style/style.h"
#include "html/view/view.h"
#include "platform/windows/d2d/application.h"
#include "platform/windows/d2d/text_analysis.h"
#include "platform/windows/d2d/text_prefetch.h"
#include "platform/windows/d2d/text_worker.h"
#include "platform/windows/paragraph_fixture.h"
#include "support/thread_count.h"

namespace mswin::testing {
namespace {

using html::tflow::text_flow;
using html::tflow::text_run;

class Direct2DTextAnalysis : public ParagraphFixture {
protected:
  void SetUp() override {
    ParagraphFixture::SetUp();
    fresh_paragraph(html::style::unset);
  }

  void fresh_paragraph(int32_t direction) {
    ParagraphFixture::fresh_paragraph(direction);
    flow_ = new text_flow();
  }

  bool analyze() { return d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow_, block_->get_child_nodes_slice()); }

  std::string runs() const { return run_lines(*flow_); }

  // The break condition after each unit: '.' neutral, '/' can, '-' may not, '!' must.
  std::string breaks_after() const {
    std::string out;
    for (uint8_t f : flow_->char_flags) out += "./-!"[html::tflow::char_flag::after(f)];
    return out;
  }

  void expect_consistent_glyphs() const { ParagraphFixture::expect_consistent_glyphs(*flow_); }

  tool::handle<text_flow> flow_;
};

TEST_F(Direct2DTextAnalysis, ParagraphsItemizeIntoRunsWithLevelsAndFallbackFonts) {
  struct paragraph_case {
    const char* name;
    const char16_t* text;
    int32_t direction;
    const char* runs;
  };
  const paragraph_case cases[] = {
      {"latin", u"Hello, world", html::style::unset, "[0,12) L0 DejaVu Sans g12\n"},
      {"arabic in latin", u"ab \u0633\u0644\u0627\u0645 cd", html::style::unset,
       // The space after the Arabic word keeps its script, apart from the Latin after it; the
       // lam-alef pair is one ligature.
       "[0,3) L0 DejaVu Sans g3\n[3,7) L1 DejaVu Sans g3\n[7,8) L0 DejaVu Sans g1\n[8,10) L0 DejaVu Sans g2\n"},
      {"hebrew paragraph", u"\u05E9\u05DC\u05D5\u05DD ab", 1,
       "[0,5) L1 DejaVu Sans g5\n[5,7) L2 DejaVu Sans g2\n"},
      {"han", u"ab \u6C49\u5B57 cd", html::style::unset,
       "[0,3) L0 DejaVu Sans g3\n[3,5) L0 Droid Sans Fallback g2\n[5,6) L0 DejaVu Sans g1\n[6,8) L0 DejaVu Sans g2\n"},
      // The colour face has no joined man and woman (three glyphs) but a toned thumb (one).
      {"emoji with joiner and skin tone", u"a \U0001F468\u200D\U0001F469 \U0001F44D\U0001F3FD b", html::style::unset,
       "[0,2) L0 DejaVu Sans g2\n[2,7) L0 Noto Color Emoji g3\n[7,8) L0 DejaVu Sans g1\n[8,12) L0 Noto Color Emoji g1\n"
       "[12,14) L0 DejaVu Sans g2\n"},
  };
  for (const paragraph_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(c.direction);
    add_text(block_.ptr(), c.text);
    ASSERT_TRUE(analyze());
    EXPECT_EQ(runs(), c.runs);
    expect_consistent_glyphs();
  }
}

TEST_F(Direct2DTextAnalysis, NowrapSpanOffersBreaksOnlyAtItsEdgesAndKeepsMandatoryOnes) {
  add_text(block_.ptr(), u"aa bb ");
  add_span(make_style(html::style::display_inline, 1, html::style::unset), u"cc dd\u2028ee ff");
  add_text(block_.ptr(), u" gg");
  ASSERT_TRUE(analyze());
  EXPECT_EQ(std::u16string(flow_->text.data(), flow_->text.length()), u"aa bb cc dd\u2028ee ff gg");
  // Inside the span only the line separator breaks; after its last letter the condition stays
  // as found.
  EXPECT_EQ(breaks_after(), "--/--/-----!-----/-/");
}

TEST_F(Direct2DTextAnalysis, SpecialParagraphs) {
  struct special_case {
    const char* name;
    const char16_t* text;
    const char* runs;
  };
  const special_case cases[] = {
      // An empty line still gets one shaped character.
      {"blank paragraph", u"  \n ", "[0,1) L0 DejaVu Sans g1\n"},
      {"lone surrogates", u"a\xD800" u"b\xDC00",
       "[0,1) L0 DejaVu Sans g1\n[1,2) L0 DejaVu Sans g1\n[2,3) L0 DejaVu Sans g1\n[3,4) L0 DejaVu Sans g1\n"},
      {"controls", u"a\x01\x02" u"b", "[0,1) L0 DejaVu Sans g1\n[1,3) L0 DejaVu Sans g2 nv\n[3,4) L0 DejaVu Sans g1\n"},
      {"no font has it", u"a\U0010FFFD", "[0,1) L0 DejaVu Sans g1\n[1,3) L0 DejaVu Sans g1\n"},
  };
  for (const special_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(html::style::unset);
    add_text(block_.ptr(), c.text);
    ASSERT_TRUE(analyze());
    EXPECT_EQ(runs(), c.runs);
    expect_consistent_glyphs();
  }
}

TEST_F(Direct2DTextAnalysis, LoneSurrogateIsOneClusterShownAsTheReplacementCharacter) {
  add_text(block_.ptr(), u"\xD800");
  ASSERT_TRUE(analyze());
  ASSERT_EQ(flow_->glyph_data.length(), 1u);
  tool::handle<gool::font> f = view_->get_font(block_->get_style(view_.ptr()));
  EXPECT_EQ(flow_->glyph_data[0], f->glyph_index(0xFFFD));
  EXPECT_NE(flow_->glyph_data[0], 0);
}

TEST_F(Direct2DTextAnalysis, ControlsTakeNoWidthAndMissingCharactersShowTheMissingGlyph) {
  add_text(block_.ptr(), u"\x01\U0010FFFD");
  ASSERT_TRUE(analyze());
  ASSERT_EQ(flow_->runs.length(), 2u);
  const text_run& control = flow_->runs[0];
  const text_run& missing = flow_->runs[1];
  EXPECT_EQ(flow_->advances[control.first_glyph], 0.0f);
  ASSERT_EQ(missing.glyph_count, 1);
  EXPECT_EQ(flow_->glyph_data[missing.first_glyph], 0);
  EXPECT_GT(flow_->advances[missing.first_glyph], 0.0f);
}

TEST_F(Direct2DTextAnalysis, InlineBlockIsOnePlaceholderGlyph) {
  add_text(block_.ptr(), u"a ");
  add_span(make_style(html::style::display_inline_block, html::style::unset, html::style::unset), {});
  add_text(block_.ptr(), u" b");
  ASSERT_TRUE(analyze());
  EXPECT_EQ(std::u16string(flow_->text.data(), flow_->text.length()), std::u16string(u"a \0 b", 5));
  auto is_box = [](const text_run& r) { return r.node && r.node->is_element(); };
  ASSERT_EQ(std::count_if(flow_->runs.begin(), flow_->runs.end(), is_box), 1);
  const text_run& box = *std::find_if(flow_->runs.begin(), flow_->runs.end(), is_box);
  EXPECT_EQ(box.start, 2u);
  EXPECT_EQ(box.length, 1u);
  EXPECT_EQ(box.glyph_count, 1);
  EXPECT_EQ(flow_->glyph_data[box.first_glyph], 0);
  expect_consistent_glyphs();
}

// Each run reads the language of its element: its own, else its parent's, however inline
// elements and inline blocks follow each other.
TEST_F(Direct2DTextAnalysis, RunsReadTheLanguageOfTheirElement) {
  html::view* v = view_.ptr();
  auto style_of = [](int32_t display) { return make_style(display, html::style::unset, html::style::unset); };
  // Setting the attribute drops the style the test gave.
  auto with_lang = [v](html::element* e, const char16_t* lang) {
    tool::handle<html::style> own = e->used_style;
    e->set_attribute(html::attribute::id_lang, tool::ustring(lang), v);
    e->used_style = own;
    return e;
  };
  with_lang(block_.ptr(), u"en");
  add_text(block_.ptr(), u"aa ");
  html::element* french = with_lang(add_span(style_of(html::style::display_inline), u"bb "), u"FR");
  html::element_handle inner(new html::element(html::tag::id_div));
  french->append_child(inner, nullptr);
  inner->used_style = style_of(html::style::display_inline);
  add_text(inner.ptr(), u"cc");
  add_text(block_.ptr(), u" dd ");
  add_span(style_of(html::style::display_inline_block), u"ee");
  add_span(style_of(html::style::display_inline_block), u"ff");
  with_lang(add_span(style_of(html::style::display_inline), u"gg"), u"");
  with_lang(add_span(style_of(html::style::display_inline_block), u"hh"), u"de");
  add_span(style_of(html::style::display_inline_block), u"ii");
  tool::handle<d2d::text_analysis> record(new d2d::text_analysis(v, block_.ptr()));
  record->gather(block_->get_child_nodes_slice());
  std::vector<std::string> locales;
  for (const text_run& r : record->runs) {
    UINT32 length = 0;
    const WCHAR* locale = nullptr;
    ASSERT_EQ(record->GetLocaleName(r.start, &length, &locale), S_OK);
    locales.push_back(paragraph_ascii(tool::wchars(record->text + r.start, r.length)) + ":" +
                      (locale ? paragraph_ascii(tool::wchars(locale, std::char_traits<char16_t>::length(locale))) : "-"));
  }
  EXPECT_EQ(locales, (std::vector<std::string>{"aa :en", "bb :fr", "cc:fr", " dd:en", " :en", "?:en", "?:en", "gg:en",
                                               "?:de", "?:en"}));
}

TEST_F(Direct2DTextAnalysis, LongParagraphsSplitRunsAtBreaksElseAtClusters) {
  struct long_case {
    const char* name;
    std::u16string text;
  };
  std::u16string words;
  while (words.size() < 100000) words += u"word ";
  const long_case cases[] = {
      {"one long word", std::u16string(100000, u'x')},
      {"words", words},
      {"accented letters", [] {
         std::u16string s;
         while (s.size() < 100000) s += u"e\u0301";
         return s;
       }()},
  };
  for (const long_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(html::style::unset);
    add_text(block_.ptr(), tool::wchars(c.text.data(), c.text.size()));
    ASSERT_TRUE(analyze());
    ASSERT_GT(flow_->runs.length(), 3u);
    for (const text_run& r : flow_->runs) {
      EXPECT_LE(r.length, d2d::text_analysis::max_run_glyphs / 2);
      if (r.start == 0) continue;
      uint16_t c_before = flow_->text[r.start - 1];
      if (c.name == std::string("words")) {
        EXPECT_EQ(c_before, u' ');
      }
      if (c.name == std::string("accented letters")) {
        EXPECT_EQ(flow_->text[r.start], u'e');
      }
    }
    expect_consistent_glyphs();
  }
}

TEST_F(Direct2DTextAnalysis, RightToLeftRunsAreShapedRightToLeft) {
  fresh_paragraph(1);
  add_text(block_.ptr(), u"\u05D0\u05D1\u05D2");
  ASSERT_TRUE(analyze());
  ASSERT_EQ(flow_->runs.length(), 1u);
  EXPECT_EQ(flow_->runs[0].level(), 1);
  // Logical order: the first character's glyph comes first.
  tool::handle<gool::font> f = view_->get_font(block_->get_style(view_.ptr()));
  EXPECT_EQ(flow_->glyph_data[0], f->glyph_index(0x5D0));
}

TEST_F(Direct2DTextAnalysis, LigatureSettingsAndRenderingModeReachShapingAndPlacements) {
  struct feature_case {
    const char* name;
    int32_t ligatures, rendering_mode;
    size_t glyphs;
    bool whole_pixels;
  };
  const feature_case cases[] = {
      {"ligatures as the font has them", html::style::unset, html::style::unset, 2, false},
      {"no ligatures", 255, html::style::unset, 3, false},
      {"no common ligatures", 1, html::style::unset, 3, false},
      {"classic rendering", html::style::unset, 1, 2, true},
  };
  for (const feature_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_paragraph(html::style::unset);
    block_->used_style->font_variant_ligatures = c.ligatures;
    block_->used_style->font_rendering_mode = c.rendering_mode;
    add_text(block_.ptr(), u"fi.");
    ASSERT_TRUE(analyze());
    EXPECT_EQ(flow_->glyph_data.length(), c.glyphs);
    bool whole = true;
    for (float a : flow_->advances) whole = whole && a == float(int(a));
    EXPECT_EQ(whole, c.whole_pixels);
  }
}

// Texts seen again take their glyphs and break conditions from the thread's stores: every
// sighting gives what the first analysis gave, and a run differing only in its direction,
// features or placement mode is shaped for itself. The rounds interleave the cases, so a key
// that left one out would hand a case another's glyphs.
TEST_F(Direct2DTextAnalysis, TextsAnalyzedAgainGiveTheResultsOfTheFirstAnalysis) {
  struct repeat_case {
    const char* name;
    const char16_t* text;
    int32_t direction, ligatures, rendering_mode;
  };
  const repeat_case cases[] = {
      {"latin with ligatures", u"office fit.", html::style::unset, html::style::unset, html::style::unset},
      {"latin without ligatures", u"office fit.", html::style::unset, 255, html::style::unset},
      {"latin in classic rendering", u"office fit.", html::style::unset, html::style::unset, 1},
      {"latin in a right-to-left paragraph", u"office fit.", 1, html::style::unset, html::style::unset},
      {"arabic", u"\u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645", html::style::unset, html::style::unset,
       html::style::unset},
      {"breaks after hyphens and spaces", u"well-known 1-2 (a) b\u00ADc", html::style::unset, html::style::unset,
       html::style::unset},
  };
  struct shaped {
    std::vector<uint16_t> glyphs, clusters;
    std::vector<float> advances, offsets;
    std::string breaks;
    bool operator==(const shaped&) const = default;
  };
  std::vector<shaped> first;
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const repeat_case& c = cases[i];
      SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
      fresh_paragraph(c.direction);
      block_->used_style->font_variant_ligatures = c.ligatures;
      block_->used_style->font_rendering_mode = c.rendering_mode;
      add_text(block_.ptr(), c.text);
      ASSERT_TRUE(analyze());
      expect_consistent_glyphs();
      shaped now{{flow_->glyph_data.begin(), flow_->glyph_data.end()},
                 {flow_->cluster_map.begin(), flow_->cluster_map.end()},
                 {flow_->natural_advances.begin(), flow_->natural_advances.end()},
                 {},
                 breaks_after()};
      for (const html::tflow::glyph_offset& o : flow_->glyph_offsets) {
        now.offsets.push_back(o.advance_offset);
        now.offsets.push_back(o.ascender_offset);
      }
      if (round == 0) first.push_back(now);
      else EXPECT_TRUE(now == first[i]);
    }
  }
  // The settings that matter gave different glyphs to begin with.
  EXPECT_NE(first[0].glyphs, first[1].glyphs);
  EXPECT_NE(first[0].advances, first[2].advances);
  // The hyphen before a digit, the parenthesis and the letter before the soft hyphen hold.
  EXPECT_EQ(first[5].breaks, "----/-----/---/---/-//");
}

// Everything a flow holds after its analysis, for comparing two analyses of one paragraph.
struct analysed_flow {
  std::u16string text;
  std::vector<std::string> runs;
  std::vector<uint8_t> flags;
  std::vector<uint16_t> clusters, glyphs;
  std::vector<float> advances, natural, offsets;
  bool operator==(const analysed_flow&) const = default;

  explicit analysed_flow(const text_flow& f)
      : text(f.text.begin(), f.text.end()), flags(f.char_flags.begin(), f.char_flags.end()),
        clusters(f.cluster_map.begin(), f.cluster_map.end()), glyphs(f.glyph_data.begin(), f.glyph_data.end()),
        advances(f.advances.begin(), f.advances.end()), natural(f.natural_advances.begin(), f.natural_advances.end()) {
    for (const text_run& r : f.runs)
      runs.push_back(std::to_string(r.start) + "+" + std::to_string(r.length) + " a" + std::to_string(r.analysis) +
                     " g" + std::to_string(r.first_glyph) + "+" + std::to_string(r.glyph_count) + " o" +
                     std::to_string(r.node_offset) + " n" + std::to_string(reinterpret_cast<uintptr_t>(r.node.ptr())) +
                     " f" + std::to_string(reinterpret_cast<uintptr_t>(r.font.ptr())) + " x" + std::to_string(r.next));
    for (const html::tflow::glyph_offset& o : f.glyph_offsets) {
      offsets.push_back(o.advance_offset);
      offsets.push_back(o.ascender_offset);
    }
  }
};

// Paragraphs of every kind the analysis treats apart, each built under a root by its case.
class Direct2DTextWorker : public Direct2DTextAnalysis {
protected:
  struct paragraph_case {
    const char* name;
    void (*build)(Direct2DTextWorker& t);
    // A character of it lacks a glyph in its font: the worker leaves it to the main thread.
    bool needs_fonts;
  };

  static const std::vector<paragraph_case>& cases() {
    static const std::vector<paragraph_case> all = {
        {"latin", [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u"Hello, world and office fit."); }, false},
        {"arabic in latin",
         [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u"ab \u0633\u0644\u0627\u0645 cd \u05D0\u05D1 ef"); },
         false},
        {"right-to-left paragraph",
         [](Direct2DTextWorker& t) {
           t.block_->used_style->direction = 1;
           t.add_text(t.block_.ptr(), u"\u05E9\u05DC\u05D5\u05DD ab 12");
         },
         false},
        {"nowrap span and inline block",
         [](Direct2DTextWorker& t) {
           t.add_text(t.block_.ptr(), u"aa bb ");
           t.add_span(make_style(html::style::display_inline, 1, html::style::unset), u"cc dd ee");
           t.add_text(t.block_.ptr(), u" x ");
           t.add_span(make_style(html::style::display_inline_block, html::style::unset, html::style::unset), u"box");
           t.add_text(t.block_.ptr(), u" gg");
         },
         false},
        {"marks, controls and lone surrogates",
         [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u"e\u0301 a\x01\x02" u"b c\xD800" u"d"); }, false},
        {"features and classic placements",
         [](Direct2DTextWorker& t) {
           t.block_->used_style->font_variant_ligatures = 255;
           t.block_->used_style->font_rendering_mode = 1;
           t.add_text(t.block_.ptr(), u"office fit, well-known b\u00ADc");
         },
         false},
        {"long runs",
         [](Direct2DTextWorker& t) {
           std::u16string words;
           while (words.size() < 70000) words += u"word ";
           t.add_text(t.block_.ptr(), tool::wchars(words.data(), words.size()));
         },
         false},
        {"han", [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u"ab \u6C49\u5B57 cd"); }, true},
        {"emoji", [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u"a \U0001F44D\U0001F3FD b"); }, true},
        {"one blank text", [](Direct2DTextWorker& t) { t.add_text(t.block_.ptr(), u" \n "); }, false},
        {"spaces collapsing across nested inline elements",
         [](Direct2DTextWorker& t) {
           t.add_text(t.block_.ptr(), u"aa  ");
           html::element* outer = t.add_span(make_style(html::style::display_inline, html::style::unset, 1), u" bb ");
           html::element_handle inner(new html::element(html::tag::id_div));
           outer->append_child(inner, nullptr);
           inner->used_style = make_style(html::style::display_inline, 3, html::style::unset);
           t.add_text(inner.ptr(), u" cc\r\n ");
           t.add_text(t.block_.ptr(), u" dd ");
         },
         false},
        {"marked characters",
         [](Direct2DTextWorker& t) {
           t.add_text(t.block_.ptr(), u"marked words");
           for (int i = 0; i < 6; ++i) static_cast<html::text*>(t.block_->children[0].ptr())->set_char_mark(i, 1);
         },
         false},
    };
    return all;
  }

  // Enough copies of every case for the prefetch to start its worker.
  void build_paragraphs(size_t copies) {
    root_ = new html::element(html::tag::id_div);
    root_->used_style = make_style(html::style::display_block, html::style::unset, html::style::unset);
    paragraphs_.clear();
    for (size_t k = 0; k < copies; ++k)
      for (const paragraph_case& c : cases()) {
        fresh_paragraph(html::style::unset);
        tool::handle<html::style> own = block_->used_style;
        root_->append_child(block_, nullptr);
        // Appending drops the style; the test's style stands in for a computed one.
        block_->used_style = own;
        c.build(*this);
        paragraphs_.push_back(block_);
      }
  }

  analysed_flow analyse(const html::element_handle& p) {
    block_ = p;
    flow_ = new text_flow();
    EXPECT_TRUE(analyze());
    return analysed_flow(*flow_);
  }

  IDWriteFactory* factory() const { return static_cast<d2d::application*>(application::instance())->write_factory(); }

  html::element_handle root_;
  std::vector<html::element_handle> paragraphs_;
};

TEST_F(Direct2DTextWorker, RecordsComputedOnTheWorkerGiveWhatTheMainThreadGives) {
  build_paragraphs(1);
  std::vector<tool::handle<d2d::text_analysis>> records;
  for (const html::element_handle& p : paragraphs_) {
    records.emplace_back(new d2d::text_analysis(view_.ptr(), p.ptr()));
    records.back()->gather(p->get_child_nodes_slice());
    ASSERT_TRUE(records.back()->computes_anywhere());
    d2d::text_analysis* one[] = {records.back().ptr()};
    ASSERT_TRUE(d2d::text_worker::queue(one, factory()));
  }
  d2d::text_worker::wait_until_idle();
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const paragraph_case& c = cases()[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(d2d::text_worker::claim(records[i].ptr()));
    const d2d::text_analysis::outcome result = records[i]->worker_outcome;
    EXPECT_EQ(result, c.needs_fonts ? d2d::text_analysis::outcome::needs_fonts : d2d::text_analysis::outcome::done);
    if (result != d2d::text_analysis::outcome::done) continue;
    text_flow on_worker;
    ASSERT_TRUE(records[i]->deliver(on_worker, result));
    EXPECT_TRUE(analysed_flow(on_worker) == analyse(paragraphs_[i]));
  }
}

// A record holds what it gathered: its nodes edited, removed and let go by the tree before it
// is computed as the worker computes it, it gives what the paragraph gave before. (Looking for
// fallback fonts reads the runs' styles: that is left to the main thread before any edit.)
TEST_F(Direct2DTextWorker, RecordsComputeWhatWasGatheredWhateverHappensToTheNodesAfter) {
  build_paragraphs(1);
  IDWriteTextAnalyzer* analyzer = d2d::thread_text_analyzer(factory());
  html::view* v = view_.ptr();
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const paragraph_case& c = cases()[i];
    SCOPED_TRACE(c.name);
    if (c.needs_fonts) continue;
    const html::element_handle p = paragraphs_[i];
    const analysed_flow before = analyse(p);
    tool::handle<d2d::text_analysis> record(new d2d::text_analysis(v, p.ptr()));
    record->gather(p->get_child_nodes_slice());
    for (const html::node_handle& n : p->children)
      if (n->is_text()) static_cast<html::text*>(n.ptr())->set_text(tool::wchars(u"other"), v);
    while (!p->children.is_empty()) p->children.last()->remove_from_parent(true, v);
    text_flow f;
    const d2d::text_analysis::outcome result = record->compute(analyzer, false);
    ASSERT_EQ(result, d2d::text_analysis::outcome::done);
    ASSERT_TRUE(record->deliver(f, result));
    EXPECT_TRUE(analysed_flow(f) == before);
  }
}

// Through the prefetch: the paragraphs forecast under the root are computed ahead and taken
// when the layout asks for the same block and nodes with nothing edited since, all but those
// that need fallback fonts, and each gives what its analysis alone gives; a block asked for
// with other nodes is not taken.
TEST_F(Direct2DTextWorker, ParagraphsComputedAheadAreTakenOnlyFromTheSameInput) {
  if (!d2d::text_prefetch::has_second_processor()) GTEST_SKIP() << "one processor: nothing is computed ahead";
  build_paragraphs(4);
  std::vector<analysed_flow> alone;
  for (const html::element_handle& p : paragraphs_) alone.push_back(analyse(p));
  d2d::text_prefetch::start(view_.ptr(), root_.ptr());
  d2d::text_worker::wait_until_idle();
  const size_t other_nodes = 1;
  IDWriteTextAnalyzer* analyzer = d2d::thread_text_analyzer(factory());
  for (size_t i = 0; i < paragraphs_.size(); ++i) {
    const paragraph_case& c = cases()[i % cases().size()];
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(i));
    tool::slice<html::node_handle> nodes = paragraphs_[i]->get_child_nodes_slice();
    if (i == other_nodes) nodes = nodes.sub(0, nodes.length - 1);
    tool::handle<d2d::text_analysis> ahead = d2d::text_prefetch::take(view_.ptr(), paragraphs_[i].ptr(), nodes);
    EXPECT_EQ(ahead != nullptr, i != other_nodes && !c.needs_fonts);
    if (i == other_nodes) continue;
    tool::handle<d2d::text_analysis> fresh(new d2d::text_analysis(view_.ptr(), paragraphs_[i].ptr()));
    fresh->gather(nodes);
    text_flow f;
    ASSERT_TRUE(ahead ? ahead->deliver(f, d2d::text_analysis::outcome::done)
                      : fresh->deliver(f, fresh->compute(analyzer, true)));
    EXPECT_TRUE(analysed_flow(f) == alone[i]);
  }
  d2d::text_prefetch::end();
}

// A few long paragraphs go to the worker, and the layout asks for them at once: each is taken,
// whether the worker computed it, or the main thread did when it came first or while it waited
// for the worker, and gives what its analysis alone gives. One that needs fallback fonts is
// taken unless the worker reached it.
TEST_F(Direct2DTextWorker, AFewLongParagraphsAreComputedAheadFromBothEnds) {
  if (!d2d::text_prefetch::has_second_processor()) GTEST_SKIP() << "one processor: nothing is computed ahead";
  root_ = new html::element(html::tag::id_div);
  root_->used_style = make_style(html::style::display_block, html::style::unset, html::style::unset);
  paragraphs_.clear();
  std::u16string words;
  while (words.size() < 5000) words += u"many words in a long paragraph, ";
  const size_t count = 7, han = 3;
  for (size_t i = 0; i < count; ++i) {
    fresh_paragraph(html::style::unset);
    tool::handle<html::style> own = block_->used_style;
    root_->append_child(block_, nullptr);
    block_->used_style = own;
    add_text(block_.ptr(), tool::wchars(words.data(), words.size() - i));
    if (i == han) add_text(block_.ptr(), u" \u6C49\u5B57");
    paragraphs_.push_back(block_);
  }
  std::vector<analysed_flow> alone;
  for (const html::element_handle& p : paragraphs_) alone.push_back(analyse(p));
  d2d::text_prefetch::start(view_.ptr(), root_.ptr());
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    tool::handle<d2d::text_analysis> ahead =
        d2d::text_prefetch::take(view_.ptr(), paragraphs_[i].ptr(), paragraphs_[i]->get_child_nodes_slice());
    if (i != han) ASSERT_NE(ahead, nullptr);
    if (!ahead) continue;
    text_flow f;
    ASSERT_TRUE(ahead->deliver(f, d2d::text_analysis::outcome::done));
    EXPECT_TRUE(analysed_flow(f) == alone[i]);
  }
  d2d::text_prefetch::end();
}

html::text* text_of(html::element& p) { return static_cast<html::text*>(p.children[0].ptr()); }

// An edit of any kind that a gathering reads, made between the forecast and the layout, keeps
// every paragraph computed ahead from being taken.
TEST_F(Direct2DTextWorker, AnEditAfterTheForecastRefusesWhatWasComputedAhead) {
  html::view* v = view_.ptr();
  const std::pair<const char*, std::function<void(html::element&)>> edits[] = {
      {"text replaced", [v](html::element& p) { text_of(p)->set_text(tool::wchars(u"other words"), v); }},
      {"character marked", [](html::element& p) { text_of(p)->set_char_mark(0, 1); }},
      {"text split", [v](html::element& p) { text_of(p)->split_at(v, 2, false); }},
      {"node inserted", [this](html::element& p) { add_text(&p, u" more"); }},
      {"node removed", [v](html::element& p) { p.children[0]->remove_from_parent(true, v); }},
      {"attribute set", [v](html::element& p) { p.set_attribute(html::attribute::id_lang, tool::ustring(u"fr"), v); }},
      {"state set", [v](html::element& p) { p.set_state(v, html::state::hover); }},
      {"style dropped", [v](html::element& p) { p.invalidate_style(v, false); }},
      {"layout parent set", [this](html::element& p) { text_of(p)->set_parent(root_.ptr()); }},
      {"resolution set", [v](html::element&) { v->set_resolution(144, 144); }},
  };
  for (const auto& [name, edit] : edits) {
    SCOPED_TRACE(name);
    build_paragraphs(4);
    d2d::text_prefetch::start(v, root_.ptr());
    d2d::text_worker::wait_until_idle();
    edit(*paragraphs_[0]);
    for (const html::element_handle& p : paragraphs_)
      EXPECT_EQ(d2d::text_prefetch::take(v, p.ptr(), p->get_child_nodes_slice()), nullptr);
    d2d::text_prefetch::end();
    view_->reset_resolution();
  }
}

// Blocks share their layout parent's language in the forecast: each record holds the language
// the block's own reading gives, whether it has one of its own, an empty one, or takes it from
// a parent (a section, a paragraph it is an inline block of) with or without one.
TEST_F(Direct2DTextWorker, ParagraphsComputedAheadHoldTheBlocksOwnLanguage) {
  if (!d2d::text_prefetch::has_second_processor()) GTEST_SKIP() << "one processor: nothing is computed ahead";
  html::view* v = view_.ptr();
  struct lang_case {
    const char* name;
    // The block's parent: 0 the root, 1 a section with a language, 2 the block before, as an
    // inline block in it.
    int parent;
    const char16_t* own;
    // Its language read before the forecast, and so kept by the block.
    bool read_before;
    const char16_t* expected;
  };
  const lang_case table[] = {
      {"none", 0, nullptr, false, u""},
      {"own", 0, u"FR", false, u"fr"},
      {"inline block in it", 2, nullptr, false, u"fr"},
      {"none after a sibling's own", 0, nullptr, false, u""},
      {"none read before", 0, nullptr, true, u""},
      {"from the section", 1, nullptr, false, u"de"},
      {"empty own", 1, u"", false, u"de"},
      {"own in the section", 1, u"it", false, u"it"},
      {"inline block in it", 2, nullptr, false, u"it"},
      {"inline block of its own in that", 2, u"es", false, u"es"},
      {"from the section after an own", 1, nullptr, false, u"de"},
      {"from the section read before", 1, nullptr, true, u"de"},
      {"none after the section", 0, nullptr, false, u""},
  };
  root_ = new html::element(html::tag::id_div);
  root_->used_style = make_style(html::style::display_block, html::style::unset, html::style::unset);
  std::vector<std::pair<const lang_case*, html::element_handle>> blocks;
  for (int copy = 0; copy < 4; ++copy) {
    html::element_handle section;
    for (const lang_case& c : table) {
      html::element* parent = root_.ptr();
      if (c.parent == 1) {
        if (!section) {
          section = new html::element(html::tag::id_div);
          root_->append_child(section, nullptr);
          section->set_attribute(html::attribute::id_lang, tool::ustring(u"de"), v);
          section->used_style = make_style(html::style::display_block, html::style::unset, html::style::unset);
        }
        parent = section.ptr();
      } else if (c.parent == 2) {
        parent = blocks.back().second.ptr();
      } else {
        section = nullptr;
      }
      fresh_paragraph(html::style::unset);
      if (c.parent == 2) block_->used_style->display = html::style::display_inline_block;
      tool::handle<html::style> own = block_->used_style;
      parent->append_child(block_, nullptr);
      if (c.own) block_->set_attribute(html::attribute::id_lang, tool::ustring(c.own), v);
      block_->used_style = own;
      add_text(block_.ptr(), u"words");
      if (c.read_before) block_->get_lang();
      blocks.emplace_back(&c, block_);
    }
  }
  d2d::text_prefetch::start(v, root_.ptr());
  for (const auto& [c, block] : blocks) {
    SCOPED_TRACE(c->name);
    tool::handle<d2d::text_analysis> ahead = d2d::text_prefetch::take(v, block.ptr(), block->get_child_nodes_slice());
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(ahead->language() == tool::ustring(c->expected));
    EXPECT_TRUE(ahead->language() == block->get_lang());
  }
  d2d::text_prefetch::end();
}

size_t threads_before_prefetch = 0;

// In a fresh process that ends while paragraphs are queued: the worker is gone by the time the
// exit handlers registered before it started run.
TEST_F(Direct2DTextWorker, ProgramEndsWhileParagraphsAreQueued) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        build_paragraphs(8);
        // A thread first: a sanitizer's runtime starts a thread of its own with the first one.
        std::thread([] {}).join();
        threads_before_prefetch = test_support::thread_count();
        std::atexit([] { std::_Exit(test_support::thread_count() <= threads_before_prefetch ? 0 : 1); });
        d2d::text_prefetch::start(view_.ptr(), root_.ptr());
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(Direct2DTextAnalysis, NoApplicationNoAnalysis) {
  add_text(block_.ptr(), u"abc");
  application::release_instance();
  set_graphics_layer(0);
  flow_->text.push(u'z');
  EXPECT_FALSE(d2d::analyze_text_flow(view_.ptr(), block_.ptr(), *flow_, block_->get_child_nodes_slice()));
  EXPECT_EQ(flow_->text.length(), 1u);
}

}  // namespace
}  // namespace mswin::testing
