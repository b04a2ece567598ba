// The text block: the element class of layout kind 10, whose flow nodes lay out as one
// paragraph of inline content through the text flow, and its layout data, the text flow with
// the block's own bookkeeping.
#pragma once

#include <cstddef>
#include <cstdint>

#include "html/dom/element_class.h"
#include "html/layout/text_flow.h"
#include "tool/containers/hash_table.h"
#include "tool/record_blocks.h"

namespace html {

class text;

// Records come in blocks of many: a page makes thousands of paragraphs at once.
class text_block_layout_data : public tflow::text_flow, public tool::in_record_blocks<text_block_layout_data> {
public:
  static constexpr uint64_t no_color_override = 0x8000000000000000ull;

  static const void* text_block_data_type_id();
  const void* get_type_id() const override { return text_block_data_type_id(); }
  bool is_of_type(const void* id) const override { return id == text_block_data_type_id() || text_flow::is_of_type(id); }
  tool::chars get_type_name() const override { return tool::chars("html.text_block.layout_data"); }

  // Drops the measures and, unless the flow is being built or kept, the flow itself.
  void reset_layout() override;
  // An empty flow is always settled.
  bool has_settled_size() const override;
  // Empties the flow's arrays, the nodes last.
  void clear_flow();

  // The nodes laid out in the paragraph: inline children, or a wrapper's run.
  node_list nodes;
  bool content_valid = false;
  // Set while the flow is being built: layout and measuring answer empty results meanwhile.
  bool setting_up = false;
  // While set, dropping the data keeps the flow.
  bool keep_flow = false;
  bool spell_checked = false;
  uint64_t color_override = no_color_override;
  // What the floats root left of the block's span when the lines were laid out, and the count
  // of floats bases changed then: at the same width the lines stand while the root leaves the
  // same span, which needs no asking while no base has changed.
  float_span root_span;
  uint32_t root_changes = 0;
  // The runs of the elements whose content the paragraph lays out, [first, end) in `runs`: found
  // in one pass when an inline element's box is first asked, and kept while the tree stands as
  // it was then (layout/inline_caret_box.cpp).
  struct run_span {
    uint32_t first = 0, end = 0;
  };
  tool::hash_table<const element*, run_span> element_runs;
  uint64_t element_runs_made = UINT64_MAX;
};

// The advance of a laid-out line item: the sum of its glyphs' advances.
float line_item_width(const tflow::text_flow& f, const tflow::line_item& it);

class text_block : public element_class {
public:
  using layout_data = text_block_layout_data;

  static const text_block& instance();
  static const void* text_block_type_id();

  const void* type_id() const override { return text_block_type_id(); }
  bool is_of_type(const void* id) const override { return id == text_block_type_id() || element_class::is_of_type(id); }
  tool::chars type_name() const override { return tool::chars("html.text_block"); }
  int layout_kind() const override { return kind_text; }
  bool is_layout_box() const override { return true; }
  // The elements among the flow nodes.
  void collect_element_children(const element& e, element_list& out) const override;

  // The layout protocol (layout/text_block_layout.cpp): the width pass answers the content
  // height, the height pass aligns the content vertically.
  int layout_for_width(element& e, view* v, int w) const override;
  int layout_for_height(element& e, view* v, int h) const override;
  void measure_intrinsic_widths(element& e, view* v) const override;
  // Hit testing (layout/text_block_hit_test.cpp): the node under a point of the content gives
  // its element, an atomic inline element its own answer; caret positions come from the flow.
  element* find_at_point(element& e, view* v, gool::point p, int flags, bool exact) const override;
  bookmark find_position_at(element& e, view* v, gool::point p, int flags) const override;
  // Painting (layout/text_block_paint.cpp): the positioned members around the text, the text
  // with the view's selection when that takes the element, scrolled and clipped when the
  // block's overflow is.
  void draw_content(element& e, view* v, gool::graphics* gx, gool::point origin, bool clip) const override;
  void draw_selection(element& e, view* v, gool::graphics* gx, gool::point origin, selection_ctx* sel) const override;

  // The union of the caret boxes of an inline element laid out by a text block, in that
  // block's content coordinates (layout/inline_caret_box.cpp); false when no text block lays
  // out its content.
  static bool inline_caret_box(view* v, element& e, element*& block, gool::rect& out);
  // The element's text block data with its flow built (re-classing the element first when it
  // is not a text block yet); null without a view or while the flow is being built.
  static text_block_layout_data* flow_of(element& e, view* v);
  // Builds the flow from the nodes: they become the paragraph's nodes, laid out by e. When they
  // lie in taken (a list the caller no longer needs), the flow keeps that list, trimmed to them.
  static void build_flow(element& e, view* v, text_block_layout_data& d, tool::slice<node_handle> nodes,
                         node_list* taken = nullptr);

  // The units [at, at + inserted) of the text node, one of the block's nodes, replaced `removed`
  // units: the paragraphs they lie in are analysed and laid out again alone, at the width the
  // lines had, where the block lays out preformatted text of its text nodes alone
  // (layout/text_block_layout.cpp). False, leaving the flow as it was, where it does not.
  static bool edit_text(element& e, view* v, const text& node, uint32_t at, uint32_t removed, uint32_t inserted);

  // Last line metrics, pagination and plain text (layout/text_block_ops.cpp).
  bool last_line_box(element& e, view* v, int& top, int& height, int& baseline) const override;
  int paginate(element& e, view* v, gool::point band, gool::rect& brk, int& count, int page) const override;
  void reset_pagination(element& e, view* v) const override;
  bool plain_text(element& e, view* v, tool::array<char16_t>& out) const override;

  // Generated content (layout/text_block_generated.cpp): a flow node passing the context's test
  // counts as a change; a ::marker always lays out as text.
  bool update_generated_content(element& e, generated_content_ctx& ctx) const override;
  void copy_inheritable_style(element& e, view* v, const style& parent, style& s) const override;
  // The paragraph's range, once until the layout is dropped (layout/spell_check.cpp).
  void spell_check(element& e, view* v, tool::spell_checker* checker) const override;
};

}  // namespace html
