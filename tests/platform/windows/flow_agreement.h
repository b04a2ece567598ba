// What a back end's text analysis gives a paragraph, kept apart from the flow that layout goes
// on to change, and the check that the two back ends agree on it: the same runs with their
// scripts and levels, break flags, glyphs and clusters, and advances within a pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "html/layout/text_flow.h"

namespace mswin::testing {

struct flow_analysis {
  struct run {
    uint32_t start, length;
    int32_t glyph_count;
    uint16_t script;
    uint8_t level;
  };
  std::u16string text;
  std::vector<run> runs;
  std::vector<uint8_t> char_flags;
  std::vector<uint16_t> glyphs;
  std::vector<float> advances;
  std::vector<uint16_t> clusters;

  static flow_analysis of(const html::tflow::text_flow& f) {
    flow_analysis a;
    a.text.assign(f.text.data(), f.text.length());
    for (const html::tflow::text_run& r : f.runs)
      a.runs.push_back({r.start, r.length, r.glyph_count, r.script(), r.level()});
    a.char_flags.assign(f.char_flags.begin(), f.char_flags.end());
    a.glyphs.assign(f.glyph_data.begin(), f.glyph_data.end());
    a.advances.assign(f.advances.begin(), f.advances.end());
    a.clusters.assign(f.cluster_map.begin(), f.cluster_map.end());
    return a;
  }
};

// Runs as "[start,end) s<script> L<level> g<glyphs>" lines, for the failure message.
inline std::string flow_runs_text(const flow_analysis& a) {
  std::string out;
  for (const flow_analysis::run& r : a.runs)
    out += "[" + std::to_string(r.start) + "," + std::to_string(r.start + r.length) + ") s" + std::to_string(r.script) +
           " L" + std::to_string(r.level) + " g" + std::to_string(r.glyph_count) + "\n";
  return out;
}

inline void expect_flows_agree(const flow_analysis& gdiplus, const flow_analysis& direct2d) {
  EXPECT_EQ(gdiplus.text, direct2d.text);
  ASSERT_EQ(flow_runs_text(gdiplus), flow_runs_text(direct2d));
  ASSERT_EQ(gdiplus.char_flags.size(), direct2d.char_flags.size());
  for (size_t u = 0; u < gdiplus.char_flags.size(); ++u) {
    EXPECT_EQ(gdiplus.char_flags[u], direct2d.char_flags[u]) << "break flags of unit " << u;
    if (u < gdiplus.clusters.size() && u < direct2d.clusters.size())
      EXPECT_EQ(gdiplus.clusters[u], direct2d.clusters[u]) << "cluster of unit " << u;
  }
  EXPECT_EQ(gdiplus.clusters.size(), direct2d.clusters.size());
  ASSERT_EQ(gdiplus.glyphs.size(), direct2d.glyphs.size());
  ASSERT_EQ(gdiplus.advances.size(), direct2d.advances.size());
  for (size_t g = 0; g < gdiplus.glyphs.size(); ++g) {
    EXPECT_EQ(gdiplus.glyphs[g], direct2d.glyphs[g]) << "glyph " << g;
    EXPECT_NEAR(gdiplus.advances[g], direct2d.advances[g], 1.0f) << "advance of glyph " << g;
  }
}

}  // namespace mswin::testing
