// Re-classing an element into a text block and building its flow: the flow nodes take the block
// as their layout parent and the view's graphics back end analyses and shapes them into the
// flow's text, runs and glyphs. Dropping the data empties the flow unless it is kept.
#include "html/layout/text_block.h"

#include <utility>

#include "html/view/view.h"

namespace html {

const void* text_block_layout_data::text_block_data_type_id() {
  static const char id = 0;
  return &id;
}

void text_block_layout_data::clear_flow() {
  text.clear();
  runs.clear();
  char_flags.clear();
  cluster_map.clear();
  glyph_data.clear();
  natural_advances.clear();
  forget_known_segments();
  advances.clear();
  glyph_offsets.clear();
  inline_boxes.clear();
  line_items.clear();
  lines.clear();
  ink_reach = 0;
  inline_elements.clear();
  element_runs.clear();
  element_runs_made = UINT64_MAX;
  nodes.clear();
}

void text_block_layout_data::reset_layout() {
  content_valid = false;
  spell_checked = false;
  layout_data::reset_layout();
  if (!setting_up && !keep_flow) clear_flow();
}

bool text_block_layout_data::has_settled_size() const { return text.is_empty() || text_flow::has_settled_size(); }

float line_item_width(const tflow::text_flow& f, const tflow::line_item& it) { return f.advance_sum(it.first_glyph, it.glyph_count); }

const text_block& text_block::instance() {
  static const text_block k;
  return k;
}

const void* text_block::text_block_type_id() {
  static const char id = 0;
  return &id;
}

void text_block::collect_element_children(const element& e, element_list& out) const {
  if (!e.layout->is_of_type(text_block_layout_data::text_block_data_type_id())) return;
  for (const node_handle& n : static_cast<const text_block_layout_data&>(*e.layout).nodes)
    if (n->is_element()) out.push(element_handle(static_cast<element*>(n.ptr())));
}

namespace {

// The nodes as a list of their own: taken trimmed to them when they lie in it, else a copy
// (the slice may be the data's own node list).
node_list text_block_nodes(tool::slice<node_handle> nodes, node_list* taken) {
  node_list out;
  if (taken && nodes.length && nodes.start >= taken->begin() && nodes.start + nodes.length <= taken->end()) {
    const size_t first = size_t(nodes.start - taken->begin()), end = first + nodes.length;
    out = std::move(*taken);
    if (end < out.length()) out.remove(end, out.length() - end);
    if (first > 0) out.remove(0, first);
  } else {
    out.append(nodes);
  }
  return out;
}

}  // namespace

void text_block::build_flow(element& e, view* v, text_block_layout_data& d, tool::slice<node_handle> nodes,
                            node_list* taken) {
  tool::handle<text_block_layout_data> hold(&d);
  bool saved = d.setting_up;
  d.setting_up = true;
  node_list fresh = text_block_nodes(nodes, taken);
  for (const node_handle& c : e.children) c->reset_owner();
  d.clear_flow();
  d.nodes = std::move(fresh);
  for (const node_handle& n : d.nodes) n->set_parent(&e);
  if (v && v->analyze_text_flow(&e, d, d.nodes.to_slice())) {
    if (e.internal_flags & flag::letter_spacing) d.apply_letter_spacing(v, &e);
    d.apply_inline_edges(v, &e);
  }
  d.content_valid = true;
  d.setting_up = saved;
}

text_block_layout_data* text_block::flow_of(element& e, view* v) {
  if (!v) return nullptr;
  if (!e.layout || !e.layout->is_of_type(text_block_layout_data::text_block_data_type_id())) {
    node_list collected;
    tool::slice<node_handle> nodes = e.collect_layout_children(v, collected);
    e.morph_to_text_block(v, e.take_inline_run(v, nodes, false), &collected);
  }
  auto& d = static_cast<text_block_layout_data&>(*e.layout);
  if (d.setting_up) return nullptr;
  if (!d.content_valid) {
    node_list collected;
    tool::slice<node_handle> nodes = e.collect_layout_children(v, collected);
    build_flow(e, v, d, e.take_inline_run(v, nodes, false), &collected);
  }
  return &d;
}

bool element::is_text_block() const { return klass().layout_kind() == kind_text; }

void element::morph_to_text_block(view* v, tool::slice<node_handle> nodes, node_list* taken) {
  internal_flags |= flag::has_layout_object;
  bool has_flow = layout && layout->is_of_type(text_block_layout_data::text_block_data_type_id());
  if (&klass() != &text_block::instance() || !has_flow) {
    reclass(text_block::instance());
    layout = tool::handle<html::layout_data>(new text_block_layout_data());
  }
  text_block::build_flow(*this, v, static_cast<text_block_layout_data&>(*layout), nodes, taken);
}

}  // namespace html
