// The class of blocks laid out in horizontal flow (children side by side), with the parts the
// wrapping flows share: the gap between neighbours, the edges that let a margin through and the
// cursor over a snapshot of the layout children.
#pragma once

#include "html/css/length.h"
#include "html/layout/kinds/kind_class.h"

namespace html {

class flex_list;
class layout_data;

class block_horizontal : public kind_class<block, kind_horizontal> {
public:
  static const block_horizontal& instance();
  tool::chars type_name() const override { return tool::chars("html.block_horizontal"); }

  // The passes (layout/horizontal_flow.cpp).
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void measure_intrinsic_widths(element& e, view* v) const override;
  // The first child's baseline (layout/baselines.cpp).
  float get_baseline(element& e, view* v) const override;

  // Rows and columns (layout/flow_rows_columns.cpp).
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view* v, int32_t y, int32_t& row) const override;
  bool get_column_at(element& e, view* v, int32_t x, int32_t& column) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;

  // The space between two neighbours (previous null before the first child, next null after
  // the last): unset when there is none or the margin passes through the container's edge.
  struct gap {
    int32_t pixels = INT32_MIN, bound = INT32_MIN, weight = 0;
    bool is_set() const { return pixels != INT32_MIN; }
    int32_t value() const { return is_set() ? pixels : 0; }
  };
  static gap gap_between(view* v, element* container, element* previous, element* next);
  // A child's used left (right) margin and the flex weight of its "margin-left" ("margin-right").
  static gap leading_margin(view* v, element* child);
  static gap trailing_margin(view* v, element* child);
  static bool left_edge_open(view* v, element* e);
  static bool right_edge_open(view* v, element* e);

  // Walks a snapshot of the layout children [first, end): forwards, or backwards from the last
  // when backwards is set (right-to-left rows). Up to 16 handles are kept without allocating.
  class child_cursor {
  public:
    child_cursor(const element_list& children, size_t first, size_t end, bool backwards);
    child_cursor(const child_cursor&) = delete;
    child_cursor& operator=(const child_cursor&) = delete;
    // The next child, null at the end.
    element* next();
    void reset() { at_ = 0; }

  private:
    static constexpr size_t inline_count = 16;
    element_handle inline_[inline_count];
    tool::array<element_handle> more_;
    size_t count_ = 0, at_ = 0;
    bool backwards_ = false;
  };
};

// Items of a flow's flex list: one edge (pixels from the layout record, its bound, the flex weight
// of its length when it counts on that side) and a gap.
void append_flow_edge(flex_list& list, int32_t pixels, int32_t bound, const length& l, bool counts);
void append_flow_gap(flex_list& list, const block_horizontal::gap& g);
// The flex weight of a length; 0 for any other length and for negative weights.
int32_t flow_flex_weight(const length& l);
// The inner (outer) borders and paddings of both sides of an axis, from the layout record.
int32_t flow_inner_edges(const layout_data& d, int axis);
int32_t flow_outer_edges(const layout_data& d, int axis);
// Whether a wrap starts a new row or column before the child: its "clear" is left, before or
// both, or its previous element sibling's is right, after or both.
bool flow_breaks_before(view* v, element* c);
// A displayed child not "visibility: none"; collapsed children still count here.
bool flow_displayed(view* v, element* c);
// A child that takes part in a flow: displayed and neither collapsed nor "visibility: none".
bool flow_takes_part(view* v, element* c);
// A child the flow passes by: out of flow or a popup root.
bool flow_takes_no_space(view* v, element* c);
// Lays a child out on its own, at the container's size, as the block container does with a
// child that is not part of its flow.
void flow_lay_out_alone(view* v, element& container, element* c);
// The same for a child whose horizontal edges and width were just resolved against the
// container's content box: it is laid out at that width.
void flow_lay_out_sized(view* v, element& container, element* c);
// Raises the extents above and below a row's baseline by a child aligned to it: baseline (6) as
// its box stands, sub (4) and super (5) shifted off it; other alignments leave them.
void flow_baseline_extent(view* v, element* container, element* c, int align, int64_t& above, int64_t& below);

}  // namespace html
