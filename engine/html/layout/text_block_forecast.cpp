// Forecasting text blocks: one walk of the tree in document order, outside nested documents,
// each element asked as the layout factory asks it for its first layout.
#include "html/layout/text_block_forecast.h"

#include "html/dom/element.h"
#include "html/layout/layout_factory.h"
#include "html/layout/layout_kind.h"
#include "html/style/style.h"
#include "html/view/elements_in_order.h"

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
  auto visit = [&](element* e) {
    if (e->is_display_none(v)) return false;
    if (forecast_is_text_block(v, *e)) block(e, factory_flow_run(e->get_style(v), e->children.to_slice()));
    return true;
  };
  if (root && visit(root)) for_each_element_below(root, visit);
}

}  // namespace html
