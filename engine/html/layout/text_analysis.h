// The per-paragraph work record of a back end's text analysis: the collected text, the
// paragraph direction, and the runs kept in one array and chained by their next index, so that
// attributes of any character range can be set by splitting runs at its edges.
#pragma once

#include <cstdint>

#include "html/layout/text_run.h"
#include "tool/containers/array.h"
#include "tool/resource.h"

namespace html {

class view;

namespace tflow {

// Characters [from, from + length) of a text node: a piece of a span of a paragraph analysed
// alone.
struct text_span_piece {
  node* n = nullptr;
  uint32_t from = 0;
  uint32_t length = 0;
};

class text_analysis : public tool::resource {
public:
  explicit text_analysis(view* v) : view_(v) {}

  // Makes the run holding the position current (searched from the current run when the
  // position lies after its start, else from the first); the first run when none holds it.
  // Answers the current run's index, -1 when there is no run.
  int32_t seek_run(uint32_t position);
  // Splits the current run at the position: the second piece is appended, linked after the
  // first and becomes current. Nothing when the position is the run's start or outside it.
  int32_t split_run_at(uint32_t position);
  // The current run, cut at the remaining length when longer; the current run moves to the
  // next in the chain and the run's length is taken off the remaining length. -1 at the end.
  int32_t take_run(uint32_t& remaining);
  // Appends a run after the last one added; its level is 1 when its node's direction is rtl,
  // and a run with marks takes its element's style for them.
  void add_run(node* n, uint32_t start, uint32_t length, int32_t node_offset, uint64_t mark);
  // Splits every run longer than half the glyph limit, at a break opportunity in its second
  // quarter, else where a cluster may start: a run's glyphs stay within 16-bit offsets.
  void split_long_runs();

  // No run is longer than this many glyphs: the cluster map's offsets are 16-bit.
  static constexpr uint32_t max_run_glyphs = 65535;

  view* get_view() const { return view_; }

  const char16_t* text = nullptr;
  uint32_t text_length = 0;
  // 1 when the paragraph reads right to left.
  int32_t direction = 0;
  int32_t current = -1;
  tool::array<text_run> runs;
  tool::array<uint8_t> break_flags;

private:
  // The element's style for marked text, kept for the next run of the same element and marks.
  const tool::handle<style>& marked_style(element* e, uint64_t mark);

  view* view_;
  int32_t last_added_ = -1;
  element* marked_element_ = nullptr;
  uint64_t marked_set_ = 0;
  tool::handle<style> marked_style_;
};

}  // namespace tflow
}  // namespace html
