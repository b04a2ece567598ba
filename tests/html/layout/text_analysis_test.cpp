// The text analysis record's run list: ranges that split runs at arbitrary positions, reached
// in any order, keep the chain covering the text exactly once; and the white-space variants'
// text and runs.
#include "html/layout/text_analysis.h"

#include <gtest/gtest.h>

#include <string>

#include "html/dom/text.h"
#include "html/layout/text_collect.h"

namespace {

using html::tflow::text_analysis;
using html::tflow::text_run;

// The chain as "start+length:level" items in text order.
std::string text_analysis_chain(const text_analysis& a) {
  std::string out;
  // Storage order and text order differ once runs are split, so the walk follows `next` from run 0
  // until a negative index. Run 0 has to stay first in the text, or the output would miss whatever
  // precedes it.
  for (int32_t i = a.runs.is_empty() ? -1 : 0; i >= 0; i = a.runs[i].next)
    out += std::to_string(a.runs[i].start) + "+" + std::to_string(a.runs[i].length) + ":" +
           std::to_string(a.runs[i].level()) + " ";
  return out;
}

TEST(TextAnalysisRuns, RangesSetInAnyOrderSplitRunsAtTheirEdges) {
  struct range_case {
    uint32_t position, length;
    uint8_t level;
  };
  struct ranges_case {
    const char* name;
    std::vector<range_case> ranges;
    const char* chain;
  };
  // Three runs of 4, 3 and 5 characters.
  const ranges_case cases[] = {
      {"inside one run", {{1, 2, 1}}, "0+1:0 1+2:1 3+1:0 4+3:0 7+5:0 "},
      {"across runs", {{2, 7, 3}}, "0+2:0 2+2:3 4+3:3 7+2:3 9+3:0 "},
      {"backwards", {{9, 3, 2}, {0, 5, 1}}, "0+4:1 4+1:1 5+2:0 7+2:0 9+3:2 "},
      {"past the end", {{10, 50, 4}}, "0+4:0 4+3:0 7+3:0 10+2:4 "},
      {"whole text", {{0, 12, 1}}, "0+4:1 4+3:1 7+5:1 "},
      {"empty range", {{5, 0, 1}}, "0+4:0 4+1:0 5+2:0 7+5:0 "},
  };
  for (const ranges_case& c : cases) {
    SCOPED_TRACE(c.name);
    text_analysis a(nullptr);
    a.add_run(nullptr, 0, 4, 0, 0);
    a.add_run(nullptr, 4, 3, 0, 0);
    a.add_run(nullptr, 7, 5, 0, 0);
    for (const range_case& r : c.ranges) {
      // A negative index means no run holds the position, so there is nothing to split or take.
      if (a.seek_run(r.position) < 0) continue;
      // Splitting first makes a run start exactly at the position. The empty range at 5 still cuts
      // 4+3 into 4+1 and 5+2, though no level is set.
      a.split_run_at(r.position);
      uint32_t remaining = r.length;
      // Each call takes the next run and lowers `remaining`, cutting the last run where the range
      // ends. For 2+7 that gives 2+2, 4+3 and 7+2, leaving 9+3 at level 0. With 10+50 the runs
      // give out after 10+2, which also ends the loop.
      for (int32_t i = a.take_run(remaining); i >= 0; i = a.take_run(remaining)) a.runs[i].set_level(r.level);
    }
    EXPECT_EQ(text_analysis_chain(a), c.chain);
  }
}

TEST(TextAnalysisRuns, AnalysisWordKeepsLevelAndFlagsInItsUpperBytes) {
  text_run r;
  r.set_script(0x2A5, true);
  r.set_level(3);
  r.set_number_substitution(true);
  r.analysis |= text_run::sideways_bit;
  // The script fills the low bits, with the no-visual mark at bit 15, the level from bit 16 and
  // the flags from bit 24.
  EXPECT_EQ(r.analysis, 0x2A5u | 1u << 15 | 3u << 16 | 1u << 24 | 1u << 29);
  EXPECT_EQ(r.level(), 3);
  EXPECT_EQ(r.flags(), 0x01 | text_run::sideways_flag);
  // Level 3 is odd, and odd bidi levels run right to left.
  EXPECT_TRUE(r.is_rtl());
  // The bits of 5 are all set in 0x2A5 already, so a setter that only ORed would still read back
  // 0x2A5.
  r.set_script(5, false);
  EXPECT_EQ(r.script(), 5);
  EXPECT_FALSE(r.is_no_visual());
}

// A run maps to its node one to one, so a dropped character starts a new run: in "  a   b  " the
// kept "a " comes from offset 2 and "b" from 6. A replaced character, such as a lone CR, keeps the
// run going.
TEST(TextAnalysisRuns, WhiteSpaceVariantsWriteTextAndRunsThatMapOntoTheirNodes) {
  struct variant_case {
    const char* name;
    bool collapse;
    std::vector<const char16_t*> pieces;
    const char16_t* text;
    const char* runs;  // start+length@node offset
    // The first piece's character marks, when it has them; the language.
    std::vector<uint64_t> marks = {};
    const char16_t* lang = u"";
  };
  const variant_case cases[] = {
      {"single spaces keep one run", true, {u"a b\tc"}, u"a b c", "0+5@0 "},
      {"collapsed runs start new runs", true, {u"  a   b  "}, u"a b", "0+2@2 2+1@6 "},
      {"space across nodes", true, {u"a ", u" b"}, u"a b", "0+2@0 2+1@1 "},
      {"kept with line ends", false, {u"a\r\nb\rc  d"}, u"a\nb\nc  d", "0+1@0 1+7@2 "},
      {"marks start new runs", true, {u"abcd  ef"}, u"abcd ef", "0+2@0 2+2@2 4+1@4 5+2@6 ", {1, 1, 2, 2, 0, 0, 0, 0}},
      {"marks in kept text", false, {u"ab\r\ncd"}, u"ab\ncd", "0+1@0 1+1@1 2+3@3 ", {1, 2, 2, 2, 2, 2}},
      {"a sign for the backslash within a run", true, {u"a\\b c\\"}, u"a\u00A5b c\u00A5", "0+6@0 ", {}, u"ja"},
  };
  for (const variant_case& c : cases) {
    SCOPED_TRACE(c.name);
    text_analysis a(nullptr);
    tool::array<char16_t> out;
    html::tflow::white_space_variant v(a, out, c.collapse, tool::wchars(c.lang));
    // The handles keep the text nodes alive through the case, as `append` is given bare pointers.
    std::vector<html::node_handle> nodes;
    for (const char16_t* p : c.pieces) {
      nodes.emplace_back(new html::text(tool::wchars(p)));
      tool::slice<uint64_t> marks;
      // Marks go with the first piece only, one per character; later pieces pass an empty slice.
      if (nodes.size() == 1 && !c.marks.empty()) marks = tool::slice<uint64_t>(c.marks.data(), c.marks.size());
      v.append(tool::wchars(p), marks, nodes.back().ptr());
    }
    v.finish();
    EXPECT_EQ(std::u16string(out.data(), out.length()), std::u16string(c.text));
    std::string runs;
    for (const text_run& r : a.runs)
      runs += std::to_string(r.start) + "+" + std::to_string(r.length) + "@" + std::to_string(r.node_offset) + " ";
    EXPECT_EQ(runs, c.runs);
  }
}

}  // namespace
