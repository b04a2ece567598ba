// The document's root layout and laying an element out as the root of a view: the document is
// a vertical block whose inline runs lay out in anonymous "TEXT" blocks; a root is laid out at
// the view's size less its own margins, borders and paddings (a parentless root: less its
// shadows and outlines).
#include <algorithm>

#include "html/dom/document.h"
#include "html/dom/element_class.h"
#include "html/layout/anonymous_block.h"
#include "html/layout/layout_data.h"
#include "html/layout/layout_factory.h"
#include "html/layout/layout_length.h"
#include "html/layout/layout_pass.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

void document::create_layout_object(view* v) {
  element_handle hold(this);
  layout_depth = 0;
  block_layout_data& data = morph_to_layout_kind(v, kind_vertical);
  node_list collected;
  tool::slice<node_handle> nodes = collect_layout_children(v, collected);
  tool::slice<node_handle> run = take_inline_run(v, nodes, false);
  // Even an empty document has one (empty) anonymous block.
  if (!nodes.length) {
    factory_fill(v, this, data, {}, {}, false);
    element_handle wrapper = create_anonymous_block(this);
    bool blank = true;
    for (const node_handle& n : run) blank = blank && (n->is_element() ? static_cast<element*>(n.ptr())->is_display_none(v) : n->is_blank() || n->is_comment());
    if (!blank)
      for (const node_handle& n : run) wrapper->children.push(n);
    wrapper->layout_depth = 1;
    data.append_layout_child(v, this, wrapper.ptr());
    wrapper->morph_to_text_block(v, wrapper->children.to_slice());
  } else {
    factory_fill(v, this, data, run, nodes, false);
  }
  data.set_up = true;
  internal_flags |= flag::has_layout_object;
}

void document::drop_layout(view* v) {
  if (v && has_flag(flag::has_layout_object) && is_layout_valid()) v->refresh_element_area(this, {});
  element::drop_layout(v);
}

namespace {

// A root's first layout (it was never measured) lets the view analyse its paragraphs ahead;
// what it did not use is let go when the layout ends.
class root_text_prefetch {
public:
  root_text_prefetch(view* v, element* root, gool::size size)
      : view_(size.width > 0 && size.height > 0 &&
                      (!root->has_layout_data() || root->layout->min_content_width == layout_data::unset)
                  ? v
                  : nullptr) {
    if (view_) view_->start_text_prefetch(root);
  }
  ~root_text_prefetch() {
    if (view_) view_->end_text_prefetch();
  }
  root_text_prefetch(const root_text_prefetch&) = delete;
  root_text_prefetch& operator=(const root_text_prefetch&) = delete;

private:
  view* view_;
};

}  // namespace

void element::layout_as_root(view* v, gool::size size) {
  layout_pass pass;
  root_text_prefetch prefetch(v, this, size);
  ensure_layout(v);
  if (size.width <= 0 || size.height <= 0 || !has_layout_data()) return;
  resolve_horizontal_edges(v, size);
  resolve_vertical_edges(v, size);
  const layout_data& d = *layout;
  int32_t left = d.margins[0] + d.borders[0] + d.paddings[0], top = d.margins[1] + d.borders[1] + d.paddings[1];
  int32_t right = d.margins[2] + d.borders[2] + d.paddings[2], bottom = d.margins[3] + d.borders[3] + d.paddings[3];
  if (!parent()) {
    // A root of its own: its shadows and outlines fit inside the size.
    extents effects = effects_extents(v);
    left = effects.left, top = effects.top, right = effects.right, bottom = effects.bottom;
  }
  if (layout->min_content_width == layout_data::unset) measure_intrinsic_widths(v);
  set_position({left, top});
  const int32_t width = std::max(0, clamp_layout_length(int64_t(size.width) - left - right));
  const int32_t height = std::max(0, clamp_layout_length(int64_t(size.height) - top - bottom));
  if (parent() || !lay_out_with_assumed_bar(v, width, height)) layout_width(v, width);
  layout_height(v, height);
}

// A parentless root that scrolls vertically and has no bar yet is first laid out beside one:
// content more than twice the height it is given would need the bar at the full width too
// (its lines wrap little differently without one), and is then laid out once instead of
// twice; the content of large pages is the costly kind to lay out. Content that fits, or
// nearly, drops the bar again and is laid out as without the guess: cheap, as it is small.
bool element::lay_out_with_assumed_bar(view* v, int32_t width, int32_t height) {
  const int mode = scroll_ctx::mode_of(get_style(v)->overflow_y);
  scroll_ctx& c = layout->scroll;
  if (c.vertical || (mode != scroll_ctx::mode_auto && mode != scroll_ctx::mode_always)) return false;
  const tool::handle<layout_data> record = layout;
  record->content_width = width;
  record->content_height = height;
  c.set_vertical_range(v, this, {0, 1}, 0, scroll_ctx::mode_always);
  c.place_bars(v, this);
  layout_width(v, width);
  if (layout.ptr() != record.ptr()) return true;
  if (mode == scroll_ctx::mode_always || layout_length_or_zero(record->min_content_height) / 2 > height) return true;
  c.remove_bar(1);
  return false;
}

}  // namespace html
