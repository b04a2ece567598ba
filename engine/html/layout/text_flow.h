// A text block's paragraph as one flat text: its runs, break flags and glyph measures as the
// graphics back end's text analysis fills them. An atomic inline element stands in the text as
// one character U+0000.
#pragma once

#include <cstdint>

#include "html/layout/layout_data.h"
#include "html/layout/text_run.h"
#include "tool/containers/array.h"

namespace html::tflow {

// Break and white-space flags of one UTF-16 unit, in the layout of DWRITE_LINE_BREAKPOINT.
namespace char_flag {
// Conditions before (bits 0-1) and after (bits 2-3) the unit.
enum condition : uint8_t { neutral = 0, can_break = 1, may_not_break = 2, must_break = 3 };
constexpr uint8_t before_mask = 0x03;
constexpr uint8_t after_shift = 2;
constexpr uint8_t after_mask = 0x0C;
constexpr uint8_t white_space = 0x10;
constexpr uint8_t soft_hyphen = 0x20;
inline uint8_t before(uint8_t f) { return f & before_mask; }
inline uint8_t after(uint8_t f) { return uint8_t((f & after_mask) >> after_shift); }
}  // namespace char_flag

// Along and across the line, as shaping placed the glyph.
struct glyph_offset {
  float advance_offset = 0;
  float ascender_offset = 0;
};

class text_flow : public html::layout_data {
public:
  static const void* text_flow_type_id();
  const void* get_type_id() const override { return text_flow_type_id(); }
  bool is_of_type(const void* id) const override { return id == text_flow_type_id() || layout_data::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("html.text_flow"); }

  tool::array<char16_t> text;
  // In text order; each run's `next` is the following entry.
  tool::array<text_run> runs;
  tool::array<uint8_t> char_flags;
  // Per unit: its cluster's first glyph, relative to the run's first glyph.
  tool::array<uint16_t> cluster_map;
  tool::array<uint16_t> glyph_data;
  tool::array<float> natural_advances;
  tool::array<float> advances;
  tool::array<glyph_offset> glyph_offsets;
};

}  // namespace html::tflow
