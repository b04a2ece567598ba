// Generated content of a text block: the content texts it lays out, and the ::marker, which
// stays a text block whatever flow its rules give.
#include "html/layout/text_block.h"
#include "html/markup/tags.h"
#include "html/style/style.h"

namespace html {

bool text_block::update_generated_content(element& e, generated_content_ctx& ctx) const {
  if (element_class::update_generated_content(e, ctx)) return true;
  if (!e.layout || !e.layout->is_of_type(text_block_layout_data::text_block_data_type_id())) return false;
  tool::handle<text_block_layout_data> hold(static_cast<text_block_layout_data*>(e.layout.ptr()));
  for (const node_handle& n : hold->nodes)
    if (ctx.node_test(n.ptr())) return true;
  return false;
}

void text_block::copy_inheritable_style(element& e, view* v, const style& parent, style& s) const {
  if (e.tag_id() == tag::id_marker) {
    s.flow = kind_text;
    s.flow_template = tool::value();
  }
  element_class::copy_inheritable_style(e, v, parent, s);
}

}  // namespace html
