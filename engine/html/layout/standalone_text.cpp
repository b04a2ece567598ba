// The standalone text layout: its block is never in its host's child list, so only the text
// layout holds it; every measure lays it out on demand through the text flow.
#include "html/layout/standalone_text.h"

#include <algorithm>

#include "html/dom/text.h"
#include "html/dom/edit_count.h"
#include "html/layout/text_block.h"
#include "html/markup/attribute_names.h"
#include "html/markup/tags.h"

namespace html {

namespace {

// A size as a layout length: truncated, kept from 0 to what layout adds up without overflow
// (a float out of the integers' range has no conversion).
int text_box_side(float size) { return size > 0 ? int(std::min(size, float(1 << 24))) : 0; }

}  // namespace

standalone_text::standalone_text(tool::wchars text) : block_(new element(tag::id_text)) {
  block_->morph_to_text_block(nullptr, {});
  set_text(text);
}

standalone_text::~standalone_text() = default;

void standalone_text::set_text(tool::wchars text) {
  view* v = block_view();
  block_->dispose_children(v);
  block_->append_child(node_handle(new html::text(text)), nullptr);
  block_->drop_layout(v);
}

tool::wchars standalone_text::get_text() const {
  const node* first = block_->children.is_empty() ? nullptr : block_->children[0].ptr();
  return first && first->is_text() ? first->get_text_slice() : tool::wchars();
}

void standalone_text::set_class_and_host(element* host, tool::wchars class_name) {
  if (!class_name.empty()) block_->attributes.set(attribute::id_class, tool::ustring(class_name));
  block_->set_parent_link(host);
  block_->set_parent(host);
  // Styled afresh as a child of its new host, unless it was given a style of its own.
  if (!given_style_ || !class_name.empty()) restyle();
}

void standalone_text::restyle() {
  given_style_ = false;
  block_->invalidate_style(block_view(), true);
}

void standalone_text::set_class(tool::wchars class_name) {
  block_->attributes.set(attribute::id_class, tool::ustring(class_name));
  restyle();
}

bool standalone_text::set_style_text(tool::wchars declarations) {
  block_->attributes.set(attribute::id_style, tool::ustring(declarations));
  bool parsed = block_->parse_style_attribute();
  restyle();
  return parsed;
}

void standalone_text::set_style(style* s) {
  if (!s) return;
  block_->drop_layout(block_view());
  block_->computed_style = s;
  block_->used_style = s;
  note_content_changed();
  given_style_ = true;
}

void standalone_text::set_width(float width) {
  if (view* v = block_view(); v && laid_out()) block_->layout_width(v, text_box_side(width));
}

void standalone_text::set_height(float height) {
  if (view* v = block_view(); v && laid_out()) block_->layout_height(v, text_box_side(height));
}

text_block_layout_data* standalone_text::laid_out() {
  view* v = block_view();
  if (!v) return nullptr;
  block_->ensure_layout(v);
  if (!text_block::flow_of(*block_, v)) return nullptr;
  if (!block_->is_layout_valid()) block_->relayout_in_place(v, false);
  // Laying out may have made the block's data afresh.
  return text_block::flow_of(*block_, v);
}

bool standalone_text::ensure_layout() {
  text_block_layout_data* d = laid_out();
  return d && !d->lines.is_empty();
}

gool::sizef standalone_text::box_size() {
  if (!ensure_layout()) return {0, 0};
  gool::size s = block_->get_size();
  return {float(s.width), float(s.height)};
}

float standalone_text::min_content_width() {
  return laid_out() ? float(block_->get_min_content_width(block_view())) : 0.0f;
}

float standalone_text::max_content_width() {
  return laid_out() ? float(block_->get_max_content_width(block_view())) : 0.0f;
}

float standalone_text::content_height() {
  text_block_layout_data* d = laid_out();
  return d ? float(d->content_height) : 0.0f;
}

float standalone_text::first_baseline() { return line_metrics(0).baseline; }

uint32_t standalone_text::line_count() {
  text_block_layout_data* d = laid_out();
  return d ? uint32_t(d->lines.length()) : 0;
}

gool::text_line_metrics standalone_text::line_metrics(int32_t line) {
  text_block_layout_data* d = laid_out();
  if (!d || line < 0 || size_t(line) >= d->lines.length()) return {};
  const tflow::text_line& l = d->lines[size_t(line)];
  return {float(l.top), float(l.baseline), float(l.height), l.end_char - l.first_char, l.first_char};
}

bool standalone_text::prepare_drawing(gool::argb color) {
  text_block_layout_data* d = laid_out();
  if (!d) return false;
  if (color != 0) d->color_override = gool::packed_from_argb(color);
  return true;
}

void standalone_text::paint(gool::graphics* gx) { block_->draw_content(block_view(), gx, {0, 0}, false); }

}  // namespace html
