// Forecasting text blocks: one walk of the tree in document order with an explicit stack, each
// element asked as the layout factory asks it for its first layout.
#include "html/layout/text_block_forecast.h"

#include "html/dom/element.h"
#include "html/layout/layout_kind.h"
#include "html/style/style.h"
#include "tool/containers/array.h"

namespace html {
namespace {

// The display codes whose inline-only content the factory makes a text block of.
bool forecast_display(int32_t d) {
  return d == style::display_block || d == style::display_inline_block || d == style::display_table_cell;
}

// Whether the factory will lay the element's children out as one text block of them all.
bool forecast_is_text_block(view* v, element& e) {
  if (e.has_layout_data() || e.generated() || e.has_state(state::content_editable) || e.has_state(state::popup))
    return false;
  const style* s = e.get_style(v);
  if (!s || !forecast_display(s->display)) return false;
  const int32_t flow = s->flow == style::unset || int_is_inherit(s->flow) ? 0 : s->flow;
  if (flow != 0 && flow != kind_text) return false;
  bool content = false;
  for (const node_handle& c : e.children) {
    if (!c->is_element()) {
      content = content || c->is_text();
      continue;
    }
    auto* child = static_cast<element*>(c.ptr());
    const style* cs = child->get_style(v);
    if (!cs || cs->display == style::display_contents || child->is_display_none(v) || !child->is_in_normal_flow(v))
      return false;
    content = true;
  }
  return content;
}

}  // namespace

void forecast_text_blocks(view* v, element* root, tool::function_ref<void(element*, tool::slice<node_handle>)> block) {
  tool::array<element*> stack;
  stack.push(root);
  while (!stack.is_empty()) {
    element* e = stack.last();
    stack.pop();
    if (e->is_display_none(v)) continue;
    if (forecast_is_text_block(v, *e)) {
      tool::slice<node_handle> nodes = e->children.to_slice();
      int32_t ws = e->get_style(v)->white_space;
      // As the factory: a leading blank text before other content is dropped where white space collapses.
      if (nodes.length > 1 && (ws == style::unset || ws == 0 || ws == 1) && nodes[0]->is_blank()) nodes = nodes.sub(1);
      block(e, nodes);
    }
    // Children pushed last first, so that they come off in document order.
    for (size_t i = e->children.length(); i-- > 0;)
      if (e->children[i]->is_element()) stack.push(static_cast<element*>(e->children[i].ptr()));
  }
}

}  // namespace html
