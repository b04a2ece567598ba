// The behaviour of one layout kind of element. Instances are stateless and shared; an element
// holds the one of its kind and re-classing swaps it.
#pragma once

#include "gool/geom.h"
#include "html/dom/bookmark.h"
#include "html/dom/element.h"
#include "html/layout/layout_kind.h"

namespace gool {
class clip_guard;
}

namespace html {

class block_layout_data;
class selection_ctx;

class element_class {
public:
  virtual ~element_class() = default;

  // The plain element's class.
  static const element_class& plain();

  virtual const void* type_id() const { return element::element_type_id(); }
  virtual bool is_of_type(const void* id) const { return id == element::element_type_id() || id == node::node_type_id(); }
  virtual tool::chars type_name() const { return tool::chars("html.element"); }
  // Offers the element's child nodes (generated content first) to the visitor.
  virtual bool visit_child_nodes(element& e, node_visitor visitor) const;
  virtual void collect_element_children(const element&, element_list&) const {}

  // The layout protocol, per kind: the kind number and the two passes over the layout children.
  virtual int layout_kind() const { return kind_null; }
  // Whether the kind lays out a box of its own: every layout class does, the plain element not.
  virtual bool is_layout_box() const { return false; }
  virtual int layout_for_width(element&, view*, int) const { return 0; }
  virtual int layout_for_height(element&, view*, int) const { return 0; }
  virtual void measure_intrinsic_widths(element&, view*) const {}

  // Tables: the kinds' type tests; the row group's step once its rows have arrived; making sure
  // the element is laid out before it is painted on its own (true when it is).
  virtual bool is_table() const { return false; }
  virtual bool is_table_body() const { return false; }
  virtual bool is_table_row() const { return false; }
  virtual void finish_layout_setup(element&, view*) const {}
  virtual bool ensure_laid_out(element&, view*) const { return true; }

  // Hit testing (layout/block_hit_test.cpp, layout/text_block_hit_test.cpp): the element under
  // a point of the content (content coordinates), exactly or else the nearest (by default among
  // the child elements, walked from the last); and the caret
  // position under a point of the box (box coordinates), by default before or after the
  // element itself by the side of its middle the point lies on.
  virtual element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const;
  virtual bookmark find_position_at(element& e, view* v, gool::point p, int flags) const;
  // Baselines (layout/baselines.cpp): the margin box's extents about the element's baseline
  // (ascent from the top margin edge, descent, whole height; without a baseline the box sits on
  // its bottom edge), and the baseline from the top margin edge.
  virtual void get_content_extent(element& e, view* v, int32_t& top, int32_t& size, int32_t& total) const;
  virtual float get_baseline(element& e, view* v) const;
  // Painting the content of the element: its children (or text) at the content origin; `clip`
  // asks to clip them to the element when it clips overflow. The plain class has none.
  virtual void draw_content(element&, view*, gool::graphics*, gool::point, bool) const {}
  // Painting the selection in the element: by default the caret beside an element selected
  // as a whole (layout/selection_paint.cpp).
  virtual void draw_selection(element& e, view* v, gool::graphics* gx, gool::point origin, selection_ctx* sel) const;

  // ---- Replaced image content (layout/kinds/block_image*.cpp) ----
  // The replaced size along an axis (0 width, 1 height); false when the class has none.
  virtual bool replaced_size(element&, view*, int /*axis*/, int32_t& /*out*/) const { return false; }
  // The image shown in front of the content; false leaves the answer to the element.
  virtual bool own_foreground_image(element&, view*, tool::handle<gool::image>&) const { return false; }
  // An image load finished (the image may be missing).
  virtual void on_image_loaded(element&, view*, const image_ref&) const {}
  // An attribute was set or removed; true when the class took it.
  virtual bool on_attribute_change(element&, uint32_t /*id*/, bool /*set*/) const { return false; }
  // The element's value as the class keeps it; false when it keeps none.
  virtual bool set_element_value(element&, view*, const tool::value&, bool& /*accepted*/) const { return false; }
  virtual bool get_element_value(element&, view*, tool::value&) const { return false; }
  // The element leaves its document: what the class holds beyond the element goes.
  virtual void release_content(element&, view*) const {}
  virtual bool is_image_block() const { return false; }

  // ---- Paragraph queries (layout/text_block_ops.cpp) ----
  // The last line's top, height and baseline in the content; false without lines.
  virtual bool last_line_box(element&, view*, int&, int&, int&) const { return false; }
  // Page breaking within the band (top, bottom); see element::paginate.
  virtual int paginate(element&, view*, gool::point, gool::rect&, int&, int) const { return 0; }
  virtual void reset_pagination(element&, view*) const {}
  // The text of the content as laid out; false leaves it to the element's children.
  virtual bool plain_text(element&, view*, tool::array<char16_t>&) const { return false; }
  virtual int tooltip_mode() const { return 0; }
  // ---- Rows and columns (layout/block_rows_columns.cpp, layout/flow_rows_columns.cpp,
  // layout/grid/grid_queries.cpp, layout/table/table_queries.cpp) ----
  // Counts, the elements of a row or column, the extent of a row (y) or column (x) in content
  // coordinates, the track under a coordinate and the element of a cell; false, zero or null
  // where the kind has no tracks. Indexes outside the tracks give none.
  virtual int32_t get_row_count(element&) const { return 0; }
  virtual int32_t get_column_count(element&) const { return 0; }
  virtual void get_row_elements(element&, int32_t, element_list&) const {}
  virtual void get_column_elements(element&, int32_t, element_list&) const {}
  virtual bool get_row_extent(element&, int32_t, int32_t&, int32_t&) const { return false; }
  virtual bool get_column_extent(element&, int32_t, int32_t&, int32_t&) const { return false; }
  virtual bool get_row_at(element&, view*, int32_t, int32_t&) const { return false; }
  virtual bool get_column_at(element&, view*, int32_t, int32_t&) const { return false; }
  virtual element* get_cell_at(element&, int32_t, int32_t) const { return nullptr; }
  // ---- end of rows and columns ----

  // ---- Generated content and inheritance (dom/element_generated.cpp) ----
  // The element's content texts evaluated again; true when one changed.
  virtual bool update_generated_content(element& e, generated_content_ctx& ctx) const;
  // Fills what the style leaves to the parent's style.
  virtual void copy_inheritable_style(element& e, view* v, const style& parent, style& s) const;
  // ---- end of generated content and inheritance ----
  // The element's own text checked (a paragraph's, once per layout); nothing in general.
  virtual void spell_check(element&, view*, tool::spell_checker*) const {}
};

class block : public element_class {
public:
  using layout_data = block_layout_data;

  static const block& instance();
  static const void* block_type_id();

  const void* type_id() const override { return block_type_id(); }
  bool is_of_type(const void* id) const override { return id == block_type_id() || element_class::is_of_type(id); }
  tool::chars type_name() const override { return tool::chars("html.block"); }
  int layout_kind() const override { return kind_block; }
  bool is_layout_box() const override { return true; }
  bool visit_child_nodes(element& e, node_visitor visitor) const override;
  void collect_element_children(const element& e, element_list& out) const override;
  // The block container's passes: children stacked with collapsed margins (layout/block_*.cpp).
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void measure_intrinsic_widths(element& e, view* v) const override;
  // Hit testing (layout/block_hit_test.cpp): a block that stacks its children searches them by
  // their vertical extent, the other kinds walk them.
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
  bookmark find_position_at(element& e, view* v, gool::point p, int flags) const override;
  // The child under the point, walked from the last child; exact false takes the nearest.
  element* find_child_at_point(element& e, view* v, gool::point p, int flags, bool exact) const;
  // The same by the binary search over the children's vertical extents.
  element* find_position_at_point(element& e, view* v, gool::point p, int flags, bool exact) const;
  // The flows' baseline, else the first text block child's (layout/baselines.cpp).
  void get_content_extent(element& e, view* v, int32_t& top, int32_t& size, int32_t& total) const override;
  float get_baseline(element& e, view* v) const override;
  // The children in order, positioned members by z-index around them, then the selection
  // (layout/block_paint.cpp).
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  // Page breaking of a box and its children (layout/pagination.cpp).
  int paginate(element& e, view* v, gool::point band, gool::rect& brk, int& count, int page) const override;
  void reset_pagination(element& e, view* v) const override;
  // One column whose rows are the layout children (layout/block_rows_columns.cpp).
  int32_t get_row_count(element& e) const override;
  int32_t get_column_count(element& e) const override;
  void get_row_elements(element& e, int32_t row, element_list& out) const override;
  void get_column_elements(element& e, int32_t column, element_list& out) const override;
  bool get_row_extent(element& e, int32_t row, int32_t& a, int32_t& b) const override;
  bool get_column_extent(element& e, int32_t column, int32_t& a, int32_t& b) const override;
  bool get_row_at(element& e, view* v, int32_t y, int32_t& row) const override;
  bool get_column_at(element& e, view* v, int32_t x, int32_t& column) const override;
  element* get_cell_at(element& e, int32_t row, int32_t column) const override;
  // The positioned members of e below its content (negative z-index) or above it, at the
  // content origin (fixed ones at the unscrolled origin), each with its outline.
  static void draw_positioned_members(element& e, view* v, gool::graphics* gx, gool::point content,
                                      gool::point unscrolled, bool below);
  // The outline pass over e's descendants when its guard counted outlines: left to the pass of
  // the enclosing guard when e does not clip and that guard runs one (its walk reaches into e),
  // so that each outline is drawn once; run here otherwise. Every block, text block and table
  // part ends its children with this.
  static void draw_counted_outlines(element& e, view* v, gool::graphics* gx, gool::point origin,
                                    gool::clip_guard& guard, bool clips);
};

class block_vertical : public block {
public:
  static const block_vertical& instance();
  static const void* block_vertical_type_id();

  const void* type_id() const override { return block_vertical_type_id(); }
  bool is_of_type(const void* id) const override { return id == block_vertical_type_id() || block::is_of_type(id); }
  tool::chars type_name() const override { return tool::chars("html.block_vertical"); }
  int layout_kind() const override { return kind_vertical; }
  // The vertical flow's height pass (layout/vertical_flow.cpp).
  int layout_for_height(element& e, view* v, int h) const override;
};

}  // namespace html
