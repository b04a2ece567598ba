// A text block's paragraph as one flat text: its runs, break flags and glyph measures as the
// graphics back end's text analysis fills them, and after layout its line items and lines. An
// atomic inline element stands in the text as one character U+0000.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gool/font.h"
#include "html/dom/bookmark.h"
#include "html/dom/text_position.h"
#include "html/layout/floats_ctx.h"
#include "html/layout/layout_data.h"
#include "html/layout/text_run.h"
#include "tool/containers/array.h"

namespace html {

class element;
class style;
class view;

namespace tflow {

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

class text_flow;

// A laid-out piece of a run within one line.
struct line_item {
  tool::handle<html::style> item_style;
  node_handle node;
  tool::handle<gool::font> font;
  // The left edge; for a right-to-left item its right edge.
  float x = 0;
  uint32_t first_glyph = 0;
  uint32_t glyph_count = 0;
  uint8_t level = 0;
  uint8_t run_flag = 0;
  uint8_t valign = 0;
  int32_t line = 0;
  uint64_t pseudo = 0;
  // The run's character marks; a marked item paints with its own item style.
  uint64_t char_mark = 0;

  bool is_rtl() const { return (level & 1) != 0; }
  // The node when it is an element, else its parent.
  html::element* element() const;
  // The atomic inline element the item stands for: one glyph of an element that is not a
  // plain inline one; else null.
  html::element* inline_element(view* v) const;
  // Keeps the glyphs on the item's left whose running width stays within width (at least one
  // with keep_one) and answers the new right end; from_right keeps those on its right and
  // answers the new left end.
  float truncate(const text_flow& f, float width, bool keep_one, bool from_right = false);
};

struct text_line {
  int32_t top = 0;
  int32_t baseline = 0;
  int32_t height = 0;
  // Inclusive range in line_items; both 0 without items.
  int32_t first_item = 0;
  int32_t last_item = 0;
  uint32_t first_char = 0;
  uint32_t end_char = 0;
  // The page the line falls on when paginated, else 0.
  uint16_t page = 0;
};

// A walk over the text by clusters.
struct flow_cursor {
  uint32_t pos = 0;
  int32_t run = -1;
};

// The steps of a walk by clusters over a flow's arrays, read once: a walk that keeps this on
// its stack steps without reloading them after every store it makes.
struct cluster_walk {
  const text_run* runs;
  int32_t run_count;
  // Per unit: its cluster's first glyph, relative to the run's first glyph.
  const uint16_t* cluster_map;
  const float* advances;
  uint32_t advance_count;
  const uint8_t* flags;
  uint32_t flag_count;
  const char16_t* text;

  void next_cluster(flow_cursor& c) const;
  // Moves the cursor to the next cluster and answers the natural advances passed over, as
  // next_cluster and width_between would.
  float step_cluster(flow_cursor& c) const;
  uint32_t glyph_index(const flow_cursor& c) const;
  // The natural advances from a's glyph up to b's; 0 when b is not after a.
  float width_between(const flow_cursor& a, const flow_cursor& b) const;
  bool is_breakable_space(uint32_t pos) const;
  // Whether the text may break after the unit: 0 no, 1 may, 2 must.
  int break_after(uint32_t pos) const;
};

// What next_segment found: the text up to a break opportunity, or one atomic inline element.
struct flow_segment {
  uint32_t end = 0;
  float width = 0;
  // White space after the segment's last visible cluster.
  float space = 0;
  html::element* inline_element = nullptr;
  bool mandatory_break = false;
};

// A plain inline element's box over the glyphs it spans. Its horizontal margin, border and
// padding are put into the advances of its first and last glyphs (the first glyph drawn after
// them); the insets say where its border box lies within those advances.
struct inline_box {
  tool::handle<html::element> e;
  uint32_t first_glyph = 0;
  uint32_t end_glyph = 0;
  // From the first glyph's left end to the border box; from the border box to the last glyph's
  // right end.
  float start_inset = 0;
  float end_inset = 0;
};

// An element's border box with its horizontal margins.
float margin_box_width(view* v, html::element* e);

class text_flow : public html::layout_data {
public:
  static const void* text_flow_type_id();
  // The flow the element lays out; null without one.
  static text_flow* of(const html::element* e);
  const void* get_type_id() const override { return text_flow_type_id(); }
  bool is_of_type(const void* id) const override { return id == text_flow_type_id() || layout_data::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("html.text_flow"); }

  // Cluster walking (text_flow_cursor.cpp; the per-cluster steps are cluster_walk's).
  void seek(flow_cursor& c, uint32_t pos) const;
  // The arrays as they are now; valid until the flow changes.
  cluster_walk walk() const;
  void next_cluster(flow_cursor& c) const { walk().next_cluster(c); }
  uint32_t glyph_index(const flow_cursor& c) const { return walk().glyph_index(c); }
  float width_between(const flow_cursor& a, const flow_cursor& b) const { return walk().width_between(a, b); }
  // The atomic inline element at the cursor, its layout made current; else null. Only a
  // placeholder (U+0000) can stand for one: other units are told apart inline.
  html::element* inline_element_at(view* v, const flow_cursor& c) const {
    return c.run >= 0 && c.pos < text.length() && text[c.pos] == 0 ? placeholder_element(v, c) : nullptr;
  }
  bool is_breakable_space(uint32_t pos) const { return walk().is_breakable_space(pos); }
  int break_after(uint32_t pos) const { return walk().break_after(pos); }

  // Line layout (text_flow_lines.cpp). Lays out every line in the block's content box beside
  // the floats of the place the view gives the block; the content height. inline_sizes_current: the atomic inline elements and floats were just
  // sized against this content box (by measuring the intrinsic widths) and keep those sizes.
  // inline_widths_current: that measuring gave the inline blocks it did not lay out their
  // widths, which their layout here keeps.
  int layout_lines(view* v, html::element* block, const floats_place& floats, bool inline_sizes_current = false,
                   bool inline_widths_current = false);
  // Intrinsic widths (text_flow_measure.cpp).
  void measure_intrinsic_widths(view* v, html::element* block, int& min_width, int& max_width);
  // An edit (text_flow_edit.cpp): the paragraphs [start, old_end) of the text, a range that
  // starts and ends at line feeds (or the text's ends), were changed and analysed alone into
  // fresh; their units and glyphs replace theirs, their lines are laid out again beside floats
  // of the place and the lines after them move. The offsets of the edited node's later runs move
  // by the change. False, with nothing changed, where the rest of the flow would not stay as a
  // whole analysis and layout would make it: the analysis at the edges could differ (scripts,
  // right-to-left text), or the lines depend on more than their paragraph (floats, atomic
  // inline elements), or the range does not start and end runs and lines.
  bool replace_paragraphs(view* v, html::element* block, const floats_place& floats, uint32_t start, uint32_t old_end,
                          text_flow& fresh, const node* edited);
  // Whether the lines of the place have floats beside them.
  static bool floats_beside(const floats_place& floats);
  void apply_letter_spacing(view* v, html::element* block);
  // Room for the margins, borders and paddings of plain inline elements at their ends, and
  // their boxes (text_flow_inline_boxes.cpp).
  void apply_inline_edges(view* v, html::element* block);

  // The laid-out advances of the glyphs [first, first + count) that the flow has, in order.
  float advance_sum(uint32_t first, uint32_t count) const {
    const float* a = advances.data();
    float w = 0;
    for (uint32_t g = first, to = std::min<uint32_t>(first + count, uint32_t(advances.length())); g < to; ++g) w += a[g];
    return w;
  }

  // Positions (text_flow_positions.cpp). Flow indexes are indexes into text.
  uint32_t glyph_of_char(uint32_t index) const;
  // The first character of the cluster holding the glyph; with after, its last.
  uint32_t char_of_glyph(uint32_t glyph, bool after) const;
  bool next_cluster_start(uint32_t index, uint32_t& out) const;
  bool previous_cluster_start(uint32_t index, uint32_t& out) const;
  // The line holding the index; -1 without one.
  int32_t line_of_char(uint32_t index) const;
  uint32_t last_caret_char() const;
  // The flow index of a position; -1 when no run of its node is in the flow.
  int32_t char_index_of(html::element* block, const bookmark& b, bool adjust_after, bool& rtl) const;
  bookmark bookmark_at(uint32_t index, bool after) const;
  // The node of the item under a point of the block's content (text_flow_hit_test.cpp).
  node* element_at_point(view* v, gool::point p);
  // The caret position under a point of the block's content.
  bookmark position_at_point(view* v, html::element* block, gool::point p);
  bool get_text_position(view* v, html::element* block, const bookmark& b, text_position& out) const;
  // Kinds: 0 left, 1 right, 2 next character, 3 previous character, 8 line start, 9 line end,
  // 10 first position, 11 last position. The text passed over by kind 2 goes to text.
  bool move_caret(view* v, html::element* block, bookmark& b, int kind, tool::array<char16_t>* text) const;
  // The glyphs a selection between a and b covers in the block (text_flow_selection.cpp).
  bool selection_glyph_range(view* v, html::element* block, const bookmark& a, const bookmark& b, uint32_t& first,
                             uint32_t& end) const;
  bool contains_position(const bookmark& b) const;
  // The run holding the index (the last one past the end).
  int32_t run_of_char(uint32_t index) const;

  // Visual order (text_flow_visual_lines.cpp). Entries of a right-to-left run carry this bit:
  // their caret stands after the character.
  static constexpr uint32_t visual_after_bit = 0x80000000u;
  bool visual_chars_of_line(int32_t line, tool::array<uint32_t>& out) const;
  // The visually first and last caret positions of the line.
  bookmark line_first_position(int32_t line) const;
  bookmark line_last_position(view* v, html::element* block, int32_t line) const;
  // One cluster to the left or right; false at the text's end that way.
  bool step_left(html::element* block, bookmark& b) const;
  bool step_right(html::element* block, bookmark& b) const;
  // The position before (after) the character.
  bookmark char_position(uint32_t index, bool after) const;
  // A hit-test result stepped back until its node accepts it as a caret stop, within the block.
  bookmark normalized(view* v, html::element* block, bookmark b) const;

  uint8_t layout_busy = 0;
  tool::array<tool::handle<html::element>> inline_elements;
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
  tool::array<inline_box> inline_boxes;
  tool::array<line_item> line_items;
  tool::array<text_line> lines;
  // How far the ink of any item may reach out of its line box: the painter leaves out the
  // lines that lie farther than this outside the area it paints.
  int32_t ink_reach = 0;
  uint8_t hit_test_busy = 0;

  // Line layout steps, public for the tests of each (text_flow_lines.cpp, text_flow_build.cpp).
  struct line_fit {
    uint32_t end = 0;
    // The run holding the line's first unit.
    int32_t first_run = -1;
    float_span span;
    float first_width = 0;
    float width = 0;
    tool::array<html::element*> left_floats, right_floats;
  };
  int32_t below_cleared_floats(view* v, element* block, const floats_place& floats, int32_t y, uint32_t last) const;
  bool fit_line(view* v, html::element* block, const floats_place& floats, bool wrap, int32_t y, uint32_t start, int pass,
                line_fit& out);
  void next_segment(view* v, html::element* block, flow_cursor& c, float limit, uint32_t line_start, flow_segment& out);
  // The same for a segment of text (not an atomic inline element), walked by clusters.
  void walk_segment(view* v, html::element* block, flow_cursor& c, float limit, uint32_t line_start, flow_segment& out);
  // Builds the line and answers its height.
  int32_t build_line(view* v, html::element* block, bool collapse, int32_t y, const line_fit& fit, uint32_t start);
  // The runs of [start, end) in visual order.
  void visual_run_order(uint32_t start, uint32_t end, tool::array<int32_t>& out) const;
  // The same from first_run, the run holding start, when it is known.
  void visual_run_order_from(int32_t first_run, uint32_t end, tool::array<int32_t>& out) const;
  // The glyphs of the run's part within [start, end).
  void run_glyphs(int32_t run, uint32_t start, uint32_t end, uint32_t& first, uint32_t& count) const;
  // What the atomic inline element of a line item takes of its line: above and below the
  // baseline, and in all (get_content_extent).
  struct content_extent {
    int32_t item = 0;
    int32_t above = 0, below = 0, height = 0;
  };
  // Moves the line's atomic inline elements onto it by their vertical-align; extents holds, in
  // item order, what building the line read (an item without one is read again).
  void place_inline_boxes(view* v, html::element* block, const text_line& line, tool::slice<content_extent> extents = {});
  void justify_line(view* v, html::element* block, uint32_t start, uint32_t end, float left, float right);
  // The advance of the tab at pos, column counted from the line start (line_x pixels in).
  float tab_advance(view* v, html::element* block, uint32_t line_start, uint32_t pos);
  // The limit of a segment that no width bounds (word-break and word-wrap leave it).
  static constexpr float unbounded = 10000.0f;
  // Whether the last measuring laid out every atomic inline element it met, so that the lines
  // may keep their sizes.
  bool measured_inline_layouts() const { return !inline_layouts_skipped_; }
  // Forgets the segments the last measuring found; called whenever the text or its advances
  // change.
  void forget_known_segments() {
    known_segments_.clear();
    widths_ = span_widths();
    edit_left_ = edit_left::nothing;
  }

private:
  html::element* placeholder_element(view* v, const flow_cursor& c) const;
  bool step_horizontally(html::element* block, bookmark& b, bool right) const;
  // The line whose box holds y; -1 without one.
  int32_t line_at_y(int32_t y) const;
  bool line_has_items(int32_t line) const;
  // The position a hit on an element's placeholder gives.
  bookmark element_run_position(view* v, html::element* e, bool after) const;

  // The text segments the last measuring walked, each from the cursor it started at: the line
  // fitting after it takes them as they are instead of walking their clusters again, in every
  // layout until the text changes. Segments with a tab (whose advance depends on where its
  // line starts) are walked each time. A cursor's run is the one holding its position (the
  // last at the text's end), so a segment is found by where it starts.
  struct known_segment {
    uint32_t from = 0;
    flow_cursor to;
    float width = 0, space = 0;
    bool mandatory_break = false;
  };
  tool::array<known_segment> known_segments_;
  // The widest segment and widest line of a span of the text, with how many segments and lines
  // are that wide; known once measured.
  struct span_widths {
    float segment = 0, line = 0;
    uint32_t segments = 0, lines = 0;
    bool known = false;
    // n more of width w.
    static void take(float& widest, uint32_t& count, float w, uint32_t n = 1) {
      if (w > widest) widest = w, count = n;
      else if (w == widest) count += n;
    }
    void take_segment(float w) { take(segment, segments, w); }
    void take_line(float w) { take(line, lines, w); }
    // The widest of n items, one part of them (old) replaced by another (fresh); false when it is
    // not known: old held the last of that width and fresh is narrower.
    static bool replace(float& widest, uint32_t& count, float old, uint32_t old_count, float fresh, uint32_t fresh_count) {
      if (old == widest) {
        count -= std::min(count, old_count);
        if (count == 0) {
          if (fresh < old) return false;
          widest = fresh, count = fresh_count;
          return true;
        }
      }
      take(widest, count, fresh, fresh_count);
      return true;
    }
    bool replace(const span_widths& old, const span_widths& fresh) {
      return replace(segment, segments, old.segment, old.segments, fresh.segment, fresh.segments) &&
             replace(line, lines, old.line, old.lines, fresh.line, fresh.lines);
    }
  };
  // Measures [from, to), which starts a line, segment by segment (recorded when measuring
  // records them).
  span_widths measure_span(view* v, html::element* block, uint32_t from, uint32_t to, bool lines_only);
  // The intrinsic widths of the widest span, as measuring answers them.
  void widths_of(const html::style* s, bool lines_only, int& min_width, int& max_width) const;
  // Lays out the lines of [start, end) from y; the y below them.
  int32_t lay_out_lines(view* v, html::element* block, const floats_place& floats, bool collapse, bool wrap, int32_t y,
                        uint32_t start, uint32_t end);
  // Edit steps (text_flow_edit.cpp).
  bool takes_paragraphs(const floats_place& floats, uint32_t start, uint32_t old_end, const text_flow& fresh,
                        int32_t& first_run, int32_t& end_run) const;
  void splice_analysis(uint32_t start, uint32_t old_end, int32_t first_run, int32_t end_run, text_flow& fresh,
                       const node* edited);
  void splice_known_segments(uint32_t start, uint32_t old_end, int32_t char_delta, int32_t run_delta,
                             tool::array<known_segment>& fresh);
  // The first line starting at or after the unit; the count of lines past the last.
  size_t line_from(uint32_t at) const;
  void splice_lines(view* v, html::element* block, const floats_place& floats, uint32_t start, uint32_t old_end,
                    uint32_t new_end, int32_t glyph_delta);

  // What the last measuring found over the whole text, kept while the text stays or an edit
  // keeps it exact; and whether it was measured as lines only.
  span_widths widths_;
  bool widths_lines_only_ = false;
  int32_t lines_bottom_ = 0;
  // What an edit left current for the next measuring and line layout to take as they are: the
  // widths, and the lines laid out in the free span of their first line.
  enum class edit_left : uint8_t { nothing, lines, widths_and_lines };
  edit_left edit_left_ = edit_left::nothing;
  float_span edit_span_;
  uint32_t known_hint_ = 0;
  // The column reached after the last tab measured, so that a line of many tabs is counted
  // once.
  uint32_t tab_line_ = UINT32_MAX;
  uint32_t tab_pos_ = 0;
  int64_t tab_column_ = 0;
  // The inline blocks the last measuring gave a width without a layout, in text order, and
  // the next one the lines will meet; used while inline_widths_current_ is set.
  tool::array<html::element*> sized_alone_;
  uint32_t sized_hint_ = 0;
  // Set while layout_lines runs with the inline elements' sizes current.
  bool inline_sizes_current_ = false;
  bool recording_segments_ = false;
  bool inline_layouts_skipped_ = false;
  bool inline_widths_current_ = false;
  // Measuring gives an inline text block whose layout cannot change its width (no forced
  // size, no scrolling, no script that hears of size changes) that width without laying out
  // its lines: the line layout after the measuring lays it out once, at the width it takes;
  // true when it did.
  bool size_inline_alone(view* v, html::element& block, html::element* e);
  // Whether e is the inline block the lines meet next (or again) among those the last
  // measuring sized alone.
  bool take_sized_alone(const html::element* e);
  // The known segment starting at the cursor, moving it to the segment's end; false without.
  bool take_known_segment(flow_cursor& c, flow_segment& out);
  // The same found by halves, when the hint does not name it.
  bool find_known_segment(flow_cursor& c, flow_segment& out);
  void take_known_at(size_t i, flow_cursor& c, flow_segment& out);
};

inline void text_flow::take_known_at(size_t i, flow_cursor& c, flow_segment& out) {
  const known_segment& k = known_segments_[i];
  c = k.to;
  out.inline_element = nullptr;
  out.end = k.to.pos;
  out.width = k.width;
  out.space = k.space;
  out.mandatory_break = k.mandatory_break;
  known_hint_ = uint32_t(i + 1);
}

inline bool text_flow::take_known_segment(flow_cursor& c, flow_segment& out) {
  // Lines start where the last segment ended: the hint finds the next one without a search.
  const size_t i = known_hint_;
  if (i < known_segments_.length() && known_segments_[i].from == c.pos) {
    take_known_at(i, c, out);
    return true;
  }
  return !known_segments_.is_empty() && find_known_segment(c, out);
}

inline cluster_walk text_flow::walk() const {
  return cluster_walk{runs.data(),         int32_t(runs.length()), cluster_map.data(), natural_advances.data(),
                      uint32_t(natural_advances.length()), char_flags.data(), uint32_t(char_flags.length()),
                      text.data()};
}

inline void cluster_walk::next_cluster(flow_cursor& c) const {
  if (c.run < 0) return;
  const text_run& r = runs[c.run];
  uint32_t end = r.end();
  uint32_t p = c.pos + 1;
  if (r.glyph_count > 0)
    while (p < end && cluster_map[p] == cluster_map[c.pos]) ++p;
  if (p >= end && c.run + 1 < run_count) c.run += 1;
  c.pos = p;
}

inline float cluster_walk::step_cluster(flow_cursor& c) const {
  // Within a shaped run both ends of the cluster read the run's own cluster map.
  if (c.run >= 0) {
    const text_run& r = runs[c.run];
    const uint32_t end = r.end();
    if (r.glyph_count > 0 && c.pos >= r.start && c.pos < end) {
      const uint16_t first = cluster_map[c.pos];
      uint32_t p = c.pos + 1;
      while (p < end && cluster_map[p] == first) ++p;
      if (p < end) {
        const uint32_t to = std::min(r.first_glyph + cluster_map[p], advance_count);
        float w = 0;
        for (uint32_t g = r.first_glyph + first; g < to; ++g) w += advances[g];
        c.pos = p;
        return w;
      }
    }
  }
  flow_cursor next = c;
  next_cluster(next);
  float w = width_between(c, next);
  c = next;
  return w;
}

inline uint32_t cluster_walk::glyph_index(const flow_cursor& c) const {
  if (c.run < 0) return 0;
  const text_run& r = runs[c.run];
  if (c.pos >= r.end() || r.glyph_count <= 0 || c.pos < r.start) return r.first_glyph + uint32_t(std::max(r.glyph_count, 0));
  return r.first_glyph + cluster_map[c.pos];
}

inline float cluster_walk::width_between(const flow_cursor& a, const flow_cursor& b) const {
  if (b.pos <= a.pos) return 0;
  uint32_t from = glyph_index(a), to = std::min(glyph_index(b), advance_count);
  // A cursor at a run's end reads as the next run's start: both name the same glyph.
  float w = 0;
  for (uint32_t g = from; g < to; ++g) w += advances[g];
  return w;
}

inline bool cluster_walk::is_breakable_space(uint32_t pos) const {
  return pos < flag_count && (flags[pos] & char_flag::white_space) && text[pos] != 0xA0;
}

inline int cluster_walk::break_after(uint32_t pos) const {
  uint8_t after = char_flag::after(flags[pos]);
  // A neutral side defers to the next unit's condition before it.
  if (after == char_flag::neutral && pos + 1 < flag_count) after = char_flag::before(flags[pos + 1]);
  if (after == char_flag::must_break) return 2;
  return after == char_flag::may_not_break ? 0 : 1;
}

}  // namespace tflow
}  // namespace html
